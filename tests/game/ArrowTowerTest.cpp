// The arrow tower: who it shoots at, its reload and reach per owner level, the order rule
// between towers, and the arrow's flight (following, killing, vanishing, standing still).
#include "TowerTestScene.h"
#include "game/towers/ArrowTower.h"
#include "game/towers/BalisticProjectile.h"

namespace match_test {
namespace {

using Korvane::InGame::ArrowTower;
using Korvane::InGame::BalisticProjectile;
using Korvane::InGame::EnvironmentType;
using Korvane::Managers::TowerUpgradesManager;

// These tests build a short road level with towers, put soldiers beside them or send them walking,
// and step the scene frame by frame. The two castles are buildings 0 and 1, so the listed towers
// start at index 2, and Start has to run before a tower can be looked up. A shot shows in three
// places: the soldier's mark and the tower's reload timer change in the frame of the shot, and the
// arrow object appears a moment later. Soldiers and arrows expected to disappear are held through
// engine::Ref, which turns false once its object is gone.
class ArrowTowerTest : public TowerTest {};

// A shot is expected exactly when the two owners differ. Owner 0 is nobody, and its tower shoots
// at both players.
struct TargetCase {
    int towerOwner;
    int soldierOwner;
    bool shot;
};

class ArrowTowerTargets : public ArrowTowerTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ArrowTowerTargets, ShootsSoldiersOfOtherOwnersAndKillsThemOnArrival) {
    const TargetCase c = GetParam();
    Start(RoadLevel(1, 2, {{"Turret", c.towerOwner, 1.5, 0.0}}));
    engine::Ref<TestFollower> soldier = Place(c.soldierOwner, {0, 0, 0});
    Tick();
    EXPECT_EQ(soldier->IsTargetedByProjectile, c.shot);
    EXPECT_EQ(Tower<ArrowTower>(2)->FireTimer() > 0.0f, c.shot) << "the reload starts with the shot";
    // Long enough for the arrow to appear, fly and hit, so the empty arrow list below also shows
    // that it was removed after the kill.
    Run(1.3);
    EXPECT_EQ(Gone(soldier), c.shot);
    EXPECT_TRUE(All<BalisticProjectile>().empty());
}

INSTANTIATE_TEST_SUITE_P(Owners, ArrowTowerTargets,
                         ::testing::Values(TargetCase{1, 2, true}, TargetCase{1, 1, false}, TargetCase{0, 1, true},
                                           TargetCase{0, 2, true}, TargetCase{2, 1, true}, TargetCase{2, 2, false}),
                         [](const auto& info) {
                             // Gives names such as tower1_soldier2. GoogleTest needs them unique
                             // and made of letters, digits and underscores.
                             return "tower" + std::to_string(info.param.towerOwner) + "_soldier" +
                                    std::to_string(info.param.soldierOwner);
                         });

class ArrowTowerLevels : public ArrowTowerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArrowTowerLevels, TheHumansSavedLevelGivesReachAndReload) {
    const int level = GetParam();
    // Goes into the profile before Start, so the tower finds this level when the match is set up.
    Korvane::Data::PlayerData::Instance().TurretTowerLevel = level;
    Start(RoadLevel(1, 2, {{"Turret", 1, 0.0, 20.0}}));
    auto* tower = Tower<ArrowTower>(2);
    auto* upgrades = TowerUpgradesManager::Instance();
    const float range = upgrades->GetCurrentValue3(EnvironmentType::Turret, level);
    // The second value is a rate in shots per second, so the reload is its inverse: a rate of 2
    // would mean 0.5 seconds between shots.
    const float reload = 1.0f / upgrades->GetCurrentValue2(EnvironmentType::Turret, level);
    EXPECT_FLOAT_EQ(tower->Range(), range);

    const engine::Vec3 at = tower->transform().position();
    // Stands 0.3 past the reach and stays there through the whole test, so the last check can show
    // that later shots ignore it too.
    TestFollower* outside = Place(2, at + engine::Vec3{range + 0.3f, 0, 0});
    Run(0.5);
    EXPECT_FALSE(outside->IsTargetedByProjectile) << "beyond the reach";

