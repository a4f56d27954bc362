// Building templates and the parts of a building that live on the scene: picking collider,
// selection marker and arrival bounce.
#include "EnvironmentTestScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/Castle.h"
#include "game/common/GameLayers.h"
#include "game/interface/EnvironmentUI.h"
#include "game/progress/TowerUpgradesSettings.h"

namespace environment_test {
namespace {

using Korvane::InGame::GameLayers;
using EnvironmentTemplate = EnvironmentScene;

// The list is written out by hand and both loops below read it, so a kind added to the enum stays
// untested until it is added here as well.
constexpr EnvironmentType kAllKinds[] = {
    EnvironmentType::Castle,      EnvironmentType::Turret,   EnvironmentType::MagicTower, EnvironmentType::CastleBoss,
    EnvironmentType::CannonTower, EnvironmentType::GoldMine, EnvironmentType::ShieldTower};

// Builds each kind from its template and inspects the result before Initialize has run. An ASSERT
// leaves the whole test, so the kinds after a failing one are not looked at; the trace names the
// kind that failed.
TEST_F(EnvironmentTemplate, EveryKindBuildsTheFullTree) {
    for (EnvironmentType type : kAllKinds) {
        SCOPED_TRACE(std::string(ToString(type)));
        engine::GameObject* root = scene.Instantiate(EnvironmentTemplates::Make(type));
        auto* b = root->GetComponent<EnvironmentBase>();
        ASSERT_NE(b, nullptr);
        EXPECT_NE(dynamic_cast<Korvane::InGame::Castle*>(b), nullptr);
        EXPECT_EQ(b->EnvironmentType(), type);
        EXPECT_EQ(root->name(), ToString(type));
        EXPECT_EQ(root->layer(), GameLayers::EnvironmentChoosing);
        EXPECT_NE(root->GetComponent<engine::BoxCollider>(), nullptr);
        // The building carries two colliders on two layers: the one on the root is for picking,
        // the one on the child "Hit" for contact. The child has no building component of its own,
        // so a contact reaches the building through its parents.
        engine::Transform* hit = root->transform().Find("Hit");
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().layer(), GameLayers::Environment);
        EXPECT_NE(hit->gameObject().GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_EQ(hit->gameObject().GetComponentInParent<EnvironmentBase>(), b);
        ASSERT_NE(b->SelectionObject(), nullptr);
        // Zero scale is the unselected state. Selecting grows the marker from here, so a template
        // with another starting size would show a marker on a building nobody chose.
        EXPECT_EQ(b->SelectionObject()->transform().localScale(), engine::Vec3::Zero());
        ASSERT_NE(b->EnvironmentUi(), nullptr);

        const auto& levels = b->LevelsInformation();
        ASSERT_EQ(static_cast<int>(levels.size()), EnvironmentTemplates::Info(type).visualLevels);
        // Indices start at 0 but levels at 1, so entry 0 must say Level 1. The match matters
        // because a visual level picks its variant by position.
        for (std::size_t i = 0; i < levels.size(); ++i) {
            ASSERT_TRUE(levels[i]);
            EXPECT_EQ(levels[i]->Level, static_cast<int>(i) + 1);
            EXPECT_TRUE(levels[i]->GroundBase);
            EXPECT_FALSE(levels[i]->MeshesForPlayerMaterialChange.empty());
            // Compares both ways: a kind with a range needs a range display in each variant, and a
            // kind without one must not have any.
            EXPECT_EQ(static_cast<bool>(levels[i]->RangeUI), EnvironmentTemplates::Info(type).hasRange);
        }
    }
}

TEST_F(EnvironmentTemplate, ShippedUpgradeTablesNeverSelectALookWithoutAVariant) {
    upgrades->SetTowerUpgradesSettings(std::make_shared<Korvane::Data::TowerUpgradesSettings>(
        Korvane::Data::TowerUpgradesSettings::LoadFile(Korvane::Data::TowerUpgradesSettings::DefaultFile())));
    for (EnvironmentType type : kAllKinds) {
        if (type == EnvironmentType::CastleBoss) continue;  // always look 1
        SCOPED_TRACE(std::string(ToString(type)));
        // Replacing the small test tables of SetUp with the shipped file means the highest level
        // comes from that file too. Each level from 1 up to it must map to a look between 1 and
        // the number of variants the template builds.
        int maxLevel = upgrades->GetMaxLevel(type);
        for (int level = 1; level <= maxLevel; ++level) {
            int look = upgrades->GetCurrentVisualLevel(type, level);
            EXPECT_GE(look, 1);
            EXPECT_LE(look, EnvironmentTemplates::Info(type).visualLevels);
        }
    }
}

// Adds nothing to its base. Being a type of its own is enough for GetComponent<Tower> to tell
// whether the registered factory made the building.
struct Tower : Korvane::InGame::EnvironmentBase {};

TEST_F(EnvironmentTemplate, KindsTakeTheBuildingClassRegisteredForThem) {
    // Registration is static and belongs to one kind. The castle shows that other kinds are
    // untouched, and the second turret that a reset brings the default class back.
    EnvironmentTemplates::SetComponentFactory(EnvironmentType::Turret,
                                              [](engine::GameObject& root) { return root.AddComponent<Tower>(); });
    engine::GameObject* turret = scene.Instantiate(EnvironmentTemplates::Make(EnvironmentType::Turret));
    engine::GameObject* castle = scene.Instantiate(EnvironmentTemplates::Make(EnvironmentType::Castle));
    // Has to stand between the two turrets. It changes only what later Make calls build: the first
    // turret keeps its Tower component, as the check after the reset shows.
    EnvironmentTemplates::ResetComponentFactories();
    engine::GameObject* plain = scene.Instantiate(EnvironmentTemplates::Make(EnvironmentType::Turret));
    EXPECT_NE(turret->GetComponent<Tower>(), nullptr);
    EXPECT_EQ(turret->GetComponent<EnvironmentBase>()->EnvironmentType(), EnvironmentType::Turret);
    EXPECT_EQ(castle->GetComponent<Tower>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Tower>(), nullptr);
}

using EnvironmentOnScene = EnvironmentScene;

TEST_F(EnvironmentOnScene, PickingFindsTheBuildingUnlessSelectionIsDisabled) {
    EnvironmentBase* b = MakeBuilding(EnvironmentType::Castle, 1, 5);
    b->transform().SetPosition({3, 0, 4});
    auto& physics = scene.System<engine::PhysicsWorld>();
    const auto mask = GameLayers::Mask(GameLayers::EnvironmentChoosing);
    // A touch ray from above the building, as the camera casts it.
    auto pick = [&]() -> EnvironmentBase* {
        // The ray starts 20 above the ground at z 0 and falls 20 while moving 4 along z, so it
        // meets the ground at (3, 0, 4), where the building stands. That path is about 20.4 long,
        // well within the 300 allowed.
        auto hits = physics.SphereCast({3, 20, 0}, 1.0f, engine::Vec3(0, -20, 4).Normalized(), 300.0f, mask);
        return hits.empty() ? nullptr : hits.front().Collider->gameObject().GetComponent<EnvironmentBase>();
    };
    EXPECT_EQ(pick(), b);
    b->EnableSelection(false);
    EXPECT_EQ(pick(), nullptr);
    b->EnableSelection(true);
    EXPECT_EQ(pick(), b);
    // Soldiers touch the contact box on the building layer, not the picking box.
    auto contacts = physics.OverlapBox({3, 0.5f, 4}, {0.2f, 0.2f, 0.2f}, GameLayers::Mask(GameLayers::Environment));
    // The picking box on the root lies on another layer, so the mask leaves it out and only the
    // "Hit" box remains. The assert also protects front() below from an empty list.
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts.front()->gameObject().GetComponentInParent<EnvironmentBase>(), b);
}

// Runs the scene in steps of 0.02 s, so 0.1 s is about five ticks. Rounding in the float sum can
// shift the count by one, which is why callers leave some margin around the moments they check.
void Advance(engine::Scene& scene, float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) scene.Tick(0.02f);
}

