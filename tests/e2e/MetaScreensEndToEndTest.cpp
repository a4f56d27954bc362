// The screens that spend the coins, through the real binary: the upgrade strip of the main
// menu and the helmet shop. Coins come from the developer row (five taps on the corner,
// then "+1000").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"

namespace {

using e2e::Outcome;
using e2e::RunScript;
using e2e::TempFolder;
using json = nlohmann::json;

bool Has(const json& list, const std::string& name) {
    for (const auto& n : list)
        if (n == name) return true;
    return false;
}

std::vector<json> States(const Outcome& o) {
    std::vector<json> states;
    for (const std::string& line : o.lines)
        if (!line.empty()) states.push_back(json::parse(line));
    return states;
}

// The player's castle of the running level (the first building the player owns).
json PlayerCastle(const json& state) {
    for (const json& b : state["buildings"])
        if (b["owner"] == 1 && b["type"] == "Castle") return b;
    return json{};
}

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
    ASSERT_EQ(s.size(), 4u);
    const int poor = s[0]["profile"]["Money"].get<int>();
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
    const std::vector<json> again = States(next);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]["profile"]["BarracksTowerLevel"], 2);
    EXPECT_EQ(again[0]["profile"]["Money"], poor + 1000 - 150);
    const json castle = PlayerCastle(again[1]);
    ASSERT_FALSE(castle.is_null()) << again[1].dump();
    EXPECT_EQ(castle["maxCapacity"], 44) << "barracks level 2 holds 44 soldiers (level 1: 40)";
}

}  // namespace
