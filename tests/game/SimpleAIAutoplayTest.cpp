// Autoplay: the opponent logic plays the human's side of a headless match to a result, the
// same way for the same seed, and the human's sent soldiers are counted.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PlayerDataTestSupport.h"
#include "engine/core/Log.h"
#include "game/sim/MatchSimulator.h"

namespace {

using Korvane::Sim::MatchSimulator;
using Korvane::Sim::SimOptions;
using Korvane::Sim::SimResult;

struct Played {
    SimResult result;
    std::string output;
};

Played Play(SimOptions options) {
    MatchSimulator sim(std::move(options));
    sim.Load();
    std::ostringstream out;
    Played p;
    p.result = sim.Run(out);
    p.output = out.str();
    return p;
}

SimOptions Options(std::uint64_t seed) {
    SimOptions o;
    o.levelPath = std::string(SIEGE_TEST_DATA_DIR) + "/levels/six_castles.json";
    o.seed = seed;
    return o;
}

TEST(SimpleAIAutoplayTest, AutoplayedMatchesAreDecidedTheSameWayForTheSameSeed) {
    engine::Log::SetConsoleEnabled(false);
    for (std::uint64_t seed : {1, 2, 3}) {
        SimOptions o = Options(seed);
        o.autoplay = true;
        const Played first = Play(o);
        EXPECT_NE(first.result.result, "undecided") << "seed " << seed;
        EXPECT_GT(first.result.soldiersSent, 0);
        EXPECT_NE(first.output.find("\"result\":\"" + first.result.result + "\""), std::string::npos);
        EXPECT_EQ(Play(o).output, first.output) << "seed " << seed;
    }
    engine::Log::SetConsoleEnabled(true);
}

TEST(SimpleAIAutoplayTest, SentSoldiersCountOnlyTheHumansSide) {
    engine::Log::SetConsoleEnabled(false);
    SimOptions o = Options(5);
    o.seconds = 3;
    EXPECT_EQ(Play(o).result.soldiersSent, 0) << "opponents' sends are not the human's";
    // Building 0 is the human's castle with 20 soldiers: half of them leave.
    o.scriptPath = SiegeTests::g_processSaveFolder.Root() + "/autoplay-send.txt";
    std::ofstream(o.scriptPath) << "0.5 send 0 1\n0.6 order 5 4\n";
    EXPECT_EQ(Play(o).result.soldiersSent, 10);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
