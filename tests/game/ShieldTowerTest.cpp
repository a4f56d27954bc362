// The shield tower in a running match: points absorbed one soldier each, the drop when they
// run out, the refill and rise at a change of owner, and the order of the two shield events.
#include <functional>
#include <string>
#include <vector>

#include "MatchTestScene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/towers/ShieldCollider.h"
#include "game/towers/ShieldTower.h"

namespace match_test {
namespace {

using Korvane::InGame::InGameEvents;
using Korvane::InGame::ShieldCollider;
using Korvane::InGame::ShieldTower;

class ShieldTowerTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        game->UpdateAI = false;
        settings->UnitsCountInLine = 1;
        settings->DelayBetweenUnitsLine = 0.3f;
        settings->PlayerUnitsSpeed = settings->EnemiesUnitsSpeed = 3.0f;
        // Shield points: 3 at level 1, 5 at level 2.
        auto tables = std::make_shared<Korvane::Data::TowerUpgradesSettings>(
            Korvane::Data::TowerUpgradesSettings::LoadFile(Korvane::Data::TowerUpgradesSettings::DefaultFile()));
        tables->ShieldTowerUpgrades =
            Korvane::Data::TowerUpgrades({{100, 10.0f, 0.5f, 3.0f}, {0, 12.0f, 0.5f, 5.0f}}, {0});
        Korvane::Managers::TowerUpgradesManager::Instance()->SetTowerUpgradesSettings(tables);

        auto& hub = engine::EventHub::Instance();
        hub.Subscribe(InGameEvents::OnShieldCapacityChanged, [this](int id, int max, int current) {
            Log("points " + std::to_string(id) + " " + std::to_string(current) + "/" + std::to_string(max));
        });
        hub.Subscribe(InGameEvents::OnShieldVisibilityChanged, [this](int id, bool shown) {
            Log("shield " + std::to_string(id) + (shown ? " up" : " down"));
            if (!shown) droppedAt = scene->time().time;
        });
        hub.Subscribe(InGameEvents::OnEnvironmentPlayerIdChanged, [this](int id, int owner, bool changed) {
            if (changed) Log("owner " + std::to_string(id) + " " + std::to_string(owner));
        });
    }

    // A castle and a tower; the match never ends by itself, so nothing stops the soldiers.
    static nlohmann::json Level(const std::vector<Building>& buildings) {
        nlohmann::json level = LineLevel(buildings);
        level["disableCompletion"] = true;
        return level;
    }
    void Log(std::string line) { events.push_back(std::move(line)); }
    ShieldTower* Shield(int id) const { return dynamic_cast<ShieldTower*>(B(id)); }
    static bool DomeDrawn(const ShieldTower& tower) {
        for (auto* r : tower.ShieldObject()->GetComponentsInChildren<engine::Renderer>(true))
            if (!r->enabled()) return false;
        return true;
    }
    static bool DomeCatches(const ShieldTower& tower) {
        return tower.ShieldObject()->GetComponent<engine::Collider>()->enabled();
    }
    double RunUntil(const std::function<bool()>& done, double limit = 20.0) {
        const double end = scene->time().time + limit;
        while (!done() && scene->time().time < end) Tick();
        return scene->time().time;
    }

    int CountNamed(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* go : scene->Objects())
            if (go->name() == name && !go->IsDestroying()) ++n;
        return n;
    }

    std::vector<std::string> events;
    double droppedAt = -1;
};

TEST_F(ShieldTowerTest, EachEnemySoldierCostsOnePointAndTheEmptyShieldDropsToLetTheRestThrough) {
    Start(Level({{1, 9}, {0, 10, "ShieldTower"}}));
    ShieldTower* tower = Shield(1);
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->CurrentShieldCapacity(), 3);
    ASSERT_TRUE(tower->ShieldIsShown());
    events.clear();

    // A soldier standing for five soldiers still costs one point, and makes the dome wobble.
    TestFollower* heavy =
        map->CreateFollower(TestFollower::DefaultTemplate(), tower->transform().position(), 1, 5, 0, 1, {}, 1);
    tower->ShieldObject()->GetComponent<ShieldCollider>()->OnUnitInShield(heavy);
    EXPECT_TRUE(heavy->Destroyed());
    Tick(3);
    EXPECT_NE(tower->ShieldObject()->transform().localScale(), engine::Vec3::One());

    // Four walk in: two are absorbed, the second of them drops the shield, two reach the tower.
    map->StartFollowers(B(0), B(1));
    RunUntil([&] { return Soldiers().empty() && !map->UnitsInfo()[0].TotalUnits(); });
    EXPECT_EQ(events, (std::vector<std::string>{"points 1 2/3", "points 1 1/3", "points 1 0/3", "shield 1 down"}));
    EXPECT_EQ(tower->CurrentShieldCapacity(), 0);
    EXPECT_FALSE(tower->ShieldIsShown());
    EXPECT_EQ(tower->CurrentCapacity(), 8);
    EXPECT_EQ(tower->PlayerId(), 0);
    EXPECT_FALSE(DomeCatches(*tower));
}

