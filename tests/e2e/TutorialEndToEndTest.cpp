// The first-run tutorial through the real binary, played the way its hints say: the drag the
// finger shows, then the drag over both castles at the enemy. While a stage waits, any other
// drag does nothing; a player who quits halfway meets the tutorial again on the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "e2e/StateLines.h"

namespace {

using e2e::Outcome;
using e2e::ReadText;
using e2e::RunScript;
using e2e::TempFolder;
using json = nlohmann::json;
using e2e::Has;
using e2e::States;

// Owner and soldiers of each building, in id order.
std::vector<std::pair<int, int>> Buildings(const json& state) {
    std::vector<std::pair<int, int>> out;
    for (const auto& b : state["buildings"]) out.emplace_back(b["owner"].get<int>(), b["capacity"].get<int>());
    return out;
}

int Soldiers(const json& state, const char* owner) {
    return state["soldiers"].contains(owner) ? state["soldiers"][owner].get<int>() : 0;
}

// Up to the first hint: consent, and the moment the player's input opens.
const char* kToStage1 =
    "until GdprView 5\n"
    "tap AcceptButton\n"
    "wait 2.5\n"
    "state\n";

TEST(TutorialEndToEnd, FollowingTheHintsWinsTheTutorialAndNothingElseMovesWhileAStageWaits) {
    TempFolder folder;
    const std::string log = folder / "events.jsonl";
    const Outcome o = RunScript(folder,
                                std::string(kToStage1) +
                                    // Stage 1: at the enemy's castle the finger does not point to.
                                    "send 0 2\n"
                                    "wait 0.5\n"
                                    "state\n"
                                    // The hinted drag.
                                    "send 0 1\n"
                                    "wait 4\n"
                                    "state\n"
                                    // Stage 2: one castle alone cannot reach the enemy.
                                    "wait 6\n"
                                    "send 0 2\n"
                                    "wait 0.5\n"
                                    "state\n"
                                    "send 0 1 2\n"
                                    "until VictoryUI 60\n"
                                    "tap ClaimButton\n"
                                    "until MainMenuUI 10\n"
                                    "state\n",
                                {"--analytics", log});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> s = States(o);
    ASSERT_EQ(s.size(), 5u);

    const json& stage1 = s[0];
    EXPECT_TRUE(Has(stage1["panels"], "TutorialUI")) << stage1["panels"].dump();
    EXPECT_EQ(Buildings(stage1), (std::vector<std::pair<int, int>>{{1, 30}, {2, 4}, {2, 8}}));
    EXPECT_EQ(Buildings(s[1]), Buildings(stage1)) << "a drag the hint does not show sends nothing";
    EXPECT_EQ(Soldiers(s[1], "1") + Soldiers(s[1], "2"), 0);

    EXPECT_EQ(s[2]["buildings"][1]["owner"], 1) << "the hinted send takes the enemy's outpost: " << s[2].dump();
    EXPECT_EQ(s[2]["buildings"][2]["capacity"], 4) << "the opponent answered once, from its castle, and does not grow";

    const json& stage2 = s[3];
    EXPECT_EQ(Soldiers(stage2, "1"), 0) << "a send from one castle at the enemy is not possible in stage 2";
    EXPECT_GT(Soldiers(stage2, "2"), 0) << "the opponent's soldiers stand on the road";

    const json& menu = s[4];
    EXPECT_TRUE(Has(menu["panels"], "MainMenuUI"));
    EXPECT_TRUE(menu["profile"]["TutorialCompleted"].get<bool>());

    std::vector<std::string> steps;
    const std::string text = ReadText(log);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            const json line = json::parse(text.substr(start, end - start));
            if (line["event"] == "tutorial") steps.push_back(line["params"]["step_name"]);
        }
        start = end + 1;
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"01_input_basics", "02_input_selectmany"}));
}

TEST(TutorialEndToEnd, APlayerWhoQuitsHalfwayStartsTheTutorialAgain) {
    TempFolder folder;
    const Outcome first = RunScript(folder, std::string(kToStage1) + "send 0 1\nwait 4\nstate\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<json> before = States(first);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(before[1]["buildings"][1]["owner"], 1) << "the first stage was done before quitting";

    const Outcome again = RunScript(folder, "wait 2.5\nstate\n");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<json> after = States(again);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(after[0]["profile"]["TutorialCompleted"].get<bool>());
    EXPECT_TRUE(Has(after[0]["panels"], "TutorialUI")) << after[0]["panels"].dump();
    EXPECT_EQ(Buildings(after[0]), (std::vector<std::pair<int, int>>{{1, 30}, {2, 4}, {2, 8}}))
        << "the tutorial starts from its beginning";
}

}  // namespace
