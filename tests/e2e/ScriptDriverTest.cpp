// The script driver of `siegeroads play --headless`, run as the real binary: bad lines and
// lines that cannot be done end it with their own status and a message naming the line;
// `state` is one JSON line with the profile as `profile show` names it; pictures come out at
// the off-screen size; sends and autoplay move the player's soldiers; and a program on the
// other end of a pipe gets each answer before it writes the next line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "e2e/StateLines.h"

namespace {

using e2e::GameProcess;
using e2e::Has;
using e2e::Outcome;
using e2e::RunScript;
using e2e::TempFolder;
using nlohmann::json;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The script name "-" makes the binary read its commands from standard input, so a test can look
// at one answer before it decides on the next line.
std::vector<std::string> Play(const TempFolder& folder) {
    return {"play", "--headless", "--script", "-", "--save-dir", folder / "save"};
}

// The text may hold several commands as long as exactly one of them answers: "wait 0.5\nstate"
// gives one line. Parsing does not throw; a broken or missing answer comes back as a discarded
// value, which callers can test with is_discarded().
json Ask(GameProcess& game, const std::string& line = "state") {
    game.WriteLine(line);
    const std::string answer = game.ReadLine();
    return json::parse(answer, nullptr, false);
}

// Plays on until a match runs. A new player may first meet the consent dialog and the main
// menu; their buttons are tapped when they are there.
json WaitForMatch(GameProcess& game) {
    json state;
    // 60 rounds of 0.5 s give the 30 s named in the failure message. This is the game's own time,
    // advanced by "wait".
    for (int i = 0; i < 60; ++i) {
        state = Ask(game);
        // Nothing can be looked up in a discarded value, and a game that no longer answers will
        // not recover, so the loop ends here.
        if (state.is_discarded()) break;
        if (state["matchRunning"] == true) return state;
        for (const char* button : {"AcceptButton", "StartButton"})
            if (Has(state["tappable"], button)) {
                // The button is tapped only when the last state lists it, because a tap on
                // anything else ends the game with status 3. One tap per round is enough: after it
                // the list is out of date.
                game.WriteLine(std::string("tap ") + button);
                break;
            }
        game.WriteLine("wait 0.5");
    }
    // This marks the test as failed but does not stop it, so the caller still goes on with the
    // last state.
    ADD_FAILURE() << "no match started within 30 s; last state: " << state.dump();
    return state;
}

// The counts are keyed by the owner's number as text. The player's key "1" may be absent, which
// counts as 0.
int HumanSoldiers(const json& state) { return state["soldiers"].value("1", 0); }

// Gives -1 for an id that is not in the list, which no real count can be mistaken for.
int Capacity(const json& state, int id) {
    for (const auto& b : state["buildings"])
        if (b["id"] == id) return b["capacity"].get<int>();
    return -1;
}

class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test tries to start a
        // binary that is not named.
        ASSERT_NE(std::getenv("SIEGE_BIN"), nullptr) << "SIEGE_BIN is not set (ctest sets it to the siegeroads binary)";
    }
};

