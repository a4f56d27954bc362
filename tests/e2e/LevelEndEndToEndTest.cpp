// The end of a level and the bonus level through the real binary: a lost level skipped for a
// video pays half its reward and moves on, the restart button plays the same level again,
// and five won levels lead to the bonus offer, whose timed level pays the gold it gathered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "e2e/StateLines.h"

namespace {

using e2e::Outcome;
using e2e::RunScript;
using e2e::TempFolder;
using json = nlohmann::json;
using e2e::Has;
using e2e::States;

// Unlike the constant of the same name in the game flow test, this one prints no state, so index 0
// is the first state a test asks for itself. Autoplay stays on afterwards; tests that must not win
// by themselves turn it off.
const char* kThroughTheTutorial =
    "until GdprView 5\n"
    "tap AcceptButton\n"
    "autoplay on\n"
    "until VictoryUI 240\n"
    "tap ClaimButton\n"
    "until MainMenuUI 10\n"
    "wait 2\n";

// A video watched to its end on the desktop's house ads.
const char* kWatchTheVideo =
    "until HouseAdView 5\n"
    "wait 16\n"
    "tap AdCloseButton\n";

// The first state is taken on the defeat screen and the second in the menu, so their difference in
// money is what the skip paid.
TEST(LevelEndEndToEnd, ALostLevelSkippedForAVideoPaysHalfItsRewardAndMovesToTheNextLevel) {
    TempFolder folder;
    // Left alone, the player's side loses the first level.
    const Outcome o = RunScript(folder,
                                std::string(kThroughTheTutorial) +
                                    "autoplay off\n"
                                    "tap StartButton\n"
                                    "until DefeatUI 600\n"
                                    "wait 1\n"
                                    "state\n"
                                    "tap SkipButton\n" +
                                    kWatchTheVideo +
                                    "until MainMenuUI 10\n"
                                    "wait 3\n"
                                    "state\n",
                                {"--ads", "always_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(Has(states[0]["tappable"], "SkipButton"));
    EXPECT_EQ(states[0]["levelNumber"], 1);
    const int before = states[0]["profile"]["Money"].get<int>();
    // The level's full reward is 100, so a skip pays 50, while winning and watching the video
    // would pay 200.
    EXPECT_EQ(states[1]["profile"]["Money"].get<int>() - before, 100 / 2) << "half the level's reward";
    EXPECT_EQ(states[1]["levelNumber"], 2) << "the lost level is skipped";
    EXPECT_EQ(states[1]["coinsShown"], states[1]["profile"]["Money"]);
}

// The times bracket the five-second limit: the first state comes 4 seconds after the start, the
// tap at 6 seconds, and the last state 2 seconds into the new attempt.
TEST(LevelEndEndToEnd, TheRestartButtonComesAfterFiveSecondsAndStartsTheSameLevelAgain) {
    TempFolder folder;
    const Outcome o = RunScript(folder,
                                std::string(kThroughTheTutorial) +
                                    "autoplay off\n"
                                    "tap StartButton\n"
                                    "wait 4\n"
                                    "state\n"
                                    "wait 2\n"
                                    "tap RestartButton\n"
                                    "wait 2\n"
                                    "state\n",
                                {"--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    ASSERT_EQ(states.size(), 2u);
    // The tappable list is checked instead of the panels, because what matters is whether the
    // button can be pressed yet.
    EXPECT_FALSE(Has(states[0]["tappable"], "RestartButton")) << "not before five seconds";
    const json& again = states[1];
    EXPECT_TRUE(again["matchRunning"].get<bool>());
    EXPECT_EQ(again["levelNumber"], 1);
    // The number of starts goes from 1 to 2 while the level number stays 1, which tells a restart
    // from a move to the next level.
    EXPECT_EQ(again["profile"]["LevelCount"], 2) << "the level was started a second time";
    EXPECT_FALSE(Has(again["tappable"], "RestartButton")) << "the new start waits its five seconds again";
}

// The script has to answer each window that comes up between levels in its order, because an
// unanswered one would upset the next StartButton tap.
TEST(LevelEndEndToEnd, FiveWonLevelsLeadToTheBonusOfferWhoseTimedLevelPaysTheGoldGathered) {
    TempFolder folder;
    std::string script = kThroughTheTutorial;
    // The index is one less than the level number. Levels 1 and 2 end without an ad, level 2
    // brings the rating prompt, and levels 3, 4 and 5 end with an ad. The extra wait comes before
    // levels 4 and 5, as the ad after level 3 is the first.
    for (int i = 0; i < 5; ++i) {
        // Full-screen ads come at least 45 s apart: a while in the menu keeps a quickly won
        // level from falling inside that gap.
        if (i >= 3) script += "wait 20\n";
        script += "tap StartButton\nuntil VictoryUI 300\nwait 2.5\ntap NoThanksButton\nuntil MainMenuUI 10\n";
        // Choosing LaterButton closes the prompt without rating, and the ads after later levels
        // still come.
        if (i == 1) script += "until RateController 5\ntap LaterButton\nwait 0.5\n";  // the rating prompt after level 2
        // Once the prompt has been offered, each won level ends with a full-screen ad.
        if (i >= 2) script += "until HouseAdView 5\nwait 6\ntap AdCloseButton\nwait 0.5\n";
    }
    // The offer is expected only after the fifth level's ad has been closed, so this part has to
    // follow the whole loop.
    script +=
        "until BonusLevelOfferUI 5\n"
        "wait 1.5\n"
        "state\n"
        "tap StartBonusLevelButton\n";
    // The bonus level is entered through a video of its own, so the timer view can appear only
    // after this part.
    script += kWatchTheVideo;
    script +=
        "until BonusLevelTimerView 10\n"
        "wait 1\n"
        "state\n"
        "until BonusLevelVictoryUI 80\n"
        "wait 1\n"
        "state\n"
        "tap BonusClaimButton\n"
        "until MainMenuUI 10\n"
        "wait 3\n"
        "state\n";
    // The ads have to fill here: the script waits for HouseAdView after levels 3 to 5 and again
    // before the bonus level.
    const Outcome o = RunScript(folder, script, {"--ads", "always_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    // In order: the offer, the running bonus level, its victory screen, and the menu after the
    // claim.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0]["levelNumber"], 6);
    EXPECT_TRUE(Has(states[0]["tappable"], "LoseItButton"));
    EXPECT_TRUE(Has(states[1]["panels"], "BonusLevelCoinsRewardView"));
    EXPECT_TRUE(states[1]["matchRunning"].get<bool>());
    EXPECT_FALSE(states[2]["matchRunning"].get<bool>());
    // The first time is read about a second after the timer appears and the second about a second
    // after the victory screen, so the difference is close to the level's full length. The bound
    // of 55 leaves room for the polling; the script itself waits up to 80.
    EXPECT_GE(states[2]["time"].get<double>() - states[1]["time"].get<double>(), 55.0) << "played to its timer";
    // Only the sign is checked, since the amount depends on how the battle went. The victory
    // screen's state comes before the claim, so the payment falls between the two.
    const int gathered = states[3]["profile"]["Money"].get<int>() - states[2]["profile"]["Money"].get<int>();
    EXPECT_GT(gathered, 0) << "the gold gathered is paid";
    EXPECT_EQ(states[3]["levelNumber"], 6) << "a bonus level does not move the level on";
    EXPECT_FALSE(Has(states[3]["panels"], "BonusLevelOfferUI")) << "offered once per level";
}

// The same script part plays both levels, so the only difference between the two checks is how
// many levels have been won.
TEST(LevelEndEndToEnd, TheRatingPromptComesAfterTheSecondWonLevelAndFiveStarsOpenTheStorePage) {
    TempFolder folder;
    const std::string log = folder / "events.jsonl";
    const std::string level =
        "tap StartButton\nuntil VictoryUI 300\nwait 2.5\ntap NoThanksButton\nuntil MainMenuUI 10\n";
    // The second after the first level gives a prompt that came too early time to show before the
    // state is taken.
    const Outcome o = RunScript(folder,
                                std::string(kThroughTheTutorial) + level + "wait 1\nstate\n" + level +
                                    "until RateController 5\n"
                                    "tap Star5\n"
                                    "tap RateButton\n"
                                    "wait 1\n"
                                    "state\n",
                                {"--ads", "never_fill", "--analytics", log});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(Has(states[0]["panels"], "RateController")) << "not after the first level";
    EXPECT_TRUE(states[1]["profile"]["Rated"].get<bool>());
    EXPECT_EQ(states[1]["profile"]["RateUsAttempts"], 1);
    // The test sees the opened store page only as its address on standard error.
    EXPECT_NE(o.err.find("https://play.google.com/store/apps/details?id=com.plumwick.siegeroads"), std::string::npos)
        << o.err;
    const std::string events = e2e::ReadText(log);
    // The raw text is searched, so the match relies on the log being written without a space after
    // the colon.
    EXPECT_NE(events.find("\"rate_result\":5"), std::string::npos) << events;
}

// The three states are the victory screen, the same screen after the failed video, and the menu
// after declining.
TEST(LevelEndEndToEnd, AVideoThatFailsPaysNothingAndDecliningThenPaysThePlainRewardOnceAndRaisesTheMultiplier) {
    TempFolder folder;
    const Outcome o = RunScript(folder,
                                std::string(kThroughTheTutorial) +
                                    "tap StartButton\n"
                                    "until VictoryUI 300\n"
                                    "wait 2.5\n"
                                    "state\n"
                                    "tap RewardForAdsButton\n"
                                    "wait 1\n"
                                    "state\n"
                                    "tap NoThanksButton\n"
                                    "until MainMenuUI 10\n"
                                    "wait 3\n"
                                    "state\n",
                                {"--ads", "fail_to_display"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    ASSERT_EQ(states.size(), 3u);
    const int before = states[0]["profile"]["Money"].get<int>();
    EXPECT_EQ(states[1]["profile"]["Money"], before) << "the failed video paid nothing";
    EXPECT_TRUE(Has(states[1]["tappable"], "NoThanksButton")) << "the screen is still usable";
    // Measured from before the failed video, so a late payment for it would show too: 100 is the
    // plain reward, and a watched video would have made it 200.
    EXPECT_EQ(states[2]["profile"]["Money"].get<int>() - before, 100) << "the plain reward, once";
    // Declining raises the multiplier by one step, from the first value of 2 to 3. The failed
    // video has no share in it, or the value would be higher.
    EXPECT_EQ(states[2]["profile"]["RewardMultiplier"], 3);
}

// The first two states are 5 seconds apart with the pause panel open, long enough for a match that
// was still running to change.
TEST(LevelEndEndToEnd, ThePausePanelStopsTheMatchAndLeadsToTheMenu) {
    TempFolder folder;
    const Outcome o = RunScript(folder,
                                std::string(kThroughTheTutorial) +
                                    "autoplay off\n"
                                    "tap StartButton\n"
                                    "wait 3\n"
                                    "tap PauseButton\n"
                                    "wait 0.5\n"
                                    "state\n"
                                    "wait 5\n"
                                    "state\n"
                                    "tap MainMenuButton\n"
                                    "until MainMenuUI 10\n"
                                    "state\n",
                                {"--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["flowState"], "Pause");
    // Whole JSON values are compared, so a change in any reported field of any building fails the
    // test, not just a change in their number.
    EXPECT_EQ(states[0]["buildings"], states[1]["buildings"]) << "nothing grows while paused";
    EXPECT_EQ(states[0]["soldiers"], states[1]["soldiers"]);
    EXPECT_FALSE(states[2]["matchRunning"].get<bool>());
    EXPECT_EQ(states[2]["levelNumber"], 1) << "a level left is not won";
}

// The first state is taken before the corner is tapped, which proves that the button is hidden by
// default and not merely found later.
TEST(LevelEndEndToEnd, ThePausePanelsDeveloperRowWinsTheMatchOnceTheSecretCornerShowsIt) {
    TempFolder folder;
    std::string script =
        std::string(kThroughTheTutorial) + "autoplay off\ntap StartButton\nwait 3\ntap PauseButton\nwait 0.5\nstate\n";
    // The match is resumed and paused once more before it is left, so the way to the menu starts
    // from a fresh pause panel.
    script += "tap ResumeButton\nwait 0.5\n";
    // Back in the menu the developer row comes with five taps on its corner.
    script += "tap PauseButton\nwait 0.5\ntap MainMenuButton\nuntil MainMenuUI 10\n";
    // The taps have to come in the menu and before StartButton; the pause panel of the next match
    // then has the WinGame button.
    for (int i = 0; i < 5; ++i) script += "tap DeveloperToggle\n";
    script += "tap StartButton\nwait 3\ntap PauseButton\nwait 0.5\ntap WinGame\nuntil VictoryUI 10\nstate\n";
    const Outcome o = RunScript(folder, script, {"--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> states = States(o);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(Has(states[0]["tappable"], "WinGame")) << "hidden without the developer row";
    EXPECT_FALSE(states[1]["matchRunning"].get<bool>());
    // WinGame is tapped while the flow is in Pause, so this value shows that winning also releases
    // the pause.
    EXPECT_EQ(states[1]["flowState"], "Update") << "the pause ended with the win";
}

// The second run gets the same folder and no settings taps, so what it reports can come only from
// the save.
TEST(LevelEndEndToEnd, SoundTurnedOffInTheSettingsStaysOffAfterARestartOfTheGame) {
    TempFolder folder;
    const Outcome first = RunScript(folder,
                                    std::string(kThroughTheTutorial) +
                                        "tap SettingsButton\n"
                                        "wait 0.5\n"
                                        "tap SoundToggle\n"
                                        "tap SettingsCloseButton\n"
                                        "wait 0.5\n"
                                        "state\n",
                                    {"--ads", "never_fill"});
    ASSERT_EQ(first.status, 0) << first.err;
    const Outcome second = RunScript(folder, "until MainMenuUI 5\nwait 1\nstate\n", {"--ads", "never_fill"});
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<json> before = States(first), after = States(second);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    // One tap has turned the sound off, so a new profile starts with it on. Checking the first run
    // separately tells a toggle that did nothing from a setting that was not saved.
    EXPECT_FALSE(before[0]["profile"]["SoundOn"].get<bool>());
    EXPECT_FALSE(after[0]["profile"]["SoundOn"].get<bool>());
    // Music is a setting of its own and must not follow the sound.
    EXPECT_TRUE(after[0]["profile"]["MusicOn"].get<bool>());
}

}  // namespace
