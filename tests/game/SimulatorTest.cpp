// The headless simulator: the same inputs give the same output byte for byte, and bad
// input is refused with one message naming the file and the line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PlayerDataTestSupport.h"
#include "engine/core/JsonView.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/SimScript.h"

namespace {

using Korvane::Sim::MatchSimulator;
using Korvane::Sim::SimOptions;
using Korvane::Sim::SimScript;

std::string Level() { return std::string(SIEGE_TEST_DATA_DIR) + "/levels/six_castles.json"; }

std::string WriteTemp(const std::string& name, const std::string& text) {
    std::string path = SiegeTests::g_processSaveFolder.Root() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

std::string Play(SimOptions options) {
    MatchSimulator sim(std::move(options));
    sim.Load();
    std::ostringstream out;
    sim.Run(out);
    return out.str();
}

TEST(SimulatorTest, SameSeedAndScriptGiveTheSameBytes) {
    engine::Log::SetConsoleEnabled(false);
    SimOptions o;
    o.levelPath = Level();
    o.seed = 42;
    o.events = true;
    o.seconds = 25;
    o.scriptPath = WriteTemp("determinism.txt", "0.5 send 0 1\n3 dump\n7 send 0,1 3\n12 freeze\n15 dump\n");
    const std::string first = Play(o);
    const std::string second = Play(o);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\"dump\""), std::string::npos);
    EXPECT_NE(first.find("\"event\":\"FollowersStarted\""), std::string::npos);
    EXPECT_NE(first.find("\"event\":\"OnFreezeEnemies\""), std::string::npos);
    // The last line is the summary.
    std::string last = first.substr(first.rfind('\n', first.size() - 2) + 1);
    EXPECT_EQ(last.rfind("{\"result\":\"undecided\",\"seconds\":25.0,", 0), 0u) << last;
    engine::Log::SetConsoleEnabled(true);
}

TEST(SimulatorTest, BadScriptLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 send 0\n", "s.txt:1: expected: T send FROM[,FROM...] TO"},
        {"# fine\nsoon dump\n", "s.txt:2: 'soon' is not a time in seconds"},
        {"1 attack 0 1\n", "s.txt:1: unknown order 'attack' (send, order, force, boost, freeze, pause, resume, dump)"},
        {"1 force 0 1 many\n", "s.txt:1: 'many' is not a soldier count"},
        {"1 order -1 2\n", "s.txt:1: '-1' is not a building id"},
    };
    for (const auto& c : cases) {
        try {
            SimScript::Parse(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    SimScript ok = SimScript::Parse("2 send 0,7 3 # a comment\n", "s.txt");
    try {
        ok.Validate(6, "s.txt");
        ADD_FAILURE() << "building 7 accepted";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "s.txt:1: building 7 does not exist (the level has 6: 0..5)");
    }
}

}  // namespace
