// Buildings: arrival and capture arithmetic, stats per owner, sending, boost, freeze, look.
#include "EnvironmentTestScene.h"

#include "engine/core/Log.h"
#include "game/interface/EnvironmentUI.h"

namespace environment_test {
namespace {

using EnvironmentArrival = EnvironmentScene;

TEST_F(EnvironmentArrival, ExactCountEmptiesWithoutCaptureAndOneMoreCapturesWithOne) {
    EnvironmentBase* b = MakeBuilding(EnvironmentType::Castle, 2, 10);
    for (int i = 0; i < 10; ++i) b->OnFollowerArrived(1, 1);
    EXPECT_EQ(b->PlayerId(), 2);
    EXPECT_EQ(b->CurrentCapacity(), 0);
    for (const auto& e : events) EXPECT_EQ(e.rfind("owner", 0), std::string::npos) << e;

    b->OnFollowerArrived(1, 1);
    EXPECT_EQ(b->PlayerId(), 1);
    EXPECT_EQ(b->CurrentCapacity(), 1);

    // A whole group at once: 11 against 10 leaves 1, the same as one by one.
    EnvironmentBase* c = MakeBuilding(EnvironmentType::Castle, 2, 10, 1);
    c->OnFollowerArrived(1, 11);
    EXPECT_EQ(c->PlayerId(), 1);
    EXPECT_EQ(c->CurrentCapacity(), 1);
    // Friendly soldiers add up, past the maximum too.
    c->OnFollowerArrived(1, 40);
    EXPECT_EQ(c->CurrentCapacity(), 41);
    EXPECT_TRUE(c->CapacityIsOverload());
}

TEST_F(EnvironmentArrival, CaptureRecomputesStatsAnnouncesOwnerFirstAndKeepsTheArithmeticCount) {
    FakeAI& ai = AddAi(2);
    ai.castleLevel = 3;
    ai.capacityDiff = 5;
    EnvironmentBase* b = MakeBuilding(EnvironmentType::Castle, 2, 4, 3);
    EXPECT_EQ(b->MaxCapacity(), 45);  // 5 + barracks level 3
    EXPECT_FLOAT_EQ(b->CurrentUnitsPerSecond(), 2.0f);

    // As the boost does for the human's captures: a listener refills the building.
    engine::EventHub::Instance().Subscribe(InGameEvents::OnEnvironmentPlayerIdChanged,
                                           [b](int, int owner, bool changed) {
                                               if (changed) b->SetMapBoost(owner == 1);
                                           });
    b->OnFollowerArrived(1, 7);

    EXPECT_EQ(b->PlayerId(), 1);
    EXPECT_EQ(b->CurrentCapacity(), 3);
    EXPECT_TRUE(b->MapBoostEnabled());
    EXPECT_EQ(b->MaxCapacity(), 64);  // human barracks level 2: 32, boosted twice
    EXPECT_FLOAT_EQ(b->CurrentUnitsPerSecond(), 1.5f * 1.2f);
    const std::vector<std::string> expected = {"owner 3 1 changed", "capacity 3 64/64", "capacity 3 3/64"};
    EXPECT_EQ(events, expected);
}

TEST_F(EnvironmentArrival, SendingSplitsTheGarrison) {
    struct Case {
        EnvironmentType type;
        int capacity;
        int sent;
        int kept;
    };
    const Case cases[] = {
        {EnvironmentType::Castle, 7, 3, 4},       {EnvironmentType::Castle, 1, 0, 1},
        {EnvironmentType::Turret, 30, 15, 15},    {EnvironmentType::CastleBoss, 10, 2, 5},  // half of 5 rounds to even
        {EnvironmentType::CastleBoss, 14, 4, 7},                                            // 3.5 rounds to even
        {EnvironmentType::CastleBoss, 22, 6, 11},                                           // 5.5 rounds to even
    };
    for (const Case& c : cases) {
        EnvironmentBase* b = MakeBuilding(c.type, 1, c.capacity);
        SCOPED_TRACE(std::string(ToString(c.type)) + " " + std::to_string(c.capacity));
        EXPECT_EQ(b->PopFollowers(), c.sent);
        EXPECT_EQ(b->CurrentCapacity(), c.kept);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().rfind("capacity 0 " + std::to_string(c.kept) + "/", 0), 0u) << events.back();
    }
    EnvironmentBase* b = MakeBuilding(EnvironmentType::Castle, 1, 3);
    EXPECT_EQ(b->PopFollowersForce(5), 5);
    EXPECT_EQ(b->CurrentCapacity(), -2);
}

using EnvironmentStats = EnvironmentScene;

TEST_F(EnvironmentStats, MaximumAndProductionFollowTheOwner) {
    FakeAI& strong = AddAi(2);
    strong.castleLevel = 3;
    strong.turretLevel = 2;
    strong.magicLevel = 2;
    strong.capacityDiff = 5;
    strong.baseUnitsPerSecond = 0.6f;
    strong.castleMaxCapacity = 50;
    strong.castleUnitsPerSecond = 2.5f;
    FakeAI& weak = AddAi(4);
    weak.capacityDiff = -2;
    weak.baseUnitsPerSecond = 0.05f;  // too low: towers fall back to half the barracks rate
    weak.castleMaxCapacity = 30;
    weak.castleUnitsPerSecond = 1.8f;

    // The human's saved levels: barracks 2, shield 2, everything else 1. Tower production of
    // the human and of nobody is half the barracks rate at the human's barracks level.
    struct Case {
        EnvironmentType type;
        int owner;
        int max;
        float rate;
    };
    const Case cases[] = {
        {EnvironmentType::Castle, 1, 32, 1.5f},
        {EnvironmentType::Turret, 1, 10, 0.75f},
        {EnvironmentType::MagicTower, 1, 12, 0.75f},
        {EnvironmentType::CannonTower, 1, 11, 0.75f},
        {EnvironmentType::ShieldTower, 1, 25, 0.9f},
        {EnvironmentType::CastleBoss, 1, 32, 1.5f},
        {EnvironmentType::GoldMine, 1, 20, 0.0f},  // barracks table at level 1
        {EnvironmentType::Castle, 0, 32, 1.5f},
        {EnvironmentType::Turret, 0, 10, 0.75f},
        {EnvironmentType::CastleBoss, 0, 0, 1.0f},
        {EnvironmentType::Castle, 2, 45, 2.0f},
        {EnvironmentType::Turret, 2, 20, 0.6f},
        {EnvironmentType::MagicTower, 2, 21, 0.6f},
        {EnvironmentType::CannonTower, 2, 16, 0.6f},
        {EnvironmentType::ShieldTower, 2, 20, 0.7f},
        {EnvironmentType::CastleBoss, 2, 55, 2.5f},
        {EnvironmentType::GoldMine, 2, 25, 0.0f},
        {EnvironmentType::Castle, 4, 18, 1.0f},
        {EnvironmentType::Turret, 4, 8, 0.5f},
        {EnvironmentType::CastleBoss, 4, 28, 1.8f},
        // An opponent id without an opponent (dropped from the match): neutral numbers and
        // the settings' non-barracks rate.
        {EnvironmentType::Castle, 3, 20, 1.0f},
        {EnvironmentType::Turret, 3, 10, 0.1f},
        {EnvironmentType::CastleBoss, 3, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " owned by " + std::to_string(c.owner));
        EnvironmentBase* b = MakeBuilding(c.type, 1, 5);
        b->ChangePlayersId(c.owner);
        EXPECT_EQ(b->MaxCapacity(), c.max);
        EXPECT_FLOAT_EQ(b->CurrentUnitsPerSecond(), c.rate);
        EXPECT_EQ(b->CurrentCapacity(), 5);  // an owner change leaves the count alone
    }
}

TEST_F(EnvironmentStats, NeutralBuildingsUseTheHumansLevelsButTheFirstLook) {
    profile->BarracksTowerLevel = 3;
    EnvironmentBase* neutral = MakeBuilding(EnvironmentType::Castle, 0, 5, 0);
    EnvironmentBase* human = MakeBuilding(EnvironmentType::Castle, 1, 5, 1);
    EXPECT_EQ(neutral->MaxCapacity(), 40);
    EXPECT_EQ(human->MaxCapacity(), 40);
    EXPECT_EQ(neutral->GetVisualLevel(), 1);
    EXPECT_EQ(human->GetVisualLevel(), 2);
    EXPECT_EQ(neutral->CurrentVisual()->name(), "Level1");
    EXPECT_EQ(human->CurrentVisual()->name(), "Level2");
    EXPECT_FALSE(human->LevelsInformation()[0]->gameObject().activeSelf());
    // Every variant wears the owner's material of the current look.
    for (std::size_t v = 0; v < 3; ++v) {
        EXPECT_EQ(MaterialOf(*neutral, v), "0.BarracksMaterials.1");
        EXPECT_EQ(MaterialOf(*human, v), "1.BarracksMaterials.2");
    }
}

using EnvironmentLook = EnvironmentScene;

TEST_F(EnvironmentLook, MaterialsComeFromTheOwnersListForTheKindWithFallbacks) {
    EnvironmentBase* turret = MakeBuilding(EnvironmentType::Turret, 2, 5);
    EXPECT_EQ(MaterialOf(*turret, 0), "2.TurretMaterial.1");
    // An id without a look of its own is drawn as nobody.
    turret->ChangePlayersId(9);
    EXPECT_EQ(MaterialOf(*turret, 0), "0.TurretMaterial.1");
    // A kind whose list has no entry for the look takes the first barracks material.
    EnvironmentBase* shield = MakeBuilding(EnvironmentType::ShieldTower, 2, 5);
    EXPECT_EQ(MaterialOf(*shield, 0), "2.BarracksMaterials.1");
    // Door light per owner.
    auto* light = shield->gameObject().transform().Find("DoorLight")->gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(light->enabled());
    shield->ChangePlayersId(0);
    EXPECT_FALSE(light->enabled());
}

TEST_F(EnvironmentLook, InitializeAppliesSkinOwnerCountAndAnnouncesThem) {
    engine::GameObject* root = scene.Instantiate(EnvironmentTemplates::Make(EnvironmentType::Turret));
    auto* b = root->GetComponent<EnvironmentBase>();
    b->Initialize(6, 2, 12, &skin);
    EXPECT_EQ(b->EnvironmentId(), 6);
    EXPECT_EQ(b->EnvironmentUi()->EnvironmentId(), 6);
    EXPECT_FALSE(b->MapBoostEnabled());
    for (const auto& level : b->LevelsInformation()) {
        EXPECT_EQ(level->GroundBase->sharedMaterial(), skin.LevelMaterial);
        EXPECT_EQ(level->RangeUI->color, skin.RangeUIColor);
    }
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "owner 6 2 same");
    EXPECT_EQ(events[1], "capacity 6 12/10");
    EXPECT_EQ(events.back(), "capacity 6 12/10");
    // The refresh the level runtime does keeps the flag false as well.
    events.clear();
    b->ChangePlayersId(2);
    EXPECT_EQ(events, std::vector<std::string>{"owner 6 2 same"});
}

