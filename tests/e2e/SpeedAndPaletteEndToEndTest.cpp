// The match's speed button and the colour-blind palette switch through the real binary: the
// switch is kept on the device from one start of the game to the next, the speed button
// doubles the steps of a match and the match's end puts them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "e2e/StateLines.h"

namespace {

using e2e::Has;
using e2e::Outcome;
using e2e::ReadText;
using e2e::RunScript;
using e2e::States;
using e2e::TempFolder;
using json = nlohmann::json;

// Both runs share one TempFolder, so the second start of the game finds whatever the first one
// saved. Only the folder links the two runs, which is how the test tells a setting kept on the
// device from one that lived in memory.
TEST(SpeedAndPaletteEndToEnd, PaletteSwitchOutlivesTheRunAndTheSpeedButtonLastsOneMatch) {
    TempFolder folder;
    // The first match is only there to get past consent to the main menu. The switch is tapped
    // before the second match, and the three state commands then catch that match before the speed
    // tap, after it, and on the victory screen.
    const Outcome first = RunScript(folder,
                                    "until GdprView 5\n"
                                    "tap AcceptButton\n"
                                    "autoplay on\n"
                                    "until VictoryUI 240\n"
                                    "tap ClaimButton\n"
                                    "until MainMenuUI 10\n"
                                    "autoplay off\n"
                                    "wait 2\n"
                                    "tap SettingsButton\n"
                                    "wait 1\n"
                                    "tap PaletteToggle\n"
                                    "tap SettingsCloseButton\n"
                                    "wait 1\n"
                                    "tap StartButton\n"
                                    "wait 2\n"
                                    "state\n"
                                    "tap SpeedButton\n"
                                    "wait 1\n"
                                    "state\n"
                                    "autoplay on\n"
                                    "until VictoryUI 300\n"
                                    "state\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<json> states = States(first);
    // This has to stop the test when it fails, because the code below indexes states 0 to 2.
    ASSERT_EQ(states.size(), 3u);
    const json& started = states[0];
    EXPECT_TRUE(started["matchRunning"].get<bool>());
    EXPECT_TRUE(Has(started["tappable"], "SpeedButton")) << started["tappable"].dump();
    EXPECT_EQ(started["speed"], 1);
    EXPECT_TRUE(started["colourBlindPalette"].get<bool>());
    EXPECT_EQ(states[1]["speed"], 2);
    EXPECT_TRUE(states[1]["matchRunning"].get<bool>());
    EXPECT_FALSE(states[2]["matchRunning"].get<bool>());
    EXPECT_EQ(states[2]["speed"], 1) << "the result screen plays at normal speed";

    // Beside the profile, not in it.
    const json preferences = json::parse(ReadText(folder / "save/preferences.json"));
    // The second run can show only that the setting came back; this line pins the file and the key
    // it is stored under.
    EXPECT_EQ(preferences["ColourBlindPalette"], true);

    // No consent or settings steps here: the saved folder must lead straight to the main menu, and
    // the palette is never tapped again, so a true value can only have been read back.
    const Outcome second = RunScript(folder,
                                     "until MainMenuUI 20\n"
                                     "state\n"
                                     "tap StartButton\n"
                                     "wait 2\n"
                                     "state\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<json> again = States(second);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0]["colourBlindPalette"].get<bool>()) << "read back at the next start";
    EXPECT_TRUE(again[1]["matchRunning"].get<bool>());
    // The last match of the first run was sped up to 2, so a speed kept on the device would show
    // here.
    EXPECT_EQ(again[1]["speed"], 1) << "every match starts at normal speed";
}

}  // namespace
