// The hidden switch of the whole interface: two taps change nothing, the third hides it, the
// sixth brings it back.
#include "PanelTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interface/DisableUI.h"

namespace panel_test {
namespace {

TEST_F(PanelTest, EveryThirdTapOnTheHiddenSwitchHidesOrShowsTheInterface) {
    auto* group = canvas->gameObject().AddComponent<engine::CanvasGroup>();
    auto* toggle = Korvane::InGame::UI::DisableUI::Create(Root(), group);
    const float expected[] = {1, 1, 0, 0, 0, 1};
    for (float alpha : expected) {
        toggle->OnTap();
        EXPECT_EQ(group->Alpha(), alpha);
    }
}

}  // namespace
}  // namespace panel_test
