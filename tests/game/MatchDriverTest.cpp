// The match driver: completion rules, the waits before the result, pause, the restart button.
#include "MatchTestScene.h"

namespace match_test {
namespace {

// Adds quick, predictable marching to the base fixture. The settings object is changed after the
// base SetUp has already handed it to the gameplay manager, so these values reach the match
// through the shared pointer, and they are set before Start is called.
class MatchDriverTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        game->UpdateAI = true;
        settings->DelayBetweenUnitsLine = 0.1f;
        settings->UnitsCountInLine = 5;
        settings->PlayerUnitsSpeed = settings->EnemiesUnitsSpeed = 4.0f;
    }
    bool Called(const std::string& op) const {
        return std::any_of(uiCalls.begin(), uiCalls.end(),
                           [&](const std::string& c) { return c.rfind(op + "@", 0) == 0; });
    }
};

TEST_F(MatchDriverTest, WinWaitsForTheLastOpposingSoldiersThenReportsAndShowsTheScreen) {
    Start(LineLevel({{1, 40}, {2, 2}, {2, 30}}));
    map->StartFollowers(B(2), B(0));  // 15 opponent soldiers walk towards the human
    Run(0.5);
    // Calling the arrival directly skips the walk. 40 for player 1 is more than the 15 left in
    // this castle and the 2 in the next one.
    B(2)->OnFollowerArrived(1, 40);  // the human takes the last opponent building...
    B(1)->OnFollowerArrived(1, 40);
    Run(0.2);
    // This guards the check below it: if the match is still running with nothing reported, there
    // must be soldiers left, or the wait being tested would have no cause.
    EXPECT_FALSE(gameplay->GameInProgress() && reported.empty() && Soldiers().empty());
    EXPECT_TRUE(reported.empty()) << "...but opponent soldiers are still walking";
    // The two castles stand 8 units apart, about 2 seconds of walking at speed 4. The rest of the
    // time covers the waits before the result, and 15 soldiers can't take a castle holding 40.
    Run(8.0);  // they reach the human's castle and die there
    ASSERT_EQ(reported, std::vector<bool>{true});
    EXPECT_FALSE(gameplay->GameInProgress());
    EXPECT_TRUE(Called("ShowVictoryUI"));
    EXPECT_EQ(sounds->PlayedNames().back(), "Victory");
}

TEST_F(MatchDriverTest, ResultComesOneSecondAfterTheLastFight) {
    Start(LineLevel({{1, 10}, {2, 1}}));
    B(1)->OnFollowerArrived(1, 5);  // nothing left to fight: decided now
    const double decided = scene->time().time;
    // Run rounds to whole ticks of 0.02 s: 0.49 s becomes 25 ticks, 0.06 s becomes 3 and 0.5 s
    // becomes 25. The checks therefore fall about 0.50, 0.56 and 1.06 s after the decision.
    Run(0.49);
    EXPECT_TRUE(reported.empty());
    Run(0.06);
    EXPECT_EQ(reported.size(), 1u) << "reported after 0.5 s";
    EXPECT_FALSE(Called("ShowVictoryUI"));
    Run(0.5);
    EXPECT_TRUE(Called("HideMapProgressionUI"));
    ASSERT_TRUE(Called("ShowVictoryUI"));
    (void)decided;
}

TEST_F(MatchDriverTest, LosingTheLastBuildingWithSoldiersOnTheRoadIsNotYetDefeat) {
    Start(LineLevel({{1, 30}, {0, 2}, {2, 50}}));
    for (auto& ai : gameplay->MutableAis()) ai->SetOnPause(true);  // the opponent stays home
    map->StartFollowers(B(0), B(1));                               // 15 human soldiers leave for the neutral building
    Run(0.3);
    B(0)->OnFollowerArrived(2, 100);  // the opponent takes the human's only building
    Run(0.3);
    EXPECT_TRUE(reported.empty()) << "own soldiers are still walking";
    // The 15 soldiers outnumber the 2 in the neutral building, so the human owns a building again
    // and play continues.
    Run(5.0);  // they capture the neutral building: the match goes on
    EXPECT_EQ(B(1)->PlayerId(), 1);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(gameplay->GameInProgress());
}

TEST_F(MatchDriverTest, DefeatWhenTheHumanHasNothingLeft) {
    Start(LineLevel({{1, 3}, {2, 50}}));
    B(0)->OnFollowerArrived(2, 10);
    Run(1.2);
    ASSERT_EQ(reported, std::vector<bool>{false});
    EXPECT_TRUE(Called("ShowDefeatUI"));
    EXPECT_EQ(sounds->PlayedNames().back(), "Defeat");
}

TEST_F(MatchDriverTest, PauseStopsTheWholeMatch) {
    Start(LineLevel({{1, 20}, {0, 0}, {2, 20}}));
    map->StartFollowers(B(0), B(1));
    Run(0.35);
    game->SetFlowState(Korvane::Managers::GameFlowState::Pause);
    Run(0.3);  // the soldiers' bodies catch up with where their walk stopped
    const std::vector<TestFollower*> walking = Soldiers();
    // Refs are kept instead of raw pointers so that a soldier destroyed during the pause tests
    // false further down and isn't read through a dangling pointer.
    std::vector<engine::Ref<TestFollower>> before(walking.begin(), walking.end());
    ASSERT_FALSE(before.empty());
    std::vector<engine::Vec3> positions;
    for (auto& f : before) positions.push_back(f->transform().position());
    const int capacity = B(2)->CurrentCapacity();
    Run(3.0);
    EXPECT_EQ(B(2)->CurrentCapacity(), capacity) << "no growth";
    EXPECT_EQ(Soldiers().size(), before.size()) << "no lines released";
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_TRUE(before[i]) << "nobody fights while paused here";
        EXPECT_LT((before[i]->transform().position() - positions[i]).Length(), 0.05f) << "soldiers stand still";
    }
    EXPECT_FALSE(Called("ShowRestartButtonUI")) << "the restart countdown stands still";
    game->SetFlowState(Korvane::Managers::GameFlowState::Update);
    Run(5.1);
    EXPECT_TRUE(Called("ShowRestartButtonUI"));
}

TEST_F(MatchDriverTest, DisabledCompletionNeverEnds) {
    auto level = LineLevel({{1, 10}, {2, 1}});
    level["disableCompletion"] = true;
    Start(level);
    B(1)->OnFollowerArrived(1, 5);
    // The same capture ends the match in ResultComesOneSecondAfterTheLastFight after about one
    // second, so three seconds is ample time for a wrong result to appear.
    Run(3.0);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(gameplay->GameInProgress());
}

TEST_F(MatchDriverTest, OpposingSoldiersKillEachOtherOneForOne) {
    settings->UnitsCountInLine = 1;
    // Half of 21 rounds down, so 10 leave and 11 stay on each side. Equal columns cancel out
    // exactly, and both castles keep their owners.
    Start(LineLevel({{1, 21}, {0, 0}, {2, 21}}));  // 10 leave from each side
    map->StartFollowers(B(0), B(2));
    map->StartFollowers(B(2), B(0));
    Run(6.0);
    EXPECT_EQ(B(0)->PlayerId(), 1);
    EXPECT_EQ(B(2)->PlayerId(), 2);
    EXPECT_TRUE(Soldiers().empty()) << "every soldier met one of the other side";
}

}  // namespace
}  // namespace match_test
