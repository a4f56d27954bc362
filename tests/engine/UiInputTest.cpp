// Touch routing of the interface: which touches the interface keeps from the battle, when a
// button clicks, and the click sounds that mute together.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {
using namespace engine;
using ui_test::UiScene;

// What the battle's input would do: read the touch in Update and skip it when the
// interface has it.
class BattleInput : public Component {
public:
    // It has to be set before the first frame with a touch, as Update reads it then. Without a
    // touch the condition stops before using it.
    UiSystem* ui = nullptr;
    // Gets one entry per frame in which a touch was left to the battle, so its size tells how much
    // of the touch got through.
    std::vector<TouchPhase> seen;

protected:
    void Update() override {
        const Input& in = Input::Instance();
        if (in.touchCount() > 0 && !ui->ConsumesTouch()) seen.push_back(in.GetTouch().phase);
    }
};

// Declaration order matters: the scene comes first, then the panel, then the button inside it,
// because later members are built from earlier ones. The panel has a CanvasGroup but no image, so
// it can switch its children without catching touches itself.
class UiButtonTest : public ::testing::Test {
public:  // the case table's setups reach in
    UiScene s;
    RectTransform* panel = s.Rect("Panel", nullptr, 0, 0, 1080, 800);
    CanvasGroup* group = panel->gameObject().AddComponent<CanvasGroup>();
    RectTransform* rect = s.Rect("Restart", panel, 100, 100, 200, 100);
    UiImage* image = rect->gameObject().AddComponent<UiImage>();
    Button* button = rect->gameObject().AddComponent<Button>();
    BattleInput* battle = s.scene.CreateObject("Battle")->AddComponent<BattleInput>();
    int clicks = 0;

    // The listener adds to clicks in the fixture, so the counter runs on across taps until a test
    // resets it.
    void SetUp() override {
        battle->ui = &s.ui;
        button->OnClick.AddListener([this] { ++clicks; });
        // A caption over the button: it takes no touches of its own.
        RectTransform* caption = s.Rect("Caption", rect, 0, 0, 200, 100);
        caption->gameObject().AddComponent<Text>()->SetText("Restart");
    }
    // The middle of the button: it starts at 100, 100 and measures 200 by 100. The other point, at
    // y = 1500, lies outside the panel, which is 800 high.
    Vec2 OnButton() const { return s.Screen(200, 150); }
    Vec2 OffButton() const { return s.Screen(600, 1500); }
};

