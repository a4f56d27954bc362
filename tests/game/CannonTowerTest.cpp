// The cannon tower: who it aims at, the reload drawn from the match constants, the lead along
// the soldier's path, the pull-back of far aim points, the blast and the freeze.
#include "TowerTestScene.h"
#include "game/progress/TowerUpgradesSettings.h"
#include "game/towers/ArrowTower.h"
#include "game/towers/CannonProjectile.h"
#include "game/towers/CannonTower.h"

namespace match_test {
namespace {

using Korvane::InGame::ArrowTower;
using Korvane::InGame::CannonProjectile;
using Korvane::InGame::CannonTower;

// These tests put cannon towers beside a short road, step the match and read the shells they fire.
// A rise of the reload timer shows the shot, and the shell, with its aim point, blast radius and
// ground marker, appears shortly after. Listed towers start at building index 2, behind the two
// castles. Upgrade tables, profile levels and match constants are set before Start, so that the
// match begins with them. Several cases rely on the order in which soldiers are placed, since the
// last suitable one is aimed at.
class CannonTowerTest : public TowerTest {
protected:
    // The human's cannon reads a table of three levels with these blast radii and a reach of 6.
    void CannonTable(const std::vector<float>& blastRadii) {
        // Starts from the default file, so the other towers keep their usual values and just the
        // cannon's part is replaced below.
        auto table = std::make_shared<Korvane::Data::TowerUpgradesSettings>(
            Korvane::Data::TowerUpgradesSettings::LoadFile(Korvane::Data::TowerUpgradesSettings::DefaultFile()));
        std::vector<Korvane::Data::UpgradeLevel> levels;
        // One level per radius: {1.0, 3.0} gives a first level with a blast of 1 and a second with
        // a blast of 3, both with a reach of 6.
        for (float r : blastRadii) levels.push_back({100, 20.0f, r, 6.0f});
        // The last level has no price. back() needs at least one level, so the list of radii must
        // not be empty.
        levels.back().Cost = 0;
        table->CannonTowerUpgrades = Korvane::Data::TowerUpgrades(levels, {0});
        Korvane::Managers::TowerUpgradesManager::Instance()->SetTowerUpgradesSettings(table);
    }
};

// Three things must hold for a shot: another owner, a distance above one unit and no arrow mark.
// The failing cases break one of them at a time.
struct TargetCase {
    const char* name;
    int towerOwner;
    int soldierOwner;
    float distance;  // from the tower
    bool markedByArrow;
    bool aimed;
};

class CannonTowerTargets : public CannonTowerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CannonTowerTargets, AimsAtUnmarkedSoldiersOfOtherOwnersBeyondOneUnit) {
    const TargetCase c = GetParam();
    Start(RoadLevel(1, 2, {{"CannonTower", c.towerOwner, 0.0, 20.0}}));
    auto* tower = Tower<CannonTower>(2);
    TestFollower* soldier = Place(c.soldierOwner, tower->transform().position() + engine::Vec3{c.distance, 0, 0});
    // Sets the mark by hand before the first tick, in place of an arrow tower that would have put
    // it there.
    soldier->IsTargetedByProjectile = c.markedByArrow;
    Tick();
    EXPECT_EQ(tower->FireTimer() > 0.0f, c.aimed);
    // The timer starts in the frame of the shot, but the shell comes a little later, so it is
    // counted after this wait.
    Run(0.1);
    EXPECT_EQ(All<CannonProjectile>().size(), c.aimed ? 1u : 0u);
    EXPECT_EQ(soldier->IsTargetedByProjectile, c.markedByArrow) << "the cannon never marks";
}

INSTANTIATE_TEST_SUITE_P(Soldiers, CannonTowerTargets,
                         ::testing::Values(TargetCase{"Enemy", 1, 2, 2.0f, false, true},
                                           TargetCase{"Own", 1, 1, 2.0f, false, false},
                                           TargetCase{"NobodysTowerAimsAtTheHuman", 0, 1, 2.0f, false, true},
                                           TargetCase{"OpponentsTowerAimsAtTheHuman", 2, 1, 2.0f, false, true},
                                           TargetCase{"WithinOneUnit", 1, 2, 0.95f, false, false},
                                           TargetCase{"JustBeyondOneUnit", 1, 2, 1.1f, false, true},
                                           TargetCase{"MarkedByAnArrowTower", 1, 2, 2.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The kinds act phase by phase, not in building-list order: a cannon listed before an arrow
// tower still sees the mark the arrow tower puts on a soldier in the same frame.
TEST_F(CannonTowerTest, AnArrowTowersMarkHoldsBackACannonListedBeforeIt) {
    Start(RoadLevel(1, 2, {{"CannonTower", 1, 0.0, 20.0}, {"Turret", 1, 3.0, 20.0}}));
    auto* cannon = Tower<CannonTower>(2);
    auto* arrows = Tower<ArrowTower>(3);
    // Midway between the two towers, 1.5 from each, so distance alone would let both of them fire.
    TestFollower* soldier = Place(2, cannon->transform().position() + engine::Vec3{1.5f, 0, 0});
    Tick();
    EXPECT_TRUE(soldier->IsTargetedByProjectile);
    EXPECT_GT(arrows->FireTimer(), 0.0f);
    EXPECT_EQ(cannon->FireTimer(), 0.0f) << "the cannon aimed at a soldier an arrow was already meant for";
}

// The soldiers are 1.2 and about 2.55 from the tower. Both are beyond the one unit it leaves out,
// so the choice rests on their order alone.
TEST_F(CannonTowerTest, TheLastSoldierTheQueryListsIsAimedAtNotTheNearest) {
    Start(RoadLevel(1, 2, {{"CannonTower", 1, 2.0, 0.0}}));
    Place(2, {0.8f, 0, 0});  // listed first (made first)
    const engine::Vec3 farther{-0.5f, 0, 0.5f};
    Place(2, farther);
    ASSERT_TRUE(TickUntil([&] { return !All<CannonProjectile>().empty(); }, 0.2));
    // A soldier placed by hand is not walking, so there is no lead and the aim point is its own
    // position.
    EXPECT_LT(engine::Vec3::Distance(All<CannonProjectile>().front()->TargetPosition(), farther), 1e-4f);
}

TEST_F(CannonTowerTest, TheReloadIsDrawnFromTheMatchConstantsAtEveryShot) {
    // Short reloads, so that at least two shots fit into the 50 frames below.
    settings->CannonTowerFireRate = {0.3f, 0.6f};
    Start(RoadLevel(1, 2, {{"CannonTower", 1, 0.0, 20.0}}));
    auto* tower = Tower<CannonTower>(2);
    // The shells take a second to land, so the tower fires at the same soldier again meanwhile.
    Place(2, tower->transform().position() + engine::Vec3{2.0f, 0, 0});
    std::vector<float> reloads;
    float previous = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Tick();
        // Between shots the timer falls or rests, so a rise means a new shot: going from 0.02 to
        // 0.45 records 0.45, the full reload just drawn.
        if (tower->FireTimer() > previous) reloads.push_back(tower->FireTimer());
        previous = tower->FireTimer();
    }
    ASSERT_GE(reloads.size(), 2u);
    for (float r : reloads) {
        EXPECT_GE(r, 0.3f);
        EXPECT_LE(r, 0.6f);
    }
    // Two separate draws from the range should differ, while a reload drawn once and kept would
    // repeat.
    EXPECT_NE(reloads[0], reloads[1]);
}

// The wider the blast, the larger the share of the aiming distance that is used as lead.
struct LeadCase {
    float blastRadius;
    float leadFactor;  // share of the aiming distance
};

class CannonTowerLead : public CannonTowerTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(CannonTowerLead, AimsAheadOfTheSoldierAlongItsRoad) {
    const LeadCase c = GetParam();
    // The tested radius is the second level, chosen by the saved level 2 on the next line. The
    // first level merely fills the place before it.
    CannonTable({1.0f, c.blastRadius});
    Korvane::Data::PlayerData::Instance().CannonTowerLevel = 2;
    Start(RoadLevel(2, 1, {{"CannonTower", 1, 2.0, 0.0}}, 2));  // one soldier
    auto* tower = Tower<CannonTower>(2);
    tower->SetAdditionDistance(2.0f);
    ASSERT_FLOAT_EQ(tower->AoeRange(), c.blastRadius);
    map->StartFollowers(B(0), B(1));  // walks along +z
    // Where the soldier stood when the tower aimed (the towers act before the soldiers move).
    engine::Vec3 soldierAtShot{};
    // The timer is checked first, so in the frame of the shot the position is left as it was after
    // the frame before, which is where the tower saw the soldier.
    ASSERT_TRUE(TickUntil([&] {
        if (tower->FireTimer() > 0.0f) return true;
        if (!Soldiers().empty()) soldierAtShot = Soldiers().front()->transform().position();
        return false;
    }));
    ASSERT_EQ(Soldiers().size(), 1u);
    ASSERT_TRUE(TickUntil([&] { return !All<CannonProjectile>().empty(); }, 0.2));
    CannonProjectile* shell = All<CannonProjectile>().front();
    // With the aiming distance of 2, a blast of 0.8 leads by 1 unit, 1.5 by 1.5 units and 3.0 by
    // the full 2. The road runs along z, so x stays the same.
    EXPECT_NEAR(shell->TargetPosition().z - soldierAtShot.z, 2.0f * c.leadFactor, 0.02f);
    EXPECT_NEAR(shell->TargetPosition().x, soldierAtShot.x, 0.02f);
    EXPECT_FLOAT_EQ(shell->ExplosionRange(), c.blastRadius);
    ASSERT_NE(shell->ExplosionMarker(), nullptr);
    // The marker's scale is the radius divided by 2.5, so a blast of 1.5 gives 0.6.
    EXPECT_NEAR(shell->ExplosionMarker()->transform().localScale().x, c.blastRadius / 2.5f, 1e-5f) << "spans the blast";
}

INSTANTIATE_TEST_SUITE_P(BlastRadius, CannonTowerLead,
                         ::testing::Values(LeadCase{0.8f, 0.5f}, LeadCase{1.5f, 0.75f}, LeadCase{3.0f, 1.0f}));

TEST_F(CannonTowerTest, AnAimPointBeyondTheReachIsPulledBackTowardsTheTower) {
    Start(RoadLevel(2, 1, {{"CannonTower", 1, 2.0, 0.0}}));
    auto* tower = Tower<CannonTower>(2);
    tower->SetAdditionDistance(20.0f);  // far past the end of the road
    map->StartFollowers(B(0), B(1));
    ASSERT_TRUE(TickUntil([&] { return !All<CannonProjectile>().empty(); }));
    const engine::Vec3 target = All<CannonProjectile>().front()->TargetPosition();
    const engine::Vec3 here = tower->transform().position();
    // The point is pulled in to the reach less the blast radius, so the edge of the blast just
    // touches the limit of the reach.
    EXPECT_NEAR(engine::Vec3::Distance(target, here), tower->Range() - tower->AoeRange(), 1e-3f);
    EXPECT_GT(target.z, here.z) << "on the line towards the point ahead";
}

TEST_F(CannonTowerTest, TheBlastKillsEveryoneInItsRadiusTheTowerOwnersOwnIncluded) {
    Start(RoadLevel(1, 2, {{"CannonTower", 1, 2.0, 0.0}}));
    auto* tower = Tower<CannonTower>(2);
    ASSERT_FLOAT_EQ(tower->AoeRange(), 1.0f);
    // The one soldier the tower can choose, so the blast is centred here: the two at 0.6 are
    // inside its radius of 1, the one at 1.4 is not.
    TestFollower* target = Place(2, {0, 0, 0});
    TestFollower* own = Place(1, {0, 0, 0.6f});
    TestFollower* marked = Place(2, {0, 0, -0.6f});
    // Without the mark this later soldier would be chosen over the target. The blast would then
    // centre on z -0.6, leaving the owner's soldier 1.2 away and unhurt.
    marked->IsTargetedByProjectile = true;
    TestFollower* outside = Place(2, {-1.4f, 0, 0});  // out of the blast, and out of the tower's reach
    ASSERT_TRUE(TickUntil([&] { return !All<CannonProjectile>().empty(); }, 0.2));
    // Held by reference, so the test can see the marker disappear after its shell is gone.
    engine::Ref<engine::GameObject> marker = All<CannonProjectile>().front()->ExplosionMarker();
    ASSERT_TRUE(marker);
    EXPECT_NEAR(marker->transform().position().y, 0.1f, 1e-4f);
    ASSERT_TRUE(TickUntil([&] { return target->Destroyed(); }, 1.5));
    EXPECT_TRUE(own->Destroyed());
    EXPECT_TRUE(marked->Destroyed()) << "marked soldiers are never aimed at, but a blast still kills them";
    EXPECT_FALSE(outside->Destroyed());
    Tick();
    EXPECT_FALSE(marker) << "the marker goes with the shell";
    EXPECT_FALSE(All<engine::ParticleEffect>().empty()) << "an explosion is playing";
}

TEST_F(CannonTowerTest, FreezingRemovesTheOpponentsShellsAndTheirMarkersOnly) {
    Start(RoadLevel(1, 2, {{"CannonTower", 1, 2.0, -4.0}, {"CannonTower", 2, 2.0, 4.0}}));
    engine::Ref<TestFollower> enemy = Place(2, {0, 0, -4.0f});
    engine::Ref<TestFollower> human = Place(1, {0, 0, 4.0f});
    ASSERT_TRUE(TickUntil([&] { return All<CannonProjectile>().size() == 2; }, 0.2));
    std::vector<engine::Ref<engine::GameObject>> markers;
    // Collected before the freeze, because a removed shell can no longer be asked for its marker.
    for (CannonProjectile* shell : All<CannonProjectile>()) markers.emplace_back(shell->ExplosionMarker());
    gameplay->FreezeEnemies();
    Tick();
    ASSERT_EQ(All<CannonProjectile>().size(), 1u);
    EXPECT_EQ(All<CannonProjectile>().front()->OwnerPlayerId(), 1);
    // References to removed markers turn false, so a count of one means that one marker went and
    // the other stayed.
    EXPECT_EQ(std::count_if(markers.begin(), markers.end(), [](const auto& m) { return bool(m); }), 1);
    // Time for the human's remaining shell to land. The other soldier survives because the shell
    // meant for it is gone and the opponent's tower is frozen.
    Run(1.2);
    EXPECT_TRUE(Gone(enemy));
    EXPECT_FALSE(Gone(human));
}

}  // namespace
}  // namespace match_test
