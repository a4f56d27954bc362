// The headless simulator: the same inputs give the same output byte for byte, and bad
// input is refused with one message naming the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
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

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is handed on to be read. A file of the same name is overwritten, so
// each test uses a name of its own.
std::string WriteTemp(const std::string& name, const std::string& text) {
    std::string path = SiegeTests::g_processSaveFolder.Root() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Takes the options by value because they are moved into the simulator: a caller can pass the same
// options again and get a second run from a new simulator. Load() comes before Run(), and the
// whole output is returned as one string.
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
    // Two empty outputs would also be equal, so these checks make sure that the dump, the
    // soldiers' start and the freeze really took place in the compared run.
    EXPECT_NE(first.find("\"dump\""), std::string::npos);
    EXPECT_NE(first.find("\"event\":\"FollowersStarted\""), std::string::npos);
    EXPECT_NE(first.find("\"event\":\"OnFreezeEnemies\""), std::string::npos);
    // The last line is the summary.
    std::string last = first.substr(first.rfind('\n', first.size() - 2) + 1);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the line. The figures after the seconds are left open.
    EXPECT_EQ(last.rfind("{\"result\":\"undecided\",\"seconds\":25.0,", 0), 0u) << last;
    engine::Log::SetConsoleEnabled(true);
}

TEST(SimulatorTest, EveryOrderHasALineWithItsFrameJustAheadOfWhatItCaused) {
    engine::Log::SetConsoleEnabled(false);
    SimOptions o;
    o.levelPath = Level();
    o.events = true;
    o.noAi = true;
    o.seconds = 3;
    o.scriptPath = WriteTemp("order-lines.txt", "0.5 send 0 1\n1 order 5 4\n1.5 force 5 3 4\n2 boost\n");
    std::istringstream lines(Play(o));
    struct Seen {
        nlohmann::json order;
        int frame;
        double t;
        std::vector<std::string> after;  // the events up to the next order
    };
    std::vector<Seen> seen;
    // Each line is parsed as JSON on its own. An order line opens a new entry and later events go
    // to the newest entry; events ahead of the first order are dropped, and so are lines of other
    // kinds.
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j.contains("order")) seen.push_back({j["order"], j["frame"].get<int>(), j["t"].get<double>(), {}});
        else if (!seen.empty() && j.contains("event")) seen.back().after.push_back(j["event"]);
    }
    // Objects compare by content, so the order of the keys does not matter, but an extra or absent
    // key fails. The script's "order 5 4" is expected back as a send by player 2, and a boost has
    // neither sources nor target.
    const nlohmann::json expected[] = {
        {{"kind", "send"}, {"player", 1}, {"step", "before-frame"}, {"sources", {0}}, {"target", 1}},
        {{"kind", "send"}, {"player", 2}, {"step", "before-frame"}, {"sources", {5}}, {"target", 4}},
        {{"kind", "force"}, {"player", 0}, {"step", "before-frame"}, {"sources", {5}}, {"target", 3}, {"count", 4}},
        {{"kind", "boost"}, {"player", 1}, {"step", "before-frame"}},
    };
    // Stops the test on a wrong count, because the loop below uses one index for both arrays.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].order, expected[i]);
        // Given ahead of a frame: the frames played so far, one per step of 1/60 s.
        EXPECT_EQ(seen[i].frame, static_cast<int>(std::lround(seen[i].t * 60.0)));
    }
    // Nothing but the orders sends here: a send's effects follow its own line.
    for (std::size_t i : {0u, 1u}) {
        const auto& after = seen[i].after;
        EXPECT_NE(std::find(after.begin(), after.end(), "FollowersStarted"), after.end()) << i;
    }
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
    // Parsing knows nothing of the level, so building 7 passes here, as does the comment after the
    // order. Validate gets the number of buildings, and with 6 of them the ids end at 5. This call
    // stands outside the try block, so a refusal already at parsing would fail the test.
    SimScript ok = SimScript::Parse("2 send 0,7 3 # a comment\n", "s.txt");
    try {
        ok.Validate(6, "s.txt");
        ADD_FAILURE() << "building 7 accepted";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "s.txt:1: building 7 does not exist (the level has 6: 0..5)");
    }
}

}  // namespace