TEST_F(ScriptDriverTest, ABadLineExitsWithTwoNamingFileAndLineBeforeAnythingRuns) {
    const char* bad[] = {"jump",     "wait",      "wait soon",      "wait -1",        "until",     "until Menu x",
                         "tap",      "tap 1 2 3", "tap a b",        "drag 1 2 3 4 5", "drag 1 2",  "send 0",
                         "send a b", "send -1 2", "autoplay maybe", "shot",           "state now", "back twice"};
    TempFolder folder;
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // The bad line is the fourth: a valid "state", a comment and an empty line come before it,
        // and the last two count as well. The valid first line must print nothing, which shows
        // that the whole file is checked before the first command runs.
        const Outcome o = RunScript(folder, std::string("state\n# a comment\n\n") + line + "\nstate\n");
        EXPECT_EQ(o.status, 2);
        EXPECT_TRUE(Contains(o.err, folder / "script.txt" + ":4: ")) << o.err;
        EXPECT_TRUE(o.lines.empty()) << "the script is checked before the game runs";
    }
    const Outcome missing = RunScript(folder, "", {"--script", folder / "no-such-script.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(Contains(missing.err, "no-such-script.txt: cannot read the script")) << missing.err;
}

TEST_F(ScriptDriverTest, ALineThatCannotBeDoneExitsWithThreeSayingWhy) {
    struct Case {
        const char* script;
        std::vector<std::string> said;
    };
    // Every script ends with "state", so an output without lines proves that it stopped at the
    // failing command. In the second case 0.5 s at 60 frames a second gives the 30 frames in the
    // message.
    const Case cases[] = {
        {"wait 0.2\ntap Nope\nstate\n", {"script.txt:2: tap Nope: no visible, interactable element", "; tappable: "}},
        {"until NoSuchPanel 0.5\nstate\n",
         {"script.txt:1: until NoSuchPanel: not shown within 0.5 s; shown panels: ", " 30 frames"}},
        {"wait 1\nsend 0 999\nstate\n", {"script.txt:2: send 0 999: "}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome o = RunScript(folder, c.script);
        EXPECT_EQ(o.status, 3);
        for (const std::string& part : c.said) EXPECT_TRUE(Contains(o.err, part)) << o.err;
        EXPECT_TRUE(o.lines.empty()) << "the lines after it do not run";
    }
}

TEST_F(ScriptDriverTest, StateIsOneJsonLineWithEveryKeyAndTheProfileAsProfileShowNamesIt) {
    TempFolder folder;
    const Outcome o = RunScript(folder, "wait 1\nstate\n");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.lines.size(), 1u);
    const json state = json::parse(o.lines[0], nullptr, false);
    ASSERT_TRUE(state.is_object()) << o.lines[0];
    EXPECT_TRUE(state["panels"].is_array());
    EXPECT_TRUE(state["tappable"].is_array());
    EXPECT_TRUE(state["flowState"] == "Update" || state["flowState"] == "Pause") << state["flowState"];
    EXPECT_TRUE(state["matchRunning"].is_boolean());
    EXPECT_TRUE(state["levelNumber"].is_number_integer());
    EXPECT_TRUE(state["coinsShown"].is_number_integer());
    EXPECT_TRUE(state["buildings"].is_array());
    EXPECT_TRUE(state["soldiers"].is_object());
    // The clock starts at 0 and advances with the waits of the script, not with real time, so one
    // "wait 1" gives exactly 1.
    EXPECT_DOUBLE_EQ(state["time"].get<double>(), 1.0);
    ASSERT_TRUE(state["profile"].is_object());

    // The same fields, names and values as `profile show` prints from the save file.
    GameProcess show({"profile", "show", folder / "save/save.bin"}, folder);
    std::string printed;
    ASSERT_EQ(show.Finish(&printed), 0) << show.Stderr();
    json shown = json::parse(printed);
    // These three describe the save file and not the player, and the state does not carry them.
    // They have to go before the two objects can be compared as a whole.
    for (const char* header : {"SaveFile", "FormatVersion", "RecordBytes"}) shown.erase(header);
    EXPECT_EQ(state["profile"], shown);
    EXPECT_EQ(state["levelNumber"], shown["LevelNumber"]);
}

TEST_F(ScriptDriverTest, ShotWritesAPngOfTheOffScreenSize) {
    struct Case {
        std::vector<std::string> args;
        std::uint32_t width, height;
    };
    const Case cases[] = {{{}, 540, 1170}, {{"--window", "300x650"}, 300, 650}};
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string png = folder / "frame.png";
        // Both cases write to the same name. Without the removal a run that wrote nothing could
        // pass the first checks with the picture of the case before.
        std::filesystem::remove(png);
        const Outcome o = RunScript(folder, "wait 0.5\nshot " + png + "\n", c.args);
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string bytes = e2e::ReadText(png);
        ASSERT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // PNG stores its numbers with the highest byte first. A height of 1170 is 00 00 04 92 in
        // hex, that is 4 * 256 + 146. The cast to unsigned char is needed where char is signed: 92
        // would otherwise become negative and overwrite the upper bytes.
        auto be32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        // The 8 bytes of the signature, the 4 of the chunk length and the 4 of the name IHDR come
        // first, so the width is at 16 and the height at 20.
        EXPECT_EQ(be32(16), c.width);
        EXPECT_EQ(be32(20), c.height);
    }
    const Outcome unwritable = RunScript(folder, "shot " + folder / "no/such/folder/x.png" + "\nstate\n");
    // A picture that cannot be written has its own status, 1, apart from 2 for a bad line and 3
    // for a command that cannot be done.
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(Contains(unwritable.err, "script.txt:1: ")) << unwritable.err;
    EXPECT_TRUE(unwritable.lines.empty());
}

