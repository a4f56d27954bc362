// The outer game through the real binary, as a new player meets it: the consent dialog, the
// tutorial, its reward flying to the counter, the main menu, a level, and the next start of
// the game finding everything as it was left — also after the process was killed mid-level.
// The event log of the same run has the level's start and end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "e2e/StateLines.h"

namespace {

using e2e::GameProcess;
using e2e::Outcome;
using e2e::ReadText;
using e2e::RunScript;
using e2e::TempFolder;
using json = nlohmann::json;
using e2e::Has;
using e2e::LogLines;
using e2e::States;

// A new player's way into the main menu: accept, the tutorial played by the autoplayer,
// the reward claimed.
const char* kThroughTheTutorial =
    "until GdprView 5\n"
    "tap AcceptButton\n"
    "autoplay on\n"
    "until VictoryUI 240\n"
    "tap ClaimButton\n"
    "until MainMenuUI 10\n"
    "wait 2\n"
    "state\n";

// Both runs share one TempFolder and so one save directory, which is how the second start can find
// what the first one left. Each test has its own folder, so it begins as a new player.
TEST(GameFlowEndToEnd, ANewPlayerGoesThroughConsentTutorialAndALevelAndFindsItAllAgainNextTime) {
    TempFolder folder;
    const std::string log = folder / "events.jsonl";
    // Autoplay is still on from the tutorial part, so the level is won without further orders. The
    // first state is printed by the shared prefix, the second by the end of this script.
    const Outcome first = RunScript(folder,
                                    std::string(kThroughTheTutorial) +
                                        "tap StartButton\n"
                                        "until VictoryUI 300\n"
                                        "wait 2.5\n"
                                        "tap NoThanksButton\n"
                                        "until MainMenuUI 10\n"
                                        "wait 2\n"
                                        "state\n",
                                    {"--ads", "never_fill", "--analytics", log});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<json> states = States(first);
    // An ASSERT rather than an EXPECT, because the indexing below does no bounds check and must
    // not run on missing states.
    ASSERT_EQ(states.size(), 2u);

    const json& menu = states[0];
    for (const char* panel : {"MainMenuUI", "LevelProgressionUI", "SettingsButtonUI", "CoinsUI"})
        EXPECT_TRUE(Has(menu["panels"], panel)) << panel << " in " << menu["panels"].dump();
    EXPECT_FALSE(menu["matchRunning"].get<bool>());
    EXPECT_EQ(menu["levelNumber"], 1) << "the tutorial is not a level of the catalogue";
    // The reward is kept as a baseline instead of a fixed amount, so a retuned tutorial reward
    // does not break the later comparison.
    const int tutorialReward = menu["profile"]["Money"].get<int>();
    EXPECT_GT(tutorialReward, 0);
    EXPECT_EQ(menu["coinsShown"], tutorialReward) << "the counter has counted up to the paid reward";
    EXPECT_TRUE(menu["profile"]["TutorialCompleted"].get<bool>());
    EXPECT_TRUE(menu["profile"]["PrivacyAndTermsAccepted"].get<bool>());

    const json& after = states[1];
    EXPECT_EQ(after["levelNumber"], 2);
    const int money = after["profile"]["Money"].get<int>();
    EXPECT_GT(money, tutorialReward);
    EXPECT_EQ(after["coinsShown"], money);
    // LevelCount counts started levels, not won ones: it is already 1 in the middle of a level in
    // the kill test below. The value 1 here also shows that the tutorial was not counted.
    EXPECT_EQ(after["profile"]["LevelCount"], 1);
    EXPECT_EQ(after["profile"]["PlayedLevels"], json::array({1}));

    // The event log: the level's start and its won end, with the same level values.
    std::vector<json> levels;
    // The log covers the whole run, tutorial included, so exactly two matching lines also mean
    // that the tutorial reported neither a start nor a finish.
    for (const json& line : LogLines(log))
        if (line["event"] == "level_start" || line["event"] == "level_finish") levels.push_back(line);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["event"], "level_start");
    EXPECT_EQ(levels[1]["event"], "level_finish");
    EXPECT_EQ(levels[0]["params"]["level_number"], 1);
    EXPECT_EQ(levels[0]["params"]["level_count"], 1);
    EXPECT_EQ(levels[0]["params"]["level_type"], "normal");
    EXPECT_EQ(levels[1]["params"]["result"], "win");
    // The two names are compared with each other, not with a literal, so the level can be renamed
    // without touching the test.
    EXPECT_EQ(levels[1]["params"]["level_name"], levels[0]["params"]["level_name"]);
    EXPECT_GT(levels[1]["params"]["time"].get<int>(), 0);