    // An idle tower shoots in the very frame a soldier comes within reach.
    engine::Ref<TestFollower> first = Place(2, at + engine::Vec3{range - 0.2f, 0, 0});
    engine::Ref<TestFollower> second = Place(2, at + engine::Vec3{0, 0, range - 0.2f});
    Tick();
    // Both soldiers are in reach, so unequal marks mean that exactly one of them was shot at in
    // this frame.
    ASSERT_NE(first->IsTargetedByProjectile, second->IsTargetedByProjectile) << "one shot per reload";
    const double shotAt = scene->time().time;
    // A soldier already killed by its arrow was marked too.
    auto marked = [](const engine::Ref<TestFollower>& s) { return !s || s->IsTargetedByProjectile; };
    ASSERT_TRUE(TickUntil([&] { return marked(first) && marked(second); }));
    // Shots fall on whole frames, so the second may come up to one frame after the reload has run
    // out. The extra 1e-3 absorbs rounding.
    EXPECT_NEAR(scene->time().time - shotAt, reload, dt + 1e-3);
    EXPECT_FALSE(outside->IsTargetedByProjectile);
}

INSTANTIATE_TEST_SUITE_P(SavedTurretLevel, ArrowTowerLevels, ::testing::Values(1, 5, 10));

TEST_F(ArrowTowerTest, NobodysTowerBuildsOnTheHumansLevelAnOpponentsOnItsOwn) {
    Korvane::Data::PlayerData::Instance().TurretTowerLevel = 10;
    Start(RoadLevel(1, 2, {{"Turret", 0, 1.5, 0.0}, {"Turret", 2, -1.5, 0.0}}));
    // The towers already exist at this point, so tower 3 takes up level 3 through the owner change
    // on the next line, even though its owner stays 2.
    OpponentLevels({2}, 3);
    B(3)->ChangePlayersId(2);  // the opponent's level is read at every change of owner
    auto* upgrades = TowerUpgradesManager::Instance();
    EXPECT_FLOAT_EQ(Tower<ArrowTower>(2)->Range(), upgrades->GetCurrentValue3(EnvironmentType::Turret, 10));
    EXPECT_FLOAT_EQ(Tower<ArrowTower>(3)->Range(), upgrades->GetCurrentValue3(EnvironmentType::Turret, 3));

    // Player 1 is an enemy to both towers. Two soldiers are needed because the first tower marks
    // one, which the second tower then leaves alone.
    Place(1, {0, 0, 0.3f});
    Place(1, {0, 0, -0.3f});
    Tick();
    // Read in the frame of the shot, when the timer still holds the full reload and no time has
    // been taken off it.
    EXPECT_FLOAT_EQ(Tower<ArrowTower>(2)->FireTimer(), 1.0f / upgrades->GetCurrentValue2(EnvironmentType::Turret, 10));
    EXPECT_FLOAT_EQ(Tower<ArrowTower>(3)->FireTimer(), 1.0f / upgrades->GetCurrentValue2(EnvironmentType::Turret, 3));
}

// The nearest soldier is 0.5 from the tower and the other about 2.06, so a choice by distance
// would mark the first. The order of the two Place calls decides the result.
TEST_F(ArrowTowerTest, TheLastSoldierTheQueryListsIsShotNotTheNearest) {
    Start(RoadLevel(1, 2, {{"Turret", 1, 1.5, 0.0}}));
    TestFollower* nearest = Place(2, {1.0f, 0, 0});  // listed first (made first)
    TestFollower* farther = Place(2, {-0.5f, 0, 0.5f});
    Tick();
    EXPECT_FALSE(nearest->IsTargetedByProjectile);
    EXPECT_TRUE(farther->IsTargetedByProjectile);
}

