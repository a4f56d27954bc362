// The shipped tutorial level plays out as its script needs: the first send takes player 2's
// first building,
// the opponent answers once, and the one attack of stage 2 — after which nobody gives orders —
// takes everything player 2 has, so the level ends in a win. The switches are set by hand here
// the way the tutorial sets them, so this holds whichever way the tutorial is driven.
#include <gtest/gtest.h>

#include "MatchTestScene.h"
#include "game/flow/LevelChecker.h"

namespace {

using match_test::EnvironmentBase;

class TutorialLevelLayout : public match_test::MatchTest {};

TEST_F(TutorialLevelLayout, FinalAttackDecidesTheLevel) {
    const std::string file = std::string(SIEGE_DATA_DIR) + "/levels/" + Korvane::Data::LevelChecker::TutorialFile;
    nlohmann::json level = engine::JsonView::ParseFile(file);
    Start(level);
    const auto& envs = map->Environments();
    std::vector<EnvironmentBase*> human, red;
    for (const auto& e : envs) {
        EnvironmentBase* b = e.EnvironmentBase.get();
        if (b->PlayerId() == 1) human.push_back(b);
        if (b->PlayerId() == 2) red.push_back(b);
    }
    ASSERT_EQ(human.size(), 1u);
    ASSERT_GE(red.size(), 2u);

    // Start: everything still, player 2 never grows.
    game->UpdateAI = false;
    game->UpdateFollowers = false;
    game->UpdateEnvironments = false;
    for (auto* b : red) b->EnableAutoIncreaseCapacity = false;
    Run(2.5);

    // Stage 1: the castle sends at player 2's first building.
    EnvironmentBase* village = red.front();
    ASSERT_TRUE(map->StartFollowers(human.front(), village));
    game->UpdateFollowers = true;
    game->UpdateEnvironments = true;
    for (int i = 0; i < 500 && village->PlayerId() != 1; ++i) Tick();
    ASSERT_EQ(village->PlayerId(), 1) << "the first send takes player 2's first building";
    red.erase(red.begin());

    // The opponent's one answer, from its first building; then the lead-in freezes the roads.
    ASSERT_TRUE(map->StartFollowers(red.front(), village));
    Run(1.5);
    game->UpdateFollowers = false;
    Run(4.35);  // the hint's wait and a moment for the player

    // Stage 2: both buildings at player 2's next one; then nobody gives orders.
    map->StartFollowers({human.front(), village}, red.front(), false);
    game->UpdateFollowers = true;
    for (int i = 0; i < 3000 && reported.empty(); ++i) Tick();
    ASSERT_EQ(reported, std::vector<bool>{true}) << "player 2 still holds a building after the final attack";
}

}  // namespace
