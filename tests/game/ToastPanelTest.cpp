// The window's toast: a message through ToastUtility shows on screen for a while, then the
// next waiting one, then nothing.
#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "engine/ui/Text.h"
#include "game/device/ToastUtility.h"
#include "game/interface/GameInterface.h"
#include "game/interface/ToastPanel.h"

namespace {

class ToastPanelTest : public panel_test::PanelTest {};

TEST_F(ToastPanelTest, MessagesShowInTurnThenTheToastGoes) {
    Korvane::InGame::GameInterface gi;
    Korvane::InGame::BuildToast(*scene, gi);
    Korvane::InGame::ToastPanel* toast = scene->FindObjectOfType<Korvane::InGame::ToastPanel>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->IsShowing());
    Utility::ToastUtility::ShowToastMessage("first");
    Utility::ToastUtility::ShowToastMessage("second");
    auto* text = toast->gameObject().GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(text->text(), "first");
    Run(Korvane::InGame::ToastPanel::ShowSeconds + 0.1);
    EXPECT_EQ(text->text(), "second");
    Run(Korvane::InGame::ToastPanel::ShowSeconds + 0.1);
    EXPECT_FALSE(toast->IsShowing());
    scene.reset();
    // Gone with its window: messages wait for the next one.
    Utility::ToastUtility::ShowToastMessage("later");
}

}  // namespace