using EnvironmentBoost = EnvironmentScene;

TEST_F(EnvironmentBoost, FillsOnceAndUnboostingLeavesTheCountAboveTheMaximum) {
    EnvironmentBase* b = MakeBuilding(EnvironmentType::Castle, 1, 12);
    ASSERT_EQ(b->MaxCapacity(), 32);
    b->SetMapBoost(true);
    EXPECT_EQ(b->CurrentCapacity(), 64);
    EXPECT_TRUE(b->CapacityIsFull());
    EXPECT_TRUE(b->EnvironmentUi()->MapBoostEnabled());
    EXPECT_EQ(events.back(), "capacity 0 64/64");

    b->PopFollowers();
    b->SetMapBoost(true);
    EXPECT_EQ(b->CurrentCapacity(), 32);  // already boosted: no refill

    b->IncreaseCapacity(8);
    b->SetMapBoost(false);
    EXPECT_EQ(b->CurrentCapacity(), 40);
    EXPECT_EQ(b->MaxCapacity(), 32);
    EXPECT_TRUE(b->CapacityIsOverload());
    EXPECT_FALSE(b->EnvironmentUi()->MapBoostEnabled());
    EXPECT_EQ(events.back(), "capacity 0 40/32");
}

using EnvironmentFreeze = EnvironmentScene;

