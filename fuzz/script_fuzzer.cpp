// The simulator's script parser: any text is a script or one DataError naming the line.
#include <cstdint>
#include <string>

#include "engine/core/JsonView.h"
#include "fuzz/FuzzInput.h"
#include "game/sim/SimScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SiegeFuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Korvane::Sim::SimScript script = Korvane::Sim::SimScript::Parse(text, "fuzz.txt");
        script.Validate(12, "fuzz.txt");
    } catch (const engine::DataError&) {}
    return 0;
}