    // The next start: no dialog, the main menu, the same coins and level.
    const Outcome second = RunScript(folder, "until MainMenuUI 5\nwait 1\nstate\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<json> again = States(second);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(Has(again[0]["panels"], "GdprView"));
    EXPECT_TRUE(Has(again[0]["panels"], "MainMenuUI"));
    EXPECT_EQ(again[0]["levelNumber"], 2);
    EXPECT_EQ(again[0]["coinsShown"], money);
}

// Uses GameProcess directly, because RunScript returns only after the game has exited by itself,
// while this test has to stop it mid-level.
TEST(GameFlowEndToEnd, AGameKilledInTheMiddleOfALevelStartsAgainAtTheMenuOfTheLastFinishedLevel) {
    TempFolder folder;
    {
        // The script name "-" goes with the lines fed through standard input. The save directory
        // has to be the same one RunScript passes, or the run after the kill would start as a new
        // player.
        GameProcess game({"play", "--headless", "--script", "-", "--save-dir", folder / "save", "--ads", "never_fill"},
                         folder);
        // This fails when SIEGE_BIN is unset or the fork failed. A binary that cannot be executed
        // still counts as started; it shows up below as an empty answer.
        ASSERT_TRUE(game.started());
        // The same steps as the shared prefix but without its closing state command, so the first
        // line read back is the state asked for inside the level. The lines are queued in the pipe
        // without waiting for each step.
        for (const std::string line : {"until GdprView 5", "tap AcceptButton", "autoplay on", "until VictoryUI 240",
                                       "tap ClaimButton", "until MainMenuUI 10", "wait 2", "tap StartButton", "wait 3"})
            game.WriteLine(line);
        game.WriteLine("state");
        // The test waits here for the queued steps, up to 60 seconds without output. Exceptions
        // are turned off in the parser, so an empty or broken answer becomes a discarded value and
        // the assertion can show the game's messages.
        const json inLevel = json::parse(game.ReadLine(), nullptr, false);
        ASSERT_FALSE(inLevel.is_discarded()) << game.Stderr();
        ASSERT_TRUE(inLevel["matchRunning"].get<bool>());
        ASSERT_EQ(inLevel["profile"]["LevelCount"], 1) << "the start of the level was saved";
        // SIGKILL cannot be caught, so nothing is saved on the way out. Kill also waits for the
        // process to end, so two games never use the save folder at once.
        game.Kill();
    }
    const Outcome next = RunScript(folder, "until MainMenuUI 5\nwait 1\nstate\n");
    ASSERT_EQ(next.status, 0) << next.err;
    const std::vector<json> states = States(next);
    ASSERT_EQ(states.size(), 1u);
    const json& menu = states[0];
    EXPECT_FALSE(menu["matchRunning"].get<bool>());
    EXPECT_FALSE(Has(menu["panels"], "GdprView"));
    EXPECT_EQ(menu["levelNumber"], 1) << "the killed level was not finished";
    EXPECT_TRUE(menu["profile"]["TutorialCompleted"].get<bool>());
    EXPECT_GT(menu["profile"]["Money"].get<int>(), 0) << "the tutorial's reward is kept";
    EXPECT_EQ(menu["coinsShown"], menu["profile"]["Money"]);
}

// The three states are the menu after the tutorial, the victory screen before the choice, and the
// menu after the video.
TEST(GameFlowEndToEnd, AVideoWatchedOnTheVictoryScreenPaysTheMultipliedRewardAndIsReportedStepByStep) {
    TempFolder folder;
    const std::string log = folder / "events.jsonl";
    const Outcome o = RunScript(folder,
                                std::string(kThroughTheTutorial) +
                                    "tap StartButton\n"
                                    "until VictoryUI 300\n"
                                    "wait 1\n"
                                    "state\n"
                                    "tap RewardForAdsButton\n"
                                    "until HouseAdView 5\n"
                                    "wait 16\n"
                                    "tap AdCloseButton\n"
                                    "until MainMenuUI 10\n"
                                    "wait 2\n"
                                    "state\n",
                                {"--ads", "always_fill", "--analytics", log});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    ASSERT_EQ(states.size(), 3u);
    // Taken on the victory screen, so the tutorial's reward is in both amounts and cancels out.
    // With 150 coins before, the video has to leave 350: the level's 100 times 2.
    const int before = states[1]["profile"]["Money"].get<int>();
    const int after = states[2]["profile"]["Money"].get<int>();
    EXPECT_EQ(after - before, 2 * 100) << "the level's reward times the first multiplier";
    // Watching the video leaves the multiplier at 2; declining it is what raises it.
    EXPECT_EQ(states[2]["profile"]["RewardMultiplier"], 2);

    std::vector<json> video;
    // rfind with position 0 matches only at the start of the name, so it works as a prefix test.
    // The placement check leaves out videos offered elsewhere. Lines stay in log order, so the
    // indexes below also check the order of the steps.
    for (const json& line : LogLines(log))
        if (line["event"].get<std::string>().rfind("video_ads_", 0) == 0 &&
            line["params"]["placement"] == "reward_after_level")
            video.push_back(line);
    ASSERT_EQ(video.size(), 3u) << ReadText(log);
    EXPECT_EQ(video[0]["event"], "video_ads_available");
    EXPECT_EQ(video[0]["params"]["result"], "success");
    EXPECT_EQ(video[1]["event"], "video_ads_started");
    EXPECT_EQ(video[1]["params"]["result"], "start");
    EXPECT_EQ(video[2]["event"], "video_ads_watch");
    EXPECT_EQ(video[2]["params"]["result"], "watched");
    EXPECT_EQ(video[2]["params"]["ad_type"], "rewarded");
    // The video belongs to the level just won, although the next level is 2.
    EXPECT_EQ(video[2]["params"]["level_number"], 1);
}

// The same key has three meanings in turn: pause in a battle, resume in the pause panel, quit in
// the main menu.
TEST(GameFlowEndToEnd, TheBackKeyPausesALevelResumesItAndLeavesTheGameFromTheMenu) {
    TempFolder folder;
    const Outcome o = RunScript(folder,
                                std::string(kThroughTheTutorial) +
                                    "tap StartButton\nwait 3\n"
                                    "back\nwait 0.5\nstate\n"  // the pause panel, the match still
                                    "back\nwait 0.5\nstate\n"  // back to the battle
                                    "tap PauseButton\nwait 0.5\ntap MainMenuButton\nwait 1\nstate\n"
                                    "back\nwait 1\nstate\n",  // the game has quit: this line never runs
                                {"--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    // The script asks for five states, counting the prefix's, and only four may arrive: a fifth
    // would mean that the last back key did not end the game. The zero status above shows that it
    // quit normally.
    ASSERT_EQ(states.size(), 4u) << o.err;
    EXPECT_TRUE(Has(states[1]["panels"], "PausePanelUI"));
    EXPECT_EQ(states[1]["flowState"], "Pause");
    EXPECT_FALSE(Has(states[2]["panels"], "PausePanelUI"));
    EXPECT_EQ(states[2]["flowState"], "Update");
    EXPECT_TRUE(states[2]["matchRunning"].get<bool>());
    EXPECT_TRUE(Has(states[3]["panels"], "MainMenuUI"));
    EXPECT_FALSE(states[3]["matchRunning"].get<bool>());
    EXPECT_EQ(states[3]["levelNumber"], 1) << "a level left from the pause is not passed";
}

// The check covers the screens this script passes through, from the consent dialog to the menu.
// The picture goes into the temporary folder and is deleted with it; nothing compares it.
TEST(GameFlowEndToEnd, RussianIsSpokenOnTheMenuScreens) {
    TempFolder folder;
    const Outcome o = RunScript(folder, std::string(kThroughTheTutorial) + "shot " + (folder / "menu_ru.png") + "\n",
                                {"--lang", "ru", "--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    // A missing text is recognised by its message on standard error, so these words have to stay
    // the same as the game's.
    EXPECT_EQ(o.err.find("no text for key"), std::string::npos) << "every text has its Russian line: " << o.err;
}

}  // namespace