engine::Template FreezeVisual() {
    return engine::Template{"FreezeVisual", [](engine::GameObject& root) { root.SetName("FreezeVisual"); }};
}

int CountNamed(engine::Scene& scene, const std::string& name) {
    int n = 0;
    for (engine::GameObject* go : scene.Objects())
        if (go->name() == name && !go->IsDestroying()) ++n;
    return n;
}

TEST_F(EnvironmentFreeze, OpponentsShowItUntilTheHumanCapturesThem) {
    EnvironmentBase* human = MakeBuilding(EnvironmentType::Castle, 1, 5, 0);
    EnvironmentBase* enemy = MakeBuilding(EnvironmentType::Castle, 2, 5, 1);
    EnvironmentBase* neutral = MakeBuilding(EnvironmentType::Turret, 0, 5, 2);
    for (EnvironmentBase* b : {human, enemy, neutral}) {
        b->SetOnFreezeObject(FreezeVisual());
        b->SetOnFreezeEffect(engine::Template{"FreezeBurst", [](engine::GameObject& r) { r.SetName("FreezeBurst"); }});
    }
    enemy->transform().SetPosition({4, 0, 2});

    engine::EventHub::Instance().Publish(InGameEvents::OnFreezeEnemies);
    EXPECT_EQ(human->FreezeObject(), nullptr);
    ASSERT_NE(enemy->FreezeObject(), nullptr);
    EXPECT_EQ(enemy->FreezeObject()->transform().parent(), &enemy->CurrentVisual()->transform());
    EXPECT_NE(neutral->FreezeObject(), nullptr);
    EXPECT_EQ(CountNamed(scene, "FreezeBurst"), 2);
    EXPECT_EQ(scene.Find("FreezeBurst")->transform().position(), engine::Vec3(4, 0, 2));

    // Freezing again replaces the visual rather than stacking a second one.
    engine::EventHub::Instance().Publish(InGameEvents::OnFreezeEnemies);
    EXPECT_EQ(CountNamed(scene, "FreezeVisual"), 2);

    // Another opponent's capture keeps it; the human's removes it.
    neutral->OnFollowerArrived(2, 9);
    EXPECT_NE(neutral->FreezeObject(), nullptr);
    enemy->OnFollowerArrived(1, 9);
    EXPECT_EQ(enemy->PlayerId(), 1);
    EXPECT_EQ(enemy->FreezeObject(), nullptr);
    scene.Tick(0.1f);
    EXPECT_EQ(CountNamed(scene, "FreezeVisual"), 1);

    // A disabled building does not listen.
    EnvironmentBase* off = MakeBuilding(EnvironmentType::Castle, 2, 5, 3);
    off->SetOnFreezeObject(FreezeVisual());
    off->SetEnabled(false);
    engine::EventHub::Instance().Publish(InGameEvents::OnFreezeEnemies);
    EXPECT_EQ(off->FreezeObject(), nullptr);
}

TEST_F(EnvironmentLook, AMissingVariantLeavesTheBuildingUndrawnInsteadOfCrashing) {
    // Barracks look 2 at level 3, but a boss-style tree has a single variant.
    engine::GameObject* root = scene.CreateObject("Odd");
    auto* b = EnvironmentTemplates::Build(*root, EnvironmentType::CastleBoss);
    b->SetEnvironmentType(EnvironmentType::Castle);
    profile->BarracksTowerLevel = 3;
    engine::LogCapture log;
    b->Initialize(0, 1, 5, &skin);
    EXPECT_EQ(b->CurrentVisual(), nullptr);
    EXPECT_TRUE(log.ContainsText("has no visual variant for visual level 2"));
    b->OnFollowerArrived(1, 1);  // the bounce has nothing to play on
    EXPECT_EQ(b->CurrentCapacity(), 6);
}

}  // namespace
}  // namespace environment_test
