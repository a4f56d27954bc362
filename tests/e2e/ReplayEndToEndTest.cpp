// Replays through the real binary: a scripted window game leaves a replay in the save folder
// that plays again headless to the same end and the same state every second; a replay whose
// order log was edited goes another way at the second of the edit; a simulated match plays
// again to its very summary line; what is no whole replay is refused with one message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"

namespace {

using e2e::GameProcess;
using e2e::ReadText;
using e2e::TempFolder;
using json = nlohmann::json;

// The result of one finished run. The status stays -1 until Binary fills it in, which no test here
// accepts as an expected value.
struct Exit {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::vector<std::string> errLines;
};

// Splits at newlines and keeps empty lines in the middle, but a final newline adds no extra entry:
// "a\n\nb\n" gives "a", "" and "b", a lone "\n" gives one empty line, and empty text gives none.
// This matters to the tests that count lines or read the last one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // When the last line has no newline, end is the size of the text and start moves one past
        // it, which ends the loop.
        start = end + 1;
    }
    return lines;
}

// Runs the binary to its end and collects both streams. Finish comes before Stderr, so the error
// text is read from a process that is done. Lines that begin with "[warning]" are dropped, which
// lets the tests demand exactly one message.
Exit Binary(const TempFolder& folder, const std::vector<std::string>& args) {
    GameProcess process(args, folder);
    Exit r;
    std::string out;
    r.status = process.Finish(&out);
    r.lines = Lines(out);
    for (const std::string& line : Lines(process.Stderr()))
        if (line.rfind("[warning]", 0) != 0) r.errLines.push_back(line);  // the headless flow's own notes
    return r;
}

std::string Level(const std::string& name) { return std::string(SIEGE_DATA_DIR) + "/levels/" + name; }

// The tutorial (never kept as a replay), then level 1: a drag of the finger, the boost
// taken for a video (the game stands still while it plays), then the autoplayer through the
// window's input step until the level is won.
const char* kWindowGame =
    "until GdprView 5\n"
    "tap AcceptButton\n"
    "autoplay on\n"
    "until VictoryUI 240\n"
    "tap ClaimButton\n"
    "until MainMenuUI 10\n"
    "autoplay off\n"
    "tap StartButton\n"
    "wait 2\n"
    "send 0 1\n"
    "wait 7\n"
    "tap BoostButton\n"
    "until HouseAdView 5\n"
    "wait 16\n"
    "tap AdCloseButton\n"
    "autoplay on\n"
    "until VictoryUI 300\n";

// The window game is long, so it is played once for the suite and both tests share its folder and
// list of replays. They must leave the recorded file as it is; the edited copies go to the top of
// the folder, outside save/replays.
class WindowReplay : public ::testing::Test {
protected:
    // A failed check here leaves the list empty. Both tests therefore begin by asserting that it
    // has one entry, before they read replays[0].
    static void SetUpTestSuite() {
        folder = new TempFolder;
        const std::string script = folder->Write("script.txt", kWindowGame);
        const Exit game = Binary(*folder, {"play", "--headless", "--script", script, "--save-dir", *folder / "save",
                                           "--ads", "always_fill"});
        ASSERT_EQ(game.status, 0);
        // With an error code a missing replay folder gives an empty iteration instead of an
        // exception, and the tests then report the wrong count.
        std::error_code ec;
        for (const auto& item : std::filesystem::directory_iterator(*folder / "save/replays", ec))
            replays.push_back(item.path().string());
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
        // The setup appends to this static list, so without the clearing a repeated run in the
        // same process would find two entries.
        replays.clear();
    }
    static TempFolder* folder;
    static std::vector<std::string> replays;
};

TempFolder* WindowReplay::folder = nullptr;
std::vector<std::string> WindowReplay::replays;

