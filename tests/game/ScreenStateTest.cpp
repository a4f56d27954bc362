// What the script driver reads off the interface: the shown panels by name, and the
// buttons a finger could press: those a tap at their centre really presses, less the ones
// faded out of sight (which the toolkit still lets a blind tap press).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interface/ScreenState.h"
#include "game/interface/UIPanel.h"

namespace {

using Korvane::InGame::UI::ScreenState;

// Answers IsShown from a plain field, so a test can show or hide the panel without animation or
// input. The class name matters: ShownPanels is expected to report it as the string "MenuPanel",
// so renaming the type breaks the expectations below.
class MenuPanel : public Korvane::InGame::UIPanel {
public:
    bool Shown = true;
    bool IsShown() const override { return Shown; }
};
// Adds nothing of its own, yet must be reported as "ShopPanel" and not under its base's name.
class ShopPanel : public MenuPanel {};

// Keeps order and duplicates, so comparing the result also catches a button listed twice.
std::vector<std::string> Names(const std::vector<ScreenState::Tappable>& tappable) {
    std::vector<std::string> names;
    for (const auto& t : tappable) names.push_back(t.Name);
    return names;
}

TEST(ScreenStateTest, ShownPanelsAreThoseShownOnActiveObjectsEachNamedOnce) {
    ui_test::UiScene s;
    MenuPanel* menu = s.scene.CreateObject("Menu")->AddComponent<MenuPanel>();
    MenuPanel* secondMenu = s.scene.CreateObject("SecondMenu")->AddComponent<MenuPanel>();
    // Two shown menus of one type must give a single entry, while the shop is left out by its own
    // flag although its object is active.
    ShopPanel* shop = s.scene.CreateObject("Shop")->AddComponent<ShopPanel>();
    shop->Shown = false;
    EXPECT_EQ(ScreenState::ShownPanels(s.scene), (std::vector<std::string>{"MenuPanel"}));

    shop->Shown = true;
    // Shown stays true on both menus, so only the inactive objects can remove the name. Both have
    // to go, since one active menu would still report "MenuPanel".
    menu->gameObject().SetActive(false);
    secondMenu->gameObject().SetActive(false);
    EXPECT_EQ(ScreenState::ShownPanels(s.scene), (std::vector<std::string>{"ShopPanel"}));
}

TEST(ScreenStateTest, TappableButtonsAreTheVisibleOnesATapAtTheirCentrePresses) {
    struct Case {
        const char* what;
        std::function<void(ui_test::UiScene&, engine::Button&)> setup;
        bool tappable;
        // Defaults to the member declared before it, so a case states it only where list and
        // finger disagree: "faded out" is not listed, but a tap still clicks it.
        bool pressedByATap = tappable;
    };
    const std::vector<Case> cases = {
        {"a plain button", [](auto&, auto&) {}, true},
        {"not interactable", [](auto&, engine::Button& b) { b.Interactable = false; }, false},
        {"switched off", [](auto&, engine::Button& b) { b.SetEnabled(false); }, false},
        {"inactive", [](auto&, engine::Button& b) { b.gameObject().SetActive(false); }, false},
        {"faded out", [](auto&, engine::Button& b) { b.gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0); },
         false, true},
        {"half faded",
         [](auto&, engine::Button& b) { b.gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f); }, true},
        {"letting touches through",
         [](auto&, engine::Button& b) { b.gameObject().AddComponent<engine::CanvasGroup>()->BlocksRaycasts = false; },
         false},
        {"covered by a picture on top", [](ui_test::UiScene& s, auto&) { s.Image("Cover", nullptr, 0, 0, 1080, 2340); },
         false},
        {"a picture beside it", [](ui_test::UiScene& s, auto&) { s.Image("Beside", nullptr, 600, 100, 200, 200); },
         true},
        {"off the screen",
         [](auto&, engine::Button& b) {
             // Beyond the 1080 width passed to the query, so the button's centre lies outside the
             // screen.
             b.GetComponent<engine::RectTransform>()->AnchoredPosition = {2000, 100};
         },
         false},
        {"with nothing that stops touches",
         [](auto&, engine::Button& b) { b.GetComponent<engine::UiImage>()->RaycastTarget = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_test::UiScene s;
        // Starts at (100, 100) and measures 300 by 120, so its centre is (100 + 150, 100 + 60) =
        // (250, 160), the point tapped below.
        engine::UiImage* image = s.Image("StartButton", nullptr, 100, 100, 300, 120);
        auto* button = image->gameObject().AddComponent<engine::Button>();
        int clicks = 0;
        button->OnClick.AddListener([&clicks] { ++clicks; });
        // The change is made before the frame runs, so the query and the tap both meet the altered
        // interface.
        c.setup(s, *button);
        s.Frame();

        const auto tappable = ScreenState::TappableButtons(s.scene, {1080, 2340});
        EXPECT_EQ(Names(tappable), c.tappable ? std::vector<std::string>{"StartButton"} : std::vector<std::string>{});
        EXPECT_EQ(ScreenState::FindTappable(s.scene, {1080, 2340}, "StartButton").has_value(), c.tappable);
        // The real finger at the centre agrees.
        s.Tap(s.Screen(250, 160));
        EXPECT_EQ(clicks, c.pressedByATap ? 1 : 0);
        if (c.tappable) {
            // Centre is in the same coordinates that Tap takes, so a caller can press there
            // without converting.
            EXPECT_FLOAT_EQ(tappable.front().Centre.x, s.Screen(250, 160).x);
            EXPECT_FLOAT_EQ(tappable.front().Centre.y, s.Screen(250, 160).y);
        }
    }
}

TEST(ScreenStateTest, AButtonInsideAnotherTakesTheTapFromIt) {
    ui_test::UiScene s;
    engine::UiImage* outer = s.Image("Card", nullptr, 100, 100, 600, 600);
    outer->gameObject().AddComponent<engine::Button>();
    // Placed inside the card, it spans 200 to 400 of the card's 600 on both axes and so covers the
    // card's centre at 300. A tap there reaches this button, which is why the card is missing from
    // the list.
    engine::UiImage* inner = s.Image("BuyButton", outer->GetComponent<engine::RectTransform>(), 200, 200, 200, 200);
    inner->gameObject().AddComponent<engine::Button>();
    s.Frame();
    EXPECT_EQ(Names(ScreenState::TappableButtons(s.scene, {1080, 2340})), (std::vector<std::string>{"BuyButton"}));
}

TEST(ScreenStateTest, NoInterfaceNothingToTap) {
    // A bare scene without the interface helper: both queries must return empty lists.
    engine::Scene scene;
    EXPECT_TRUE(ScreenState::TappableButtons(scene, {1080, 2340}).empty());
    EXPECT_TRUE(ScreenState::ShownPanels(scene).empty());
}

}  // namespace