TEST_F(ArrowTowerTest, TheFirstTowerInLevelOrderMarksTheSoldierAndTheNextLooksElsewhere) {
    Start(RoadLevel(1, 2, {{"Turret", 1, 1.5, 0.0}, {"Turret", 1, -1.5, 0.0}}));
    TestFollower* soldier = Place(2, {0, 0, 0});
    Tick();
    EXPECT_TRUE(soldier->IsTargetedByProjectile);
    EXPECT_GT(Tower<ArrowTower>(2)->FireTimer(), 0.0f);
    EXPECT_EQ(Tower<ArrowTower>(3)->FireTimer(), 0.0f) << "nothing left to shoot at";
    // Leaves time for the launch that follows the mark. A second arrow at the same soldier would
    // show up in the count.
    Run(0.2);
    EXPECT_EQ(All<BalisticProjectile>().size(), 1u);

    // About 1.41 from tower 3 and 2.24 from tower 2. Tower 3 has not fired yet, so it can shoot in
    // the next frame.
    TestFollower* other = Place(2, {-0.5f, 0, 1.0f});
    Tick();
    EXPECT_TRUE(other->IsTargetedByProjectile);
    EXPECT_GT(Tower<ArrowTower>(3)->FireTimer(), 0.0f);
}

TEST_F(ArrowTowerTest, TheArrowFollowsAWalkingSoldierOnAnArcAndKillsIt) {
    Start(RoadLevel(2, 1, {{"Turret", 1, 1.5, -4.0}}));
    map->StartFollowers(B(0), B(1));
    ASSERT_TRUE(TickUntil([&] { return !Soldiers().empty() && Soldiers().front()->IsTargetedByProjectile; }));
    TestFollower* soldier = Soldiers().front();
    // A copy of where the soldier was when marked, compared at the end to show that the arrow hit
    // a target that had moved on.
    const engine::Vec3 markedAt = soldier->transform().position();
    auto* tower = Tower<ArrowTower>(2);

    ASSERT_TRUE(TickUntil([&] { return !All<BalisticProjectile>().empty(); }, 0.2));
    // The turret turned its back axis to the soldier.
    const engine::Vec3 toSoldier =
        soldier->transform().position() - tower->GetTurretTransform()->transform().position();
    // The model faces away from its target, so the negated forward axis is compared. Height is
    // dropped from both directions, and a dot product above 0.95 allows about 18 degrees of error.
    const engine::Vec3 back = -tower->GetTurretTransform()->transform().forward();
    EXPECT_GT(engine::Vec3::Dot(engine::Vec3{back.x, 0, back.z}.Normalized(),
                                engine::Vec3{toSoldier.x, 0, toSoldier.z}.Normalized()),
              0.95f);

    BalisticProjectile* arrow = All<BalisticProjectile>().front();
    engine::Ref<BalisticProjectile> alive = arrow;
    const float launchHeight = arrow->transform().position().y;
    float highest = launchHeight;
    engine::Vec3 last{};
    const int swords = SwordSounds();
    // The reference is tested before the raw arrow pointer is used, because the arrow may have
    // gone in the last tick. The time limit ends the loop if it never hits.
    while (alive && !soldier->Destroyed() && scene->time().time < 5.0) {
        // Read before the tick, so after the loop it holds the arrow's place at the start of the
        // frame in which it hit.
        last = arrow->transform().position();
        highest = std::max(highest, last.y);
        Tick();
    }
    ASSERT_TRUE(soldier->Destroyed()) << "killed on the road";
    EXPECT_FALSE(alive) << "the arrow went with its hit";
    EXPECT_EQ(SwordSounds(), swords + 1) << "finished as killed in a fight";
    EXPECT_GT(highest, launchHeight + 0.3f) << "an arc, not a straight line";
    EXPECT_GT((soldier->transform().position() - markedAt).Length(), 1.5f) << "it walked on meanwhile";
    EXPECT_LT(engine::Vec3::Distance({last.x, 0, last.z},
                                     {soldier->transform().position().x, 0, soldier->transform().position().z}),
              0.3f)
        << "the arrow kept following it";
}

