// The save record reader: any bytes are a profile or one PlayerDataError.
#include <cstdint>
#include <span>

#include "fuzz/FuzzInput.h"
#include "game/progress/PlayerData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SiegeFuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Korvane::Data::PlayerData p = Korvane::Data::PlayerData::ProcessPlayerData(std::span(data, size));
        // What was read is written back in the current format and reads the same again.
        const auto again = Korvane::Data::PlayerData::ProcessPlayerData(p.GetBinaryData());
        if (again.GetBinaryData() != p.GetBinaryData()) __builtin_trap();
    } catch (const Korvane::Data::PlayerDataError&) {}
    return 0;
}
