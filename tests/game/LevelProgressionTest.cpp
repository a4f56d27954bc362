// The level strip of the main menu: the five points of the current group and the caption.
#include <gtest/gtest.h>

#include "PanelTestScene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/screens/LevelProgressionUI.h"

namespace {

using Korvane::InGame::UI::LevelProgressionUI;

class LevelProgressionTest : public panel_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        auto& texts = engine::Services::Localization();
        // The texts, the language and the profile's level are set before the strip is created, so
        // its caption is right without a level event: the caption test reads "Level 13" before it
        // announces anything.
        texts.SetTable("English", {{"UI.MainMenu.LevelCaption", "Level"}});
        texts.SetTable("Russian", {{"UI.MainMenu.LevelCaption", "Уровень"}});
        texts.SetCurrentLanguage("English");
        Profile().LevelNumber = 13;
        strip = LevelProgressionUI::Create(Root());
    }
    float Size(std::size_t i) const { return strip->Point(i)->SizeDelta.x; }
    // The level counts from 1 while the points count from 0, so Announce(4) enlarges the point
    // read by Size(3).
    void Announce(int levelInGroup) {
        engine::EventHub::Instance().Publish(Korvane::InGame::InGameEvents::OnLevelChanged, levelInGroup,
                                             std::string("BossTower"));
    }

    LevelProgressionUI* strip = nullptr;
};

TEST_F(LevelProgressionTest, TheCurrentPointGrowsAndTheFifthIsTheLargest) {
    struct Case {
        int level;
        float sizes[5];
    };
    // Run in order: each case starts from the sizes the one before left.
    const Case cases[] = {
        {1, {50, 30, 30, 30, 70}},
        {3, {30, 30, 50, 30, 70}},
        {5, {30, 30, 30, 30, 100}},
        {1, {50, 30, 30, 30, 70}},  // the next group (level 6) starts again at the first point
    };
    ASSERT_EQ(strip->PointCount(), 5u);
    for (const Case& c : cases) {
        SCOPED_TRACE("level in group " + std::to_string(c.level));
        Announce(c.level);
        // Runs a little past the tween, since the exact comparisons below would fail on a size
        // still in motion.
        Run(LevelProgressionUI::PointTweenTime + 0.05);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(Size(i), c.sizes[i]) << "point " << i + 1;
            EXPECT_FLOAT_EQ(strip->Point(i)->SizeDelta.y, c.sizes[i]) << "point " << i + 1;
        }
        // This is the announced level within the group, not the profile's level, which stays 13
        // throughout.
        EXPECT_EQ(strip->LevelNumber(), c.level);
    }
}

TEST_F(LevelProgressionTest, PointsGrowOverAFifthOfASecondAndOnlyTheFirstFourTurnWhite) {
    // Taken before any announcement, while the first point still has its resting colour; it also
    // serves below as the resting colour of the second point.
    const engine::Color original = strip->PointImage(0)->color();
    const engine::Color fifth = strip->PointImage(4)->color();
    Announce(2);
    // Stops during the growth, so the second point must be strictly between its resting 30 and its
    // full 50.
    Run(0.1);
    EXPECT_GT(Size(1), 30.0f);
    EXPECT_LT(Size(1), 50.0f);
    EXPECT_EQ(strip->PointImage(1)->color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(strip->PointImage(0)->color(), original);
    Announce(5);
    // No time has run since the announcement: colours switch as soon as the event arrives, while
    // sizes need the tween.
    EXPECT_EQ(strip->PointImage(1)->color(), original);
    EXPECT_EQ(strip->PointImage(4)->color(), fifth);
}

TEST_F(LevelProgressionTest, TheCaptionFollowsTheProfileAndTheLanguage) {
    EXPECT_EQ(strip->Caption()->text(), "Level 13");
    Profile().LevelNumber = 14;
    Announce(4);
    // The number comes from the profile, not from the announced 4; the event only makes the strip
    // read it again.
    EXPECT_EQ(strip->Caption()->text(), "Level 14");
    // The language change alone rewrites the caption, with no level event and no time run.
    engine::Services::Localization().SetCurrentLanguage("Russian");
    EXPECT_EQ(strip->Caption()->text(), "Уровень 14");
}

TEST_F(LevelProgressionTest, ALevelChangeWhileHiddenIsShownWhenTheStripOpens) {
    strip->ShowUI();
    Run(0.3);
    strip->HideUI(true);
    ASSERT_FALSE(strip->IsShown());
    Announce(4);
    Run(0.3);
    // Nothing runs after this call, so the fourth point must already have its full size when the
    // strip opens.
    strip->ShowUI();
    EXPECT_TRUE(strip->IsShown());
    EXPECT_FLOAT_EQ(Size(3), 50.0f);
}

}  // namespace