// The recorded file is checked first, then it is played again and its summary compared with the
// recorded end. Status 0 carries the hash comparison, because a replay whose state differs from a
// recorded hash ends with 1, as the next test shows.
TEST_F(WindowReplay, TheWonLevelIsKeptAndPlaysAgainHeadlessToTheSameEndAndHashes) {
    ASSERT_EQ(replays.size(), 1u) << "the level, not the tutorial";
    const json recorded = json::parse(ReadText(replays[0]));
    EXPECT_EQ(recorded["level"]["file"], "levels/level_01.json");
    EXPECT_GE(recorded["hashes"].size(), 10u);
    // Order 0 is read just below, so an empty log must stop the test here.
    ASSERT_FALSE(recorded["orders"].empty());
    EXPECT_EQ(recorded["orders"][0]["sources"], json::array({0})) << "the finger's drag comes first";
    EXPECT_EQ(recorded["orders"][0]["target"], 1);
    EXPECT_EQ(recorded["orders"][0]["step"], "input");
    bool boosted = false;
    for (const json& order : recorded["orders"]) boosted = boosted || order["kind"] == "boost";
    EXPECT_TRUE(boosted) << "the video's boost is an order too";

    const Exit replay = Binary(*folder, {"replay", replays[0]});
    ASSERT_EQ(replay.status, 0) << (replay.errLines.empty() ? "" : replay.errLines[0]);
    ASSERT_FALSE(replay.lines.empty());
    // The summary is the last line of the output, whatever is printed before it.
    const json summary = json::parse(replay.lines.back());
    EXPECT_EQ(summary["result"], "win");
    EXPECT_EQ(summary["result"], recorded["end"]["result"]);
    EXPECT_EQ(summary["frames"], recorded["end"]["frames"]);
    EXPECT_EQ(summary["seconds"], recorded["end"]["seconds"]);
}