TEST_F(ArrowTowerTest, AnArrowWhoseSoldierEndedFirstVanishesWithoutEffect) {
    Start(RoadLevel(1, 2, {{"Turret", 1, 1.5, 0.0}}));
    TestFollower* soldier = Place(2, {0, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return !All<BalisticProjectile>().empty(); }, 0.3));
    soldier->OnEndMoving(false);  // reached its destination
    // Counted after the soldier has ended, so a sound made by its arrival cannot be taken for a
    // hit.
    const int swords = SwordSounds();
    Tick();
    EXPECT_TRUE(All<BalisticProjectile>().empty());
    // Keeps the match running after the arrow is gone, so that a late hit would still be heard as
    // a sword sound.
    Run(1.0);
    EXPECT_EQ(SwordSounds(), swords);
}

TEST_F(ArrowTowerTest, FreezingRemovesOnlyTheArrowsFlyingAtTheHumansSoldiers) {
    // Tower 2 (human) shoots at an opponent's soldier, tower 3 (opponent) at a human's.
    Start(RoadLevel(1, 2, {{"Turret", 1, 1.5, -4.0}, {"Turret", 2, 1.5, 4.0}}));
    engine::Ref<TestFollower> enemy = Place(2, {0, 0, -4.0f});
    TestFollower* human = Place(1, {0, 0, 4.0f});
    // Both arrows must be in the air before the freeze, or the count of one afterwards would prove
    // nothing.
    ASSERT_TRUE(TickUntil([&] { return All<BalisticProjectile>().size() == 2; }, 0.3));
    gameplay->FreezeEnemies();
    // Noted before the next tick and compared 1.2 seconds later. A timer that still ran would have
    // dropped by then.
    const float opponentsReload = Tower<ArrowTower>(3)->FireTimer();
    Tick();
    ASSERT_EQ(All<BalisticProjectile>().size(), 1u);
    // The enemy is the human tower's target, so this tells which of the two arrows was kept.
    EXPECT_EQ(All<BalisticProjectile>().front()->Target(), enemy.get());
    Run(1.2);
    EXPECT_TRUE(Gone(enemy));
    EXPECT_FALSE(human->Destroyed());
    EXPECT_TRUE(human->IsTargetedByProjectile) << "stays marked for good";
    EXPECT_EQ(Tower<ArrowTower>(3)->FireTimer(), opponentsReload) << "frozen towers do not reload";
}

// With pause set the whole game flow is paused; otherwise the flow goes on and just the soldiers'
// updates are switched off.
struct HoldCase {
    const char* name;
    bool pause;
};

class ArrowTowerHeld : public ArrowTowerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ArrowTowerHeld, ArrowsStandStillWhileTheGameIsPausedOrSoldiersAreHeld) {
    Start(RoadLevel(1, 2, {{"Turret", 1, 1.5, 0.0}}));
    engine::Ref<TestFollower> soldier = Place(2, {0, 0, 0});
    ASSERT_TRUE(TickUntil([&] { return !All<BalisticProjectile>().empty(); }, 0.3));
    // Lets the arrow get under way, so the hold catches it in mid-flight and not at its launch
    // point.
    Run(0.3);
    BalisticProjectile* arrow = All<BalisticProjectile>().front();
    const engine::Vec3 at = arrow->transform().position();
    auto hold = [&](bool on) {
        if (GetParam().pause)
            game->SetFlowState(on ? Korvane::Managers::GameFlowState::Pause : Korvane::Managers::GameFlowState::Update);
        else game->UpdateFollowers = !on;
    };
    hold(true);
    // Longer than a whole flight, so an arrow that kept moving would have landed and killed the
    // soldier by now.
    Run(2.0);
    EXPECT_EQ(arrow->transform().position(), at);
    EXPECT_FALSE(Gone(soldier));
    hold(false);
    Run(1.0);
    EXPECT_TRUE(Gone(soldier));
}

INSTANTIATE_TEST_SUITE_P(Holds, ArrowTowerHeld,
                         ::testing::Values(HoldCase{"Pause", true}, HoldCase{"FollowersOff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match_test
