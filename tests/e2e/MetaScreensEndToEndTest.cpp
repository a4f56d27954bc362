// The screens that spend the coins, through the real binary: the upgrade strip of the main
// menu and the helmet shop. Coins come from the developer row (five taps on the corner,
// then "+1000").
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

// The player's castle of the running level (the first building the player owns).
json PlayerCastle(const json& state) {
    // Each entry must carry "owner" and "type": reading a missing key through a const json is
    // undefined in nlohmann. Owner 1 is the player.
    for (const json& b : state["buildings"])
        if (b["owner"] == 1 && b["type"] == "Castle") return b;
    // A null value says that the player owns no castle. The caller has to test is_null() before it
    // reads a field such as maxCapacity.
    return json{};
}

// Start of each first run in a fresh folder: the consent dialog is accepted, the autoplayer wins
// the opening level within 240 s and the reward is claimed. Autoplay is switched off again so that
// it does not play on behind the menu steps. The text ends with a newline, so a test can append
// its own commands directly.
const char* kToTheMenu =
    "until GdprView 5\n"
    "tap AcceptButton\n"
    "autoplay on\n"
    "until VictoryUI 240\n"
    "tap ClaimButton\n"
    "until MainMenuUI 10\n"
    "autoplay off\n"
    "wait 2\n";

const char* kDeveloperRow =
    "tap DeveloperToggle\ntap DeveloperToggle\ntap DeveloperToggle\ntap DeveloperToggle\ntap DeveloperToggle\nwait 0.3\n";

// Where the barracks card's buy button is while that card is centred (reference pixels, y down).
const char* kTapBarracksBuyPlace = "tap 540 1456\n";

// One run prints four states: before any purchase, after a tap without enough coins, after the
// developer coins, and after the purchase. The buy button is tapped by its place because a tap by
// name on an element that cannot be tapped ends the script with status 3. With 100 coins at the
// start the sequence would be 100, 100, 1100 and 950. A second run on the same folder then starts
// from the save of the first.
TEST(MetaScreensEndToEnd, ABoughtBarracksLevelCostsItsPriceIsKeptAndMakesTheNextLevelsCastleBigger) {
    TempFolder folder;
    const Outcome o = RunScript(folder,
                                std::string(kToTheMenu) + kDeveloperRow +
                                    "tap CheatSkip1\n"  // level 2: the barracks card opens
                                    "wait 1\n"
                                    "state\n" +
                                    kTapBarracksBuyPlace +  // too few coins: nothing happens
                                    "wait 1\n"
                                    "state\n"
                                    "tap CheatGold\n"
                                    "wait 1\n"
                                    "state\n" +
                                    kTapBarracksBuyPlace +  // the same place now buys
                                    "wait 1\n"
                                    "state\n",
                                {"--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> s = States(o);
    // One line per "state" command. The indexes below depend on this count, so a mismatch has to
    // stop the test here.
    ASSERT_EQ(s.size(), 4u);
    const int poor = s[0]["profile"]["Money"].get<int>();
    // Precondition of the whole test: with 150 coins or more the first tap would already buy, and
    // the comparison of s[0] with s[1] would prove nothing.
    ASSERT_LT(poor, 150) << "the tutorial's reward does not buy the first barracks level";
    EXPECT_TRUE(Has(s[0]["panels"], "TowerUpgradeUI"));
    EXPECT_FALSE(Has(s[0]["tappable"], "BuyBarracks")) << "greyed while the coins are short";
    EXPECT_EQ(s[1]["profile"]["Money"], poor) << "a tap on the greyed button takes nothing";
    EXPECT_EQ(s[1]["profile"]["BarracksTowerLevel"], 1);
    EXPECT_TRUE(Has(s[2]["tappable"], "BuyBarracks"));
    EXPECT_EQ(s[3]["profile"]["Money"], poor + 1000 - 150) << "the first barracks level costs 150";
    EXPECT_EQ(s[3]["profile"]["BarracksTowerLevel"], 2);
    EXPECT_EQ(s[3]["coinsShown"], s[3]["profile"]["Money"]) << "the counter followed the payment";

    // The next start of the game finds the level, and the next level's castle holds more.
    const Outcome next = RunScript(folder, "until MainMenuUI 5\nwait 1\nstate\ntap StartButton\nwait 1\nstate\n",
                                   {"--ads", "never_fill"});
    ASSERT_EQ(next.status, 0) << next.err;
    // The first state is taken in the main menu and the second one second after StartButton, when
    // the buildings of the new level are there.
    const std::vector<json> again = States(next);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]["profile"]["BarracksTowerLevel"], 2);
    EXPECT_EQ(again[0]["profile"]["Money"], poor + 1000 - 150);
    const json castle = PlayerCastle(again[1]);
    ASSERT_FALSE(castle.is_null()) << again[1].dump();
    EXPECT_EQ(castle["maxCapacity"], 44) << "barracks level 2 holds 44 soldiers (level 1: 40)";
}

// The order of the saved list is kept, because the draw test reads the newly won skin from the
// second place.
std::vector<int> Skins(const json& state) { return state["profile"]["UnlockedHelmetSkins"].get<std::vector<int>>(); }

// The ids that a draw on this page may give. They are not a plain range: 3 is missing, so a draw
// of 3 fails the test although it lies between 1 and 10.
const std::vector<int> kCommonSkins{1, 2, 4, 5, 6, 7, 8, 9, 10};