TEST_F(WindowReplay, AnEditedReplayDivergesAtTheSecondOfTheEdit) {
    ASSERT_EQ(replays.size(), 1u);
    const json recorded = json::parse(ReadText(replays[0]));
    const int framesPerSecond = 60;
    // Taking a send out leaves the source's soldiers at home: the state differs at the end
    // of the frame it was given in, so at the first hash from that frame on.
    std::size_t k = recorded["orders"].size() / 2;
    while (k > 0 && recorded["orders"][k]["kind"] != "send") --k;
    // The search starts in the middle of the log and walks back to the nearest send. It can end at
    // order 0, which is the finger's drag from building 0 to 1.
    const int frame = recorded["orders"][k]["frame"].get<int>();
    json withoutSend = recorded;
    // Just this one entry goes; the later orders keep their own frame numbers, so they are still
    // given at their old times.
    withoutSend["orders"].erase(k);
    // Stronger barracks grow faster from the first frame.
    json strongerBarracks = recorded;
    strongerBarracks["profile"]["barracks"] = 3;
    struct Case {
        const char* name;
        json edited;
        int second;
    };
    // The expected second is the frame divided by 60 and rounded up. A send in frame 600 gives 659
    // / 60 = 10, since the hash of that second is taken at the end of the same frame; frame 601
    // gives 660 / 60 = 11.
    const std::vector<Case> cases = {
        {"a send taken out of the order log", withoutSend, (frame + framesPerSecond - 1) / framesPerSecond},
        {"the barracks level raised", strongerBarracks, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder->Write("edited.json", c.edited.dump());
        const Exit replay = Binary(*folder, {"replay", file});
        // Status 1 means a readable replay that went another way. A file that is refused before it
        // plays gives 2.
        EXPECT_EQ(replay.status, 1);
        ASSERT_EQ(replay.errLines.size(), 1u);
        EXPECT_EQ(replay.errLines[0],
                  "siegeroads replay: " + file + ": the state differs at second " + std::to_string(c.second));
    }
}

// Each case records a match with "sim --record" and plays the file back. The replay gets no seed,
// time limit or script on its command line, so all of these have to come from the file.
TEST(SimReplay, ARecordedSimulationPlaysAgainToTheSameSummaryLine) {
    struct Case {
        const char* name;
        std::string level;
        std::vector<std::string> args;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"autoplay", Level("level_03.json"), {"--autoplay", "--seed", "2"}, ""},
        {"a script with a pause",
         Level("level_01.json"),
         {"--seed", "3", "--seconds", "30"},
         "1 send 0 1\n2 pause\n2.5 resume\n6 send 0 2\n9 boost\n12 send 1 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::vector<std::string> args{"sim", c.level, "--record", folder / "match.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The autoplay case has an empty script and passes no --script at all. Lines of a sim
        // script begin with their time in seconds, unlike those of the window script above.
        if (!c.script.empty()) {
            args.push_back("--script");
            args.push_back(folder.Write("orders.txt", c.script));
        }
        const Exit sim = Binary(folder, args);
        ASSERT_EQ(sim.status, 0);
        const Exit replay = Binary(folder, {"replay", folder / "match.json"});
        EXPECT_EQ(replay.status, 0) << (replay.errLines.empty() ? "" : replay.errLines[0]);
        ASSERT_FALSE(sim.lines.empty());
        ASSERT_FALSE(replay.lines.empty());
        // The whole text of the line is compared, so a difference in any field or its formatting
        // fails the case.
        EXPECT_EQ(replay.lines.back(), sim.lines.back());
    }
}

TEST(SimReplay, WhatIsNoWholeReplayGetsExitTwoAndOneMessageNamingTheFile) {
    TempFolder folder;
    ASSERT_EQ(
        Binary(folder, {"sim", Level("level_01.json"), "--seconds", "5", "--record", folder / "good.json"}).status, 0);
    const std::string good = ReadText(folder / "good.json");
    // Each altered copy is parsed anew from the good text and changed in one place, so the message
    // it gets can come from that change alone.
    json newer = json::parse(good);
    newer["version"] = 2;
    json otherLevel = json::parse(good);
    otherLevel["level"]["hash"] = "0123456789abcdef";
    json badOrder = json::parse(good);
    // json::array makes the outer list an array with one order. Inside it, the lists of pairs that
    // begin with a string become an object, and {99} becomes an array with one id.
    badOrder["orders"] = json::array({{{"tick", 0},
                                       {"frame", 0},
                                       {"step", "input"},
                                       {"kind", "send"},
                                       {"player", 1},
                                       {"sources", {99}},
                                       {"target", 1},
                                       {"count", 0}}});
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // The cut and the damaged text still begin like a replay and must be told apart from files
    // that never were one. In the damaged text the escape \x02 ends at the "g"; a word beginning
    // with a hex digit would be swallowed by it.
    const std::vector<Case> cases = {
        {"cut short", good.substr(0, good.size() / 2), "cut short or damaged"},
        {"damaged in the middle", good.substr(0, good.size() / 3) + "\x01\x02garbage" + good.substr(good.size() / 3),
         "cut short or damaged"},
        {"empty", "", "not a Siege Roads replay"},
        {"another kind of file", "{\"format\": 1, \"levelNumber\": 1}\n", "not a Siege Roads replay"},
        {"plain text", "hello\n", "not a Siege Roads replay"},
        {"a newer version", newer.dump(), "format version 2"},
        {"another version of its level", otherLevel.dump(), "another version of the level"},
        {"a building the level does not have", badOrder.dump(), "99 is not a building"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.Write("case.json", c.text);
        const Exit replay = Binary(folder, {"replay", file});
        EXPECT_EQ(replay.status, 2);
        ASSERT_EQ(replay.errLines.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the program's name and the file.
        EXPECT_EQ(replay.errLines[0].rfind("siegeroads replay: " + file + ": ", 0), 0u) << replay.errLines[0];
        EXPECT_NE(replay.errLines[0].find(c.says), std::string::npos) << replay.errLines[0];
        // No summary may appear for a refused file; nothing at all or a single blank line is
        // accepted.
        EXPECT_TRUE(replay.lines.empty() || (replay.lines.size() == 1 && replay.lines[0].empty()));
    }
}

}  // namespace