TEST_F(EnvironmentOnScene, SelectionMarkerGrowsAndShrinks) {
    EnvironmentBase* b = MakeBuilding(EnvironmentType::CastleBoss, 1, 5);
    engine::Transform& marker = b->SelectionObject()->transform();
    const float selected = EnvironmentTemplates::Info(EnvironmentType::CastleBoss).selectionScale;
    b->Select();
    Advance(scene, 0.1f);
    // After 0.1 s the marker must be on its way, strictly between hidden and full size. By 0.4 s
    // in total it must have landed on the template's scale.
    EXPECT_GT(marker.localScale().x, 0.0f);
    EXPECT_LT(marker.localScale().x, selected);
    Advance(scene, 0.3f);
    EXPECT_FLOAT_EQ(marker.localScale().x, selected);

    // Interrupts a running shrink with a select and an unselect in the same frame. The last call
    // has to win: a growing tween left over from the select would keep the marker from ending at
    // 0.
    b->Unselect();
    Advance(scene, 0.1f);
    b->Select();
    b->Unselect();
    Advance(scene, 0.4f);
    EXPECT_FLOAT_EQ(marker.localScale().x, 0.0f);
}

TEST_F(EnvironmentOnScene, ArrivalsBounceTheVisualBackToItsSize) {
    EnvironmentBase* b = MakeBuilding(EnvironmentType::Castle, 1, 5);
    engine::Transform& visual = b->CurrentVisual()->transform();
    b->OnFollowerArrived(1, 1);
    float peak = 0;
    // The peak is collected tick by tick because the bounce comes back to 1; a single look at the
    // end could miss it.
    for (int i = 0; i < 5; ++i) {
        scene.Tick(0.02f);
        peak = std::max(peak, visual.localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    b->OnFollowerArrived(2, 1);  // a new bounce replaces the running one
    Advance(scene, 0.3f);
    // Two overlapping bounces must still end at size 1. If the second took the half-grown scale as
    // its rest size, the building would stay too large.
    EXPECT_FLOAT_EQ(visual.localScale().x, 1.0f);

    // Destroyed mid-bounce: the tweens go with it.
    b->OnFollowerArrived(1, 1);
    // Selecting as well puts a marker tween next to the bounce, so both kinds are running when the
    // building is destroyed. The ticks afterwards would reach a dead transform if either one
    // survived.
    b->Select();
    scene.Tick(0.02f);
    scene.Destroy(&b->gameObject());
    Advance(scene, 0.3f);
    EXPECT_EQ(scene.Find("Castle"), nullptr);
}

}  // namespace
}  // namespace environment_test