bool Contains(const std::vector<int>& list, int id) {
    for (int v : list)
        if (v == id) return true;
    return false;
}

// Five states follow one draw: the shop before it, 0.5 s into it, after it has ended, after the
// two card taps, and back in the menu. The second press during the draw goes by place, since a tap
// by name on the disabled button would end the script with status 3. Skin 1 is tapped last, so it
// is the worn one in s[3] whichever skin was drawn.
TEST(MetaScreensEndToEnd, TheDrawWinsExactlyOneLockedSkinOfThePageForItsPriceOnceAndEquipsIt) {
    TempFolder folder;
    const Outcome o = RunScript(folder,
                                std::string(kToTheMenu) + kDeveloperRow +
                                    "tap CheatGold\n"
                                    "wait 1\n"
                                    "tap ShopButton\n"
                                    "until HelmetSkinsShopUI 5\n"
                                    "wait 1.5\n"
                                    "state\n"
                                    "tap UnlockRandomButton\n"
                                    "wait 0.5\n"
                                    "state\n"
                                    "tap 295 2020\n"  // the same button again, mid-draw
                                    "wait 4\n"
                                    "state\n"
                                    "tap CommonSkin2\n"  // a locked card: nothing
                                    "tap CommonSkin1\n"  // the first skin, owned: worn again
                                    "wait 0.5\n"
                                    "state\n"
                                    "tap ExitShopButton\n"
                                    "until MainMenuUI 5\n"
                                    "state\n",
                                {"--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> s = States(o);
    ASSERT_EQ(s.size(), 5u);
    const int money = s[0]["profile"]["Money"].get<int>();
    // The draw costs 1000, so the run must own at least that much for the later subtraction to
    // mean anything.
    ASSERT_GE(money, 1000);
    EXPECT_EQ(Skins(s[0]), std::vector<int>{1});
    EXPECT_FALSE(Has(s[1]["tappable"], "UnlockRandomButton")) << "no second draw while one runs";
    EXPECT_FALSE(Has(s[1]["tappable"], "ExitShopButton")) << "no leaving mid-draw";

    const std::vector<int> won = Skins(s[2]);
    ASSERT_EQ(won.size(), 2u) << "exactly one skin is won";
    // The list starts as {1} and the new skin is expected behind it. The check against 1 below
    // fails if that order ever changes.
    const int skin = won[1];
    EXPECT_TRUE(Contains(kCommonSkins, skin)) << skin << " is a skin of the Common page";
    EXPECT_NE(skin, 1);
    // This also covers the second press in mid-draw: from 1100 coins one draw leaves 100, and a
    // second charge would show as a different sum.
    EXPECT_EQ(s[2]["profile"]["Money"], money - 1000) << "the price is taken once";
    EXPECT_EQ(s[2]["profile"]["CurrentHelmetSkin"], skin) << "the won skin is worn";

    EXPECT_EQ(Skins(s[3]), won) << "a tap on a locked card wins nothing";
    EXPECT_EQ(s[3]["profile"]["CurrentHelmetSkin"], 1);
    EXPECT_TRUE(Has(s[4]["panels"], "MainMenuUI"));
    EXPECT_FALSE(Has(s[4]["panels"], "HelmetSkinsShopUI"));

    // The won skin is kept.
    const Outcome next = RunScript(folder, "until MainMenuUI 5\nstate\n", {"--ads", "never_fill"});
    ASSERT_EQ(next.status, 0) << next.err;
    const std::vector<json> again = States(next);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(Skins(again[0]), won);
}

// Both cases open the video from the shop and compare the coins before and after it. In the first
// the script waits 16 s and presses the close button itself. In the second it waits 20 s without a
// tap, and the shop must be back all the same.
TEST(MetaScreensEndToEnd, TheShopsVideoPaysItsCoinsOnlyWhenTheVideoIsWatchedToTheEnd) {
    struct Case {
        const char* ads;
        const char* watch;
        int paid;
    };
    const Case cases[] = {
        {"always_fill", "until HouseAdView 5\nwait 16\ntap AdCloseButton\n", 200},
        {"close_early", "until HouseAdView 5\nwait 20\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        // A new folder for each case gives a new save, so the 200 coins of the first case cannot
        // leak into the second.
        TempFolder folder;
        const Outcome o = RunScript(folder,
                                    std::string(kToTheMenu) +
                                        "tap ShopButton\n"
                                        "until HelmetSkinsShopUI 5\n"
                                        "wait 2\n"
                                        "state\n"
                                        "tap AddCoinsButton\n" +
                                        c.watch +
                                        "wait 3\n"
                                        "state\n",
                                    {"--ads", c.ads});
        ASSERT_EQ(o.status, 0) << o.err;
        const std::vector<json> s = States(o);
        ASSERT_EQ(s.size(), 2u);
        // The difference is compared, not the total, so the reward of the opening level does not
        // matter. Both values are converted to int because json values cannot be subtracted.
        EXPECT_EQ(s[1]["profile"]["Money"].get<int>() - s[0]["profile"]["Money"].get<int>(), c.paid);
        EXPECT_TRUE(Has(s[1]["panels"], "HelmetSkinsShopUI"));
        EXPECT_EQ(s[1]["coinsShown"], s[1]["profile"]["Money"]);
    }
}

}  // namespace
