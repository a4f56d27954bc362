// The human's finger on the battlefield: what a drag selects, where the arrows point, what a
// release sends and how the arrows close.
#include <gtest/gtest.h>

#include "PlayerInputTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/interface/MeshArrow.h"

namespace {

using input_test::PlayerInputTest;
using Korvane::InGame::EnvironmentBase;
using Korvane::InGame::LoggedOrder;
using Korvane::InGame::Order;
using Korvane::InGame::OrderStep;
using Korvane::InGame::UI::MeshArrow;
using match_test::LineLevel;

// Three own castles in a row and an enemy one beyond them, 4 units apart along z.
const std::vector<match_test::Building> kThreeOwnOneEnemy = {{1, 20}, {1, 20}, {1, 20}, {2, 20}};
// A patch of ground beside the row, away from every building.
const engine::Vec3 kEmptyGround{4.5f, 0.0f, 0.0f};

class PlayerInputDragTest : public PlayerInputTest {
protected:
    // Presses on the first building and drags over the given buildings in turn.
    void DragOver(const std::vector<int>& buildings) {
        Down(ScreenOf(buildings.front()));
        for (std::size_t i = 1; i < buildings.size(); ++i) Move(ScreenOf(buildings[i]));
    }
    std::vector<MeshArrow*> Arrows() const {
        std::vector<MeshArrow*> out;
        for (const auto& e : gameplay->Input().Selection()) out.push_back(dynamic_cast<MeshArrow*>(e.Arrow.get()));
        return out;
    }
    // How an arrow was dismissed: "valid", "refused" or "open" (still following).
    static std::string Closing(const MeshArrow* arrow) {
        if (!arrow->Destroying()) return "open";
        return arrow->CurrentColor() == arrow->WrongPathColor() ? "refused" : "valid";
    }
};

TEST_F(PlayerInputDragTest, DraggingOverThreeOwnBuildingsSelectsEachOnceWithOneClickAndHapticEach) {
    Start(LineLevel(kThreeOwnOneEnemy));
    selectionCounts.clear();
    Down(ScreenOf(0));
    Frame();  // held still: stationary
    Move(ScreenOf(1));
    Move(ScreenOf(0));  // back over an already selected one
    Move(ScreenOf(2));
    Move(ScreenOf(2));

    EXPECT_EQ(Selected(), (std::vector<EnvironmentBase*>{B(0), B(1), B(2)}));
    EXPECT_EQ(Clicks(), 3);
    EXPECT_EQ(vibrations->Played, std::vector<engine::HapticType>(3, engine::HapticType::Selection));
    EXPECT_EQ(selectionCounts, (std::vector<int>{1, 2, 3}));
    const std::vector<MeshArrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(arrows[static_cast<std::size_t>(i)], nullptr);
        // Every arrow runs from its own building to the building under the finger.
        const engine::Vec3 up = engine::Vec3::Up() * 0.25f;
        EXPECT_EQ(arrows[static_cast<std::size_t>(i)]->ArrowOrigin(), B(i)->transform().position() + up);
        EXPECT_EQ(arrows[static_cast<std::size_t>(i)]->ArrowTarget(), B(2)->transform().position() + up);
    }
    EXPECT_TRUE(sendersOwners.empty());
}

struct ReleaseCase {
    const char* name;
    int releaseOn;                      // a building, or -1 for empty ground
    std::vector<int> sending;           // buildings that sent half their soldiers, the order's sources
    std::vector<std::string> closings;  // per selected building, in selection order
};

class PlayerInputReleaseTest : public PlayerInputDragTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PlayerInputReleaseTest, TheReleasePointDecidesWhoSendsAndHowEachArrowCloses) {
    const ReleaseCase& c = GetParam();
    Start(LineLevel(kThreeOwnOneEnemy));
    DragOver({0, 1, 2});
    const std::vector<MeshArrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    selectionCounts.clear();
    Up(c.releaseOn < 0 ? ScreenOf(kEmptyGround) : ScreenOf(c.releaseOn));

    EXPECT_TRUE(gameplay->Input().Selection().empty());
    EXPECT_EQ(selectionCounts, std::vector<int>{0});
    EXPECT_EQ(sendersOwners, std::vector<int>(c.sending.size(), 1));
    // A release over a building is one Send order at the input step of the frame it came in.
    std::vector<LoggedOrder> ordered;
    if (c.releaseOn >= 0)
        ordered.push_back({gameplay->MatchFrame(), OrderStep::Input, Order::Send(1, c.sending, c.releaseOn)});
    EXPECT_EQ(gameplay->OrderLog(), ordered);
    for (int i = 0; i < 4; ++i) {
        const bool sent = std::find(c.sending.begin(), c.sending.end(), i) != c.sending.end();
        EXPECT_EQ(B(i)->CurrentCapacity(), sent ? 10 : 20) << "building " << i;
    }
    std::vector<std::string> closings;
    for (const MeshArrow* a : arrows) closings.push_back(Closing(a));
    EXPECT_EQ(closings, c.closings);
    Run(0.5);
    EXPECT_TRUE(scene->FindObjectsOfType<MeshArrow>().empty()) << "every arrow removes itself";
}