TEST_F(ScriptDriverTest, SendDragsThePlayersSoldiersOutTowardsTheTarget) {
    TempFolder folder;
    GameProcess game(Play(folder), folder);
    ASSERT_TRUE(game.started());
    json state = WaitForMatch(game);
    // The tutorial opens the player's input once its first hint is up.
    game.WriteLine("wait 2.5");
    state = Ask(game);
    // There is no break in the search, so the last matching building is taken. It needs at least 4
    // soldiers so that sending half of them shows clearly.
    int from = -1;
    for (const auto& b : state["buildings"])
        if (b["owner"] == 1 && b["capacity"].get<int>() >= 4) from = b["id"].get<int>();
    ASSERT_GE(from, 0) << "the player has no building to send from: " << state.dump();
    EXPECT_EQ(HumanSoldiers(state), 0);

    // Not every building can be reached from every other; one of them can.
    bool moved = false;
    for (const auto& target : state["buildings"]) {
        const int to = target["id"].get<int>();
        if (to == from) continue;
        // The count is asked for again before each try, because it changes while the game runs and
        // earlier tries take time.
        const int before = Capacity(Ask(game), from);
        game.WriteLine("send " + std::to_string(from) + " " + std::to_string(to));
        game.WriteLine("wait 0.3");
        const json after = Ask(game);
        // Both signs are needed: soldiers on the road and about half of them gone from home. From
        // 11 at most 11 / 2 + 1 = 6 may remain, which leaves room for rounding or a new soldier.
        if (HumanSoldiers(after) > 0 && Capacity(after, from) <= before / 2 + 1) {
            moved = true;
            break;
        }
    }
    EXPECT_TRUE(moved) << "no send moved soldiers out of building " << from;
    EXPECT_EQ(game.Finish(), 0) << game.Stderr();
}

TEST_F(ScriptDriverTest, AutoplayPlaysThePlayersSideOnlyWhenSwitchedOn) {
    TempFolder folder;
    GameProcess game(Play(folder), folder);
    ASSERT_TRUE(game.started());
    WaitForMatch(game);
    // First 8 rounds of 0.5 s show 4 s without any soldier of the player on the road. Only then
    // does a soldier after "autoplay on" prove that the switch caused it; that part may take 40
    // rounds, or 20 s.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(HumanSoldiers(Ask(game, "wait 0.5\nstate")), 0) << "nobody plays for the player";
    game.WriteLine("autoplay on");
    bool played = false;
    for (int i = 0; i < 40 && !played; ++i) played = HumanSoldiers(Ask(game, "wait 0.5\nstate")) > 0;
    EXPECT_TRUE(played) << "the autoplayer sent nothing in 20 s";
    EXPECT_EQ(game.Finish(), 0) << game.Stderr();
}

TEST_F(ScriptDriverTest, TheSameScriptAndSeedPlayTheSameGame) {
    auto play = [](std::uint64_t seed) {
        // Each game gets its own folder, so the second does not start from the profile the first
        // one saved.
        TempFolder folder;
        const Outcome o = RunScript(folder,
                                    "until GdprView 5\ntap AcceptButton\nautoplay on\nwait 8\nstate\nwait 8\nstate\n",
                                    {"--seed", std::to_string(seed)});
        // EXPECT is used because the fatal ASSERT macros return without a value, which does not
        // compile in a lambda that returns one.
        EXPECT_EQ(o.status, 0) << o.err;
        std::vector<json> battle;
        for (const std::string& line : o.lines) {
            const json state = json::parse(line);
            // The three values form one json array. Just the battle is compared, and the other
            // fields of the state are left out.
            battle.push_back({state["buildings"], state["soldiers"], state["levelNumber"]});
        }
        return battle;
    };
    const std::vector<json> first = play(3);
    ASSERT_EQ(first.size(), 2u);
    // Two equal states would mean a game that stands still, and the comparison of the two runs
    // below would then show little.
    EXPECT_NE(first[0], first[1]) << "the game moved on between the two states";
    EXPECT_EQ(play(3), first);
}

TEST_F(ScriptDriverTest, StandardInputIsReadAsTheGameGetsThereAndEachAnswerComesAtOnce) {
    TempFolder folder;
    GameProcess game(Play(folder), folder);
    ASSERT_TRUE(game.started());
    // Each answer is read before the next line is written: nothing waits for the pipe to close.
    EXPECT_DOUBLE_EQ(Ask(game)["time"].get<double>(), 0.0);
    game.WriteLine("wait 1");
    EXPECT_DOUBLE_EQ(Ask(game)["time"].get<double>(), 1.0);
    game.WriteLine("# a remark");
    game.WriteLine("wait 0.5");
    EXPECT_DOUBLE_EQ(Ask(game)["time"].get<double>(), 1.5);
    // This is the seventh line sent, as the remark counts too: state, wait, state, remark, wait,
    // state, jump. Lines from standard input are checked as they arrive, so the earlier answers
    // came out although this one is bad, whereas a script file is refused as a whole.
    game.WriteLine("jump");
    EXPECT_EQ(game.Finish(), 2);
    EXPECT_TRUE(Contains(game.Stderr(), "stdin:7: unknown command 'jump'")) << game.Stderr();
}

}  // namespace
