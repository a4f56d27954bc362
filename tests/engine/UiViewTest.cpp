// Interface views: animated show and hide finish after their durations, instant ones at
// once, reversals, and touches while a view goes away.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiView.h"

namespace {
using namespace engine;
using ui_test::UiScene;

class UiViewTest : public ::testing::Test {
protected:
    UiScene s;
    RectTransform* rect = s.Rect("Victory", nullptr, 0, 0, 600, 600);
    UiView* view = rect->gameObject().AddComponent<UiView>();
    int shown = 0, hidden = 0;

    void SetUp() override {
        rect->gameObject().AddComponent<UiImage>();
        view->OnShown.AddListener([this] { ++shown; });
        view->OnHidden.AddListener([this] { ++hidden; });
        view->ShowDuration = 0.25f;
        view->HideDuration = 0.2f;
    }
    GameObject& go() { return rect->gameObject(); }
    float Alpha() { return go().GetComponent<CanvasGroup>()->Alpha(); }
    void Run(float seconds) { s.Frame(static_cast<int>(seconds / UiScene::kDt + 0.5f)); }
};

TEST_F(UiViewTest, AnimatedShowAndHideFinishAfterTheirDurations) {
    view->Hide(false);
    ASSERT_FALSE(go().activeSelf());
    hidden = 0;

    view->Show();
    EXPECT_TRUE(go().activeSelf());  // on screen at once, fading in
    EXPECT_TRUE(view->IsShown());
    Run(0.125f);
    EXPECT_GT(Alpha(), 0.3f);
    EXPECT_LT(Alpha(), 0.7f);
    EXPECT_EQ(shown, 0);
    Run(0.15f);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(go().transform().localScale(), (Vec3{1, 1, 1}));

    view->Hide();
    EXPECT_FALSE(view->IsShown());
    EXPECT_TRUE(go().activeSelf());
    EXPECT_FALSE(s.ui.IsPointerOverUi(s.Screen(300, 300)));  // a leaving view lets touches through
    Run(0.1f);
    EXPECT_TRUE(go().activeSelf());
    EXPECT_LT(go().transform().localScale().x, 1.0f);
    Run(0.12f);
    EXPECT_FALSE(go().activeSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(go().transform().localScale(), (Vec3{1, 1, 1}));  // back to its resting scale

    view->Hide();  // already hidden: nothing more
    Run(0.3f);
    EXPECT_EQ(hidden, 1);
}

TEST_F(UiViewTest, InstantVariantsActAtOnce) {
    view->Hide(false);
    EXPECT_FALSE(go().activeSelf());
    EXPECT_EQ(hidden, 1);
    view->Show(false);
    EXPECT_TRUE(go().activeSelf());
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(s.ui.IsPointerOverUi(s.Screen(300, 300)));
    // An instant hide cuts an animated show short.
    view->Hide(false);
    view->Show();
    s.Frame();
    view->HideInstant();
    EXPECT_FALSE(go().activeSelf());
    Run(0.5f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 3);
}

TEST_F(UiViewTest, TurnsBackMidwayAndRunsWhileTheGameIsFrozen) {
    s.scene.SetTimeScale(0);  // a frozen game (the rating prompt) still animates its panels
    view->Hide(false);
    hidden = 0;
    view->Show();
    Run(0.1f);
    float midway = Alpha();
    EXPECT_GT(midway, 0.2f);
    view->Hide();
    s.Frame();
    EXPECT_LT(Alpha(), midway);
    Run(0.2f);
    EXPECT_FALSE(go().activeSelf());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    view->Show();
    Run(0.3f);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(view->IsShown());
}

}  // namespace