TEST_F(UiButtonTest, ClicksOnReleaseInsideWhileInteractable) {
    // A null setup leaves the defaults. The list of positions must not be empty, since its last
    // entry is the release: {false, true, true} means a move off, a move back on, and a release on
    // the button.
    struct Case {
        const char* name;
        std::function<void(UiButtonTest&)> setup;
        bool startOnButton;
        std::vector<bool> overButton;  // where the finger moves, then where it lifts
        int clicks;
        bool consumed;
    } cases[] = {
        {"tap", nullptr, true, {true}, 1, true},
        {"released outside", nullptr, true, {false}, 0, true},
        {"released over another element",
         [](UiButtonTest& t) { t.s.Image("Popup", nullptr, 500, 1400, 300, 300); },
         true,
         {false},
         0,
         true},
        {"out and back in", nullptr, true, {false, true, true}, 1, true},
        {"not interactable", [](UiButtonTest& t) { t.button->Interactable = false; }, true, {true}, 0, true},
        {"group not interactable", [](UiButtonTest& t) { t.group->Interactable = false; }, true, {true}, 0, true},
        {"component disabled", [](UiButtonTest& t) { t.button->SetEnabled(false); }, true, {true}, 0, true},
        {"group lets touches through",
         [](UiButtonTest& t) { t.group->BlocksRaycasts = false; },
         true,
         {true},
         0,
         false},
        {"image not a raycast target", [](UiButtonTest& t) { t.image->RaycastTarget = false; }, true, {true}, 0, false},
        {"began on the battle", nullptr, false, {true}, 0, false},
        {"covered by a later sibling",
         [](UiButtonTest& t) { t.s.Image("Popup", nullptr, 0, 0, 1080, 2340); },
         true,
         {true},
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiButtonTest& t = *this;
        clicks = 0;
        battle->seen.clear();
        // The rows share one fixture, so whatever an earlier setup switched off is switched on
        // again, and its popup is removed at once so that it can't cover the next press.
        button->Interactable = true;
        button->SetEnabled(true);
        group->Interactable = group->BlocksRaycasts = true;
        image->RaycastTarget = true;
        if (GameObject* popup = s.scene.Find("Popup")) s.scene.DestroyImmediate(popup);
        if (c.setup) c.setup(t);

        s.Down(c.startOnButton ? OnButton() : OffButton());
        // Ownership is settled by the press. A button that can't be clicked still keeps the touch
        // as long as its image is hit; the battle gets it only when nothing blocks the point where
        // it began.
        EXPECT_EQ(s.ui.ConsumesTouch(), c.consumed);
        for (std::size_t i = 0; i + 1 < c.overButton.size(); ++i) s.Move(c.overButton[i] ? OnButton() : OffButton());
        s.Up(c.overButton.back() ? OnButton() : OffButton());
        EXPECT_EQ(s.ui.ConsumesTouch(), c.consumed);  // the release belongs to the same owner
        EXPECT_EQ(clicks, c.clicks);
        // The battle saw the whole touch, or none of it.
        EXPECT_EQ(battle->seen.size(), c.consumed ? 0u : c.overButton.size() + 1);
        // One frame without a touch ends the ownership and the pressed state, so nothing carries
        // over into the next row.
        s.Frame();
        EXPECT_FALSE(s.ui.ConsumesTouch());
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST_F(UiButtonTest, APointerOverTheInterfaceIsReportedForTheGamesInput) {
    EXPECT_TRUE(s.ui.IsPointerOverUi(OnButton()));
    EXPECT_FALSE(s.ui.IsPointerOverUi(OffButton()));
    EXPECT_FALSE(s.ui.IsPointerOverUi(s.Screen(900, 700)));  // the panel draws nothing there
    EXPECT_EQ(s.ui.Raycast(OnButton()), rect);               // the caption takes no touches
    // An inactive object is no longer hit, so the same point now belongs to the game.
    rect->gameObject().SetActive(false);
    EXPECT_FALSE(s.ui.IsPointerOverUi(OnButton()));
}

TEST_F(UiButtonTest, PressingShrinksTheButtonAndLettingGoBringsItBack) {
    s.Down(OnButton());
    // Ten frames give the shrinking time to settle on PressedScale. The scale also shows in the
    // screen rectangle, which is 200 wide when the button is at rest.
    s.Frame(10);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NEAR(rect->FeedbackScale, button->PressedScale, 1e-4f);
    EXPECT_LT(rect->ScreenRect().width, 200);
    s.Up(OnButton());
    s.Frame(30);
    EXPECT_FLOAT_EQ(rect->FeedbackScale, 1.0f);
}

TEST_F(UiButtonTest, ClickSoundsGoThroughTheInterfaceSoundSwitchAndTheEffectsBus) {
    button->ClickSound = "Click";
    s.Tap(OnButton());
    EXPECT_EQ(s.audio->PlayedNames(), (std::vector<std::string>{"Click"}));

    UiSoundController* controller = s.scene.CreateObject("Sounds")->AddComponent<UiSoundController>();
    controller->Mute();  // one controller mutes every interface sound
    s.Tap(OnButton());
    EXPECT_TRUE(UiSoundController::AllMuted());
    // The controller is unmuted before the bus is muted, so the silence of the next tap can only
    // come from the bus.
    controller->Unmute();
    s.audio->SetBusMuted("Effects", true);
    s.Tap(OnButton());
    EXPECT_EQ(clicks, 3);  // the clicks themselves still happen
    EXPECT_EQ(s.audio->PlayedNames(), (std::vector<std::string>{"Click"}));
    s.audio->SetBusMuted("Effects", false);
    // Clicking from code plays the sound like a tap does and returns true, which makes the second
    // sound. With Interactable off the same call returns false.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(s.audio->PlayedNames().size(), 2u);
    button->Interactable = false;
    EXPECT_FALSE(button->Click());
}

TEST(UiSliderTest, ShowsItsValueByStretchingTheFillAndTakesTouchesOnlyWhenInteractable) {
    UiScene s;
    RectTransform* bar = s.Rect("Bar", nullptr, 100, 100, 400, 40);
    bar->gameObject().AddComponent<UiImage>();
    Slider* slider = bar->gameObject().AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create(s.scene, "Fill", bar);
    // The fill stretches over the 400 wide bar, so its width follows the value: 0.25 gives 100.
    fill->Stretch();
    fill->gameObject().AddComponent<UiImage>();
    slider->FillRect = fill;
    std::vector<float> heard;
    slider->OnValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider->SetValue(0.25f);
    EXPECT_NEAR(fill->CanvasRect().width, 100, 1e-3f);
    slider->SetValue(7.0f);  // clamped
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    slider->SetValue(1.0f);  // no change, no call
    // Three calls to SetValue are heard as two changes: 7 arrives as the clamped 1, and setting 1
    // again stays silent.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));

    s.Tap(s.Screen(200, 120));  // a display bar: the touch stops here but the value stays
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    slider->Interactable = true;
    // The value follows the finger from the press on, without waiting for the release. It is the
    // share of the bar to the left of the touch: (200 - 100) / 400 = 0.25, then (400 - 100) / 400
    // = 0.75 after the move.
    s.Down(s.Screen(200, 120));
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    s.Move(s.Screen(400, 120));
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    s.Up(s.Screen(400, 120));
}

}  // namespace
