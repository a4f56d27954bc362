// The magic tower: whom it slows and by how much, the release when a soldier leaves, dies or
// becomes friendly through a capture, overlapping towers, and the freeze.
#include "TowerTestScene.h"
#include "game/towers/MagicTower.h"

namespace match_test {
namespace {

using Korvane::InGame::EnvironmentType;
using Korvane::InGame::MagicTower;
using Korvane::Managers::TowerUpgradesManager;

class MagicTowerTest : public TowerTest {
protected:
    float Factor(int level) const {
        return TowerUpgradesManager::Instance()->GetCurrentValue2(EnvironmentType::MagicTower, level);
    }
};

struct SlowCase {
    int towerOwner;
    int soldierOwner;
    bool slowed;
};

class MagicTowerOwners : public MagicTowerTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(MagicTowerOwners, SlowsSoldiersOfOtherOwnersInsideItsRadius) {
    const SlowCase c = GetParam();
    Korvane::Data::PlayerData::Instance().MagicTowerLevel = 4;
    Start(RoadLevel(1, 2, {{"MagicTower", c.towerOwner, 1.5, 0.0}}));
    OpponentLevels({2}, 9);
    B(2)->ChangePlayersId(c.towerOwner);
    auto* tower = Tower<MagicTower>(2);
    EXPECT_FLOAT_EQ(tower->UnitsSlowFactor(), Factor(c.towerOwner >= 2 ? 9 : 4));
    TestFollower* inside = Place(c.soldierOwner, {0, 0, 0});
    TestFollower* beyond = Place(c.soldierOwner, {0, 0, 3.0f});
    Tick();
    EXPECT_EQ(inside->WithinMagicTower, c.slowed);
    EXPECT_FLOAT_EQ(inside->MagicTowerFactor, c.slowed ? tower->UnitsSlowFactor() : 1.0f);
    EXPECT_FALSE(beyond->WithinMagicTower);
}

INSTANTIATE_TEST_SUITE_P(Owners, MagicTowerOwners,
                         ::testing::Values(SlowCase{1, 2, true}, SlowCase{1, 1, false}, SlowCase{0, 1, true},
                                           SlowCase{0, 2, true}, SlowCase{2, 1, true}, SlowCase{2, 2, false}),
                         [](const auto& info) {
                             return "tower" + std::to_string(info.param.towerOwner) + "_soldier" +
                                    std::to_string(info.param.soldierOwner);
                         });

TEST_F(MagicTowerTest, AWalkingSoldierIsSlowedInsideAndGetsItsSpeedBackOnLeaving) {
    Start(RoadLevel(2, 1, {{"MagicTower", 1, 1.5, 0.0}}, 2));  // one soldier along +z past the tower
    auto* tower = Tower<MagicTower>(2);
    map->StartFollowers(B(0), B(1));
    ASSERT_TRUE(TickUntil([&] { return !Soldiers().empty(); }));
    TestFollower* soldier = Soldiers().front();
    auto stepOverFrames = [&](int frames) {
        const float z = soldier->transform().position().z;
        Tick(frames);
        return soldier->transform().position().z - z;
    };
    Run(0.5);
    const float normal = stepOverFrames(10);
    ASSERT_TRUE(TickUntil([&] { return soldier->WithinMagicTower; }));
    EXPECT_EQ(tower->CurrentEnemiesWithinTower(), std::vector<TestFollower*>{soldier});
    Run(0.4);  // the body's lag behind the walk settles
    EXPECT_NEAR(stepOverFrames(10) / normal, tower->UnitsSlowFactor(), 0.03f);
    ASSERT_TRUE(TickUntil([&] { return !soldier->WithinMagicTower; }, 5.0));
    EXPECT_GT(soldier->transform().position().z, 0.0f) << "released on the far side";
    EXPECT_TRUE(tower->CurrentEnemiesWithinTower().empty());
    Run(0.4);
    EXPECT_NEAR(stepOverFrames(10), normal, 0.02f);
}

TEST_F(MagicTowerTest, ASoldierThatDiesInsideIsDroppedFromTheTowersList) {
    Start(RoadLevel(1, 2, {{"MagicTower", 1, 1.5, 0.0}}));
    auto* tower = Tower<MagicTower>(2);
    TestFollower* dying = Place(2, {0, 0, 0});
    TestFollower* staying = Place(2, {0, 0, 0.5f});
    Tick();
    ASSERT_EQ(tower->CurrentEnemiesWithinTower().size(), 2u);
    dying->OnProjectileArrived();
    Tick();
    EXPECT_EQ(tower->CurrentEnemiesWithinTower(), std::vector<TestFollower*>{staying});
    Run(0.2);  // the dead soldier's object is gone
    EXPECT_EQ(tower->CurrentEnemiesWithinTower(), std::vector<TestFollower*>{staying});
    EXPECT_TRUE(staying->WithinMagicTower);
}

TEST_F(MagicTowerTest, ACaptureReleasesTheNewOwnersSoldiersAndCatchesTheFormerOwners) {
    Korvane::Data::PlayerData::Instance().MagicTowerLevel = 10;
    Start(RoadLevel(1, 2, {{"MagicTower", 2, 1.5, 0.0}}));
    OpponentLevels({2}, 1);
    B(2)->ChangePlayersId(2);
    TestFollower* human = Place(1, {0, 0, 0});
    TestFollower* opponent = Place(2, {0, 0, 0.5f});
    Tick();
    ASSERT_TRUE(human->WithinMagicTower);
    EXPECT_FLOAT_EQ(human->MagicTowerFactor, Factor(1));
    ASSERT_FALSE(opponent->WithinMagicTower);

    B(2)->OnFollowerArrived(1, 50);  // the human takes the tower
    ASSERT_EQ(B(2)->PlayerId(), 1);
    Tick();
    EXPECT_FALSE(human->WithinMagicTower);
    EXPECT_TRUE(opponent->WithinMagicTower);
    EXPECT_FLOAT_EQ(opponent->MagicTowerFactor, Factor(10)) << "the human's level from the capture on";
    EXPECT_EQ(Tower<MagicTower>(2)->CurrentEnemiesWithinTower(), std::vector<TestFollower*>{opponent});
}

TEST_F(MagicTowerTest, OverlappingTowersSetAndClearTheSoldierEachOnItsOwn) {
    // Tower 2 comes before tower 3 in level order; both cover x = 0, only one each covers x = +-2.
    Start(RoadLevel(1, 2, {{"MagicTower", 1, 1.5, 0.0}, {"MagicTower", 1, -1.5, 0.0}}));
    TestFollower* soldier = Place(2, {0, 0, 0});
    Tick();
    ASSERT_TRUE(soldier->WithinMagicTower);

    // Leaving the earlier tower: the later one sets the flag again in the same frame.
    soldier->transform().SetPosition({-2.0f, 0, 0});
    Tick();
    EXPECT_TRUE(soldier->WithinMagicTower);

    // Back into both, then leaving the later tower: it clears the flag after the earlier one
    // set it, so the soldier walks one frame at full speed until the earlier tower's next pass.
    soldier->transform().SetPosition({0, 0, 0});
    Tick();
    soldier->transform().SetPosition({2.0f, 0, 0});
    Tick();
    EXPECT_FALSE(soldier->WithinMagicTower);
    Tick();
    EXPECT_TRUE(soldier->WithinMagicTower);
}

TEST_F(MagicTowerTest, WhileFrozenOnlyTheHumansTowersKeepTheirBooks) {
    Start(RoadLevel(1, 2, {{"MagicTower", 2, 1.5, -4.0}, {"MagicTower", 1, 1.5, 4.0}}));
    TestFollower* human = Place(1, {0, 0, -4.0f});
    TestFollower* opponent = Place(2, {0, 0, 4.0f});
    Tick();
    ASSERT_TRUE(human->WithinMagicTower);
    ASSERT_TRUE(opponent->WithinMagicTower);
    gameplay->FreezeEnemies();
    human->transform().SetPosition({0, 0, -8.0f});
    opponent->transform().SetPosition({0, 0, 8.0f});
    Run(0.5);
    EXPECT_TRUE(human->WithinMagicTower) << "the opponent's tower is not updated, so it does not release";
    EXPECT_FALSE(opponent->WithinMagicTower) << "the human's tower goes on";
}

}  // namespace
}  // namespace match_test