INSTANTIATE_TEST_SUITE_P(Releases, PlayerInputReleaseTest,
                         ::testing::Values(ReleaseCase{"EmptyGround", -1, {}, {"refused", "refused", "refused"}},
                                           // The building under the finger sends nothing; the arrows of the others
                                           // close as their own orders went.
                                           ReleaseCase{"ASelectedBuilding", 0, {1, 2}, {"refused", "valid", "valid"}},
                                           ReleaseCase{"TheEnemy", 3, {0, 1, 2}, {"valid", "valid", "valid"}}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerInputDragTest, ATouchBeginningOverAnEnemySelectsNothingButTheArrowEndSnapsToIt) {
    Start(LineLevel({{1, 20}, {2, 20}}));
    Down(ScreenOf(1));
    EXPECT_TRUE(gameplay->Input().Selection().empty());
    EXPECT_EQ(gameplay->Input().CurrentGroundPosition(), B(1)->transform().position());
    EXPECT_EQ(Clicks(), 0);

    Move(ScreenOf(0));
    ASSERT_EQ(Selected(), std::vector<EnvironmentBase*>{B(0)});
    Move(ScreenOf(kEmptyGround));
    // Over the ground the arrow follows the finger's point on it.
    EXPECT_NEAR(gameplay->Input().CurrentGroundPosition().x, kEmptyGround.x, 1e-3f);
    EXPECT_NEAR(gameplay->Input().CurrentGroundPosition().z, kEmptyGround.z, 1e-3f);
    Move(ScreenOf(1) + engine::Vec2{12.0f, -9.0f});  // near, not exactly on, the enemy
    EXPECT_EQ(gameplay->Input().CurrentGroundPosition(), B(1)->transform().position());
    auto* arrow = dynamic_cast<MeshArrow*>(gameplay->Input().Selection().front().Arrow.get());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->ArrowTarget(), B(1)->transform().position() + engine::Vec3::Up() * 0.25f);
    EXPECT_EQ(Selected(), std::vector<EnvironmentBase*>{B(0)});
}

TEST_F(PlayerInputDragTest, ACancelledTouchDropsTheSelectionWithoutSending) {
    Start(LineLevel(kThreeOwnOneEnemy));
    DragOver({0, 1});
    const std::vector<MeshArrow*> arrows = Arrows();
    Cancel();
    EXPECT_TRUE(gameplay->Input().Selection().empty());
    EXPECT_EQ(selectionCounts.back(), 0);
    EXPECT_TRUE(sendersOwners.empty());
    for (const MeshArrow* a : arrows) EXPECT_EQ(Closing(a), "refused");
}

TEST_F(PlayerInputDragTest, ASelectedBuildingCapturedDuringTheDragDoesNotSend) {
    Start(LineLevel(kThreeOwnOneEnemy));
    DragOver({0, 1, 2});
    const std::vector<MeshArrow*> arrows = Arrows();
    B(0)->ChangePlayersId(2);
    Up(ScreenOf(3));
    EXPECT_EQ(sendersOwners, (std::vector<int>{1, 1}));
    EXPECT_EQ(B(0)->CurrentCapacity(), 20);
    EXPECT_EQ(B(1)->CurrentCapacity(), 10);
    EXPECT_EQ(B(2)->CurrentCapacity(), 10);
    EXPECT_EQ(Closing(arrows[0]), "refused");
    EXPECT_EQ(Closing(arrows[1]), "valid");
    EXPECT_EQ(Closing(arrows[2]), "valid");
}

TEST_F(PlayerInputDragTest, InTheTutorialAnOwnTargetTakesNothingButAnEnemyDoes) {
    const auto file =
        Korvane::InGame::LevelFile::FromJson(engine::JsonView(LineLevel(kThreeOwnOneEnemy), "tutorial.json"));
    map = Korvane::InGame::LevelBuilder::Build(*scene, file);
    gameplay->StartMap(map, {}, 1, false, true);
    game->UpdateAI = false;  // the tutorial's opponent stays out of the count
    DragOver({0, 1});
    Up(ScreenOf(2));
    EXPECT_TRUE(sendersOwners.empty());
    EXPECT_EQ(B(0)->CurrentCapacity(), 20);

    DragOver({0, 1});
    Up(ScreenOf(3));
    EXPECT_EQ(sendersOwners, (std::vector<int>{1, 1}));
}

TEST_F(PlayerInputDragTest, ATouchThatBeginsOnTheInterfaceNeverReachesTheBattle) {
    Start(LineLevel(kThreeOwnOneEnemy));
    // A panel over the lower half of the screen, where the first two castles stand.
    engine::UiSystem& ui = scene->System<engine::UiSystem>();
    engine::Canvas* canvas = engine::Canvas::Create(*scene, "Hud");
    engine::RectTransform* panel = engine::RectTransform::Create(*scene, "Panel", canvas->rectTransform());
    panel->Place({0, 0}, {0, 0}, {1080, 1100}, {0, 0});
    panel->gameObject().AddComponent<engine::UiImage>();
    ASSERT_TRUE(ui.IsPointerOverUi(ScreenOf(0)));
    ASSERT_FALSE(ui.IsPointerOverUi(ScreenOf(3)));

    DragOver({0, 1, 2});
    Up(ScreenOf(3));
    EXPECT_TRUE(gameplay->Input().Selection().empty());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(sendersOwners.empty());

    // A touch that begins on the battle may pass over the panel.
    DragOver({2, 1});
    EXPECT_EQ(Selected(), (std::vector<EnvironmentBase*>{B(2), B(1)}));
}

}  // namespace
