// The level loader, and a short match on every level it accepts.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/JsonView.h"
#include "fuzz/FuzzInput.h"
#include "game/battle/LevelFile.h"
#include "game/sim/MatchSimulator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SiegeFuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = SiegeFuzz::WriteInput("level.json", data, size);
    try {
        const Korvane::InGame::LevelFile level = Korvane::InGame::LevelFile::Load(file);
        // Two seconds of autoplay at a coarse frame: enough to start, send and fight.
        Korvane::Sim::SimOptions options;
        options.levelPath = file;
        options.seconds = 2.0;
        options.dt = 1.0f / 15.0f;
        options.autoplay = true;
        Korvane::Sim::MatchSimulator sim(options);
        sim.Load();
        std::ostringstream out;
        sim.Run(out);
    } catch (const engine::DataError&) {}
    return 0;
}