// Soldiers look for contacts only every 0.2 s; at any walking speed the game uses, each
// one still meets the dome before its box can reach the building.
class ShieldTowerSpeeds : public ShieldTowerTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShieldTowerSpeeds, TheDropStopsSoldiersAtOnceButSinksForHalfASecond) {
    settings->PlayerUnitsSpeed = GetParam();
    Start(Level({{1, 9}, {0, 10, "ShieldTower"}}));
    ShieldTower* tower = Shield(1);
    Run(0.6);  // the rise of the level start is over
    ASSERT_EQ(tower->ShieldObject()->transform().localPosition(), engine::Vec3::Zero());
    map->StartFollowers(B(0), B(1));
    RunUntil([&] { return droppedAt >= 0; });
    EXPECT_FALSE(DomeCatches(*tower)) << "the collider is off the moment the shield drops";
    EXPECT_EQ(CountNamed("ShieldBreakFx"), 1);
    Run(0.3);
    EXPECT_TRUE(DomeDrawn(*tower)) << "still sinking";
    EXPECT_NE(tower->ShieldObject()->transform().localPosition(), tower->HideOffset());
    Run(0.25);
    EXPECT_EQ(tower->ShieldObject()->transform().localPosition(), tower->HideOffset());
    EXPECT_FALSE(DomeDrawn(*tower));
    RunUntil([&] { return Soldiers().empty(); });
    EXPECT_EQ(tower->CurrentCapacity(), 9) << "three absorbed, one through";
}

INSTANTIATE_TEST_SUITE_P(WalkingSpeed, ShieldTowerSpeeds, ::testing::Values(3.0f, 4.0f));

TEST_F(ShieldTowerTest, ACaptureRaisesAFullShieldAtTheNewOwnersLevel) {
    // Nobody owns the tower: level 1 (3 points) although the human has bought level 2.
    Korvane::Data::PlayerData::Instance().ShieldTowerLevel = 2;
    Start(Level({{1, 31}, {0, 10, "ShieldTower"}}));
    ShieldTower* tower = Shield(1);
    ASSERT_EQ(tower->MaxShieldCapacity(), 3);
    events.clear();

    // Fifteen soldiers: three absorbed, ten empty the tower, the eleventh takes it.
    map->StartFollowers(B(0), B(1));
    RunUntil([&] { return tower->PlayerId() == 1; });
    ASSERT_EQ(tower->PlayerId(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"points 1 2/3", "points 1 1/3", "points 1 0/3", "shield 1 down",
                                                "owner 1 1", "points 1 5/5", "shield 1 up"}));
    EXPECT_TRUE(DomeCatches(*tower));
    EXPECT_TRUE(DomeDrawn(*tower));
    EXPECT_LE(tower->ShieldObject()->transform().localPosition().y, tower->HideOffset().y + 0.01f)
        << "rises from below";

    // The last soldier of the send walks through its own dome: no point lost, no wobble.
    bool wobbled = false;
    RunUntil([&] {
        wobbled = wobbled || tower->ShieldObject()->transform().localScale() != engine::Vec3::One();
        return Soldiers().empty() && !map->UnitsInfo()[0].TotalUnits();
    });
    EXPECT_EQ(tower->CurrentCapacity(), 2);
    EXPECT_EQ(tower->CurrentShieldCapacity(), 5);
    EXPECT_FALSE(wobbled);
    Run(0.6);
    EXPECT_EQ(tower->ShieldObject()->transform().localPosition(), engine::Vec3::Zero());
}

TEST_F(ShieldTowerTest, TheFirstPointsAreAnnouncedBeforeTheLabelKnowsTheTower) {
    const auto file = Korvane::InGame::LevelFile::FromJson(
        engine::JsonView(Level({{1, 9}, {2, 10, "ShieldTower"}}), "test-level.json"));
    map = Korvane::InGame::LevelBuilder::Build(*scene, file);
    Shield(1)->SetShieldCapacityUI([this](int id) { Log("label " + std::to_string(id)); });
    gameplay->StartMap(map, {}, 1, false, false);
    // An opponent's tower has the opponent's shield level.
    const int level = gameplay->GetEnvironmentLevelByPlayerId(2, Korvane::InGame::EnvironmentType::ShieldTower);
    const std::string full = level == 1 ? "3/3" : "5/5";
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"points 1 " + full, "shield 1 up", "label 1"}));
}

}  // namespace
}  // namespace match_test
