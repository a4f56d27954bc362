// The tutorial overlay over a real match and camera: the finger starts on the human's building
// and runs to the target, the stage 2 finger snaps to its end when hidden mid-run, and a hint
// whose building is not on the level stays away.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerInputTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/UiKit.h"
#include "game/tutorial/TutorialUI.h"

namespace {

using Korvane::InGame::TutorialUI;

// Puts the real overlay on a canvas of its own above a match with a camera, so positions can be
// compared with where the buildings appear on screen.
class TutorialUITest : public input_test::PlayerInputTest {
protected:
    void SetUp() override {
        PlayerInputTest::SetUp();
        canvas = Korvane::InGame::UI::UiKit::CreateCanvas(*scene, "Tutorial", 5);
        overlay = TutorialUI::Create(canvas->rectTransform());
    }
    // Where the overlay puts something that points at a building.
    engine::Vec2 PointOf(int building) const {
        // Goes from world to screen to canvas units, the space AnchoredPosition is compared in.
        // The depth in screen.z plays no part.
        const engine::Vec3 screen = camera->WorldToScreenPoint(B(building)->transform().position());
        return canvas->ScreenToCanvas({screen.x, screen.y});
    }
    static float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    engine::Canvas* canvas = nullptr;
    TutorialUI* overlay = nullptr;
};

TEST_F(TutorialUITest, TheStage1FingerRunsFromTheHumansBuildingToTheTargetAndStartsOverAfterAHide) {
    Start(match_test::LineLevel({{1, 30}, {2, 4}, {2, 8}}));
    overlay->Show(map);
    bool done = false;
    overlay->ShowStage1([&] { done = true; });
    // Checked before any time passes: the finger has to be placed by the show itself, not by its
    // first update.
    EXPECT_LT(Distance(overlay->Stage1Finger()->AnchoredPosition, PointOf(0)), 1.0f);
    Run(TutorialUI::FadeIn + 0.05);
    EXPECT_TRUE(done) << "the completion runs when the fade-in ends";
    EXPECT_FLOAT_EQ(overlay->Stage1Group()->Alpha(), 1.0f);
    // The total is now FadeIn + Stage1Loop - 0.05, just short of a full loop after the fade. The
    // finger is close to the target but not on it, hence the wide tolerance of 40.
    Run(TutorialUI::Stage1Loop - 0.1);
    EXPECT_LT(Distance(overlay->Stage1Finger()->AnchoredPosition, PointOf(1)), 40.0f) << "near the end of a run";
    overlay->HideStage1();
    Run(0.3);
    EXPECT_FLOAT_EQ(overlay->Stage1Group()->Alpha(), 0.0f);
    // A null completion must be accepted here.
    overlay->ShowStage1(nullptr);
    EXPECT_LT(Distance(overlay->Stage1Finger()->AnchoredPosition, PointOf(0)), 1.0f) << "a new show starts over";
}

TEST_F(TutorialUITest, HidingStage2MidRunSnapsTheFingerToTheTarget) {
    Start(match_test::LineLevel({{1, 30}, {1, 10}, {2, 8}}));
    overlay->Show(map);
    overlay->ShowStage2(nullptr);
    Run(TutorialUI::FadeIn + 0.3);
    const engine::Vec2 midRun = overlay->Stage2Finger()->AnchoredPosition;
    // Makes sure the finger is still well short of the target; otherwise the snap checked below
    // would prove nothing.
    EXPECT_GT(Distance(midRun, PointOf(2)), 100.0f);
    overlay->HideStage2();
    // No time runs between the hide and this check, so the jump has to happen inside HideStage2.
    EXPECT_LT(Distance(overlay->Stage2Finger()->AnchoredPosition, PointOf(2)), 1.0f);
}

TEST_F(TutorialUITest, AHintWhoseBuildingIsMissingShowsNothing) {
    Start(match_test::LineLevel({{1, 30}, {2, 8}}));
    overlay->Show(map);
    bool done = false;
    overlay->ShowTurretTutorial([&] { done = true; });
    // One flag serves both hints, since neither completion may run when the building is absent.
    overlay->ShowBonusLevelTutorial([&] { done = true; });
    Run(1.0);
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(overlay->TurretGroup()->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(overlay->BonusGroup()->Alpha(), 0.0f);
}

}  // namespace
