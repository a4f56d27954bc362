// The strength bar of a match: each side's share of the soldiers, the segments it draws, its
// easing, and the human's share reported for the analytics.
#include <gtest/gtest.h>

#include "MatchTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/screens/MapProgressionSlider.h"
#include "game/screens/MapProgressionUI.h"

namespace {

using Korvane::InGame::UI::MapProgressionSlider;
using Korvane::InGame::UI::MapProgressionUI;
using match_test::Building;
using match_test::LineLevel;

struct Span {
    float left, right;
};

class MapProgressionTest : public match_test::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        canvas = engine::Canvas::Create(*scene, "Interface");
        bar = MapProgressionUI::Create(canvas->rectTransform());
    }
    MapProgressionSlider& Slider() const { return *bar->Slider(); }
    int ActiveSegments() const {
        int n = 0;
        for (std::size_t i = 0; i < Slider().SegmentCount(); ++i) n += Slider().Segment(i)->gameObject().activeSelf();
        return n;
    }
    // Counts stay where the test puts them: no growth, no opponents.
    void Freeze() {
        game->UpdateEnvironments = false;
        game->UpdateAI = false;
    }
    Span SpanOf(std::size_t i) const {
        const engine::RectTransform* s = Slider().Segment(i);
        return {s->AnchorMin.x, s->AnchorMax.x};
    }

    engine::Canvas* canvas = nullptr;
    MapProgressionUI* bar = nullptr;
};

TEST_F(MapProgressionTest, SegmentsSpanEachSidesShareOfTheSoldiers) {
    struct Case {
        std::vector<Building> buildings;
        std::vector<Span> spans;
    };
    const Case cases[] = {
        {{{1, 30}, {2, 10}}, {{0.0f, 0.75f}, {0.75f, 1.0f}}},
        // Neutral buildings take no part; players appear in id order.
        {{{2, 10}, {0, 50}, {1, 30}}, {{0.0f, 0.75f}, {0.75f, 1.0f}}},
        {{{1, 0}, {2, 0}}, {{0.0f, 0.0f}, {0.0f, 0.0f}}},
        {{{1, 20}, {3, 20}, {2, 40}}, {{0.0f, 0.25f}, {0.25f, 0.75f}, {0.75f, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.buildings.size()) + " buildings, first capacity " +
                     std::to_string(c.buildings[0].capacity));
        if (map) scene->Destroy(&map->gameObject());
        Start(LineLevel(c.buildings));
        bar->ShowUI();
        ASSERT_EQ(ActiveSegments(), static_cast<int>(c.spans.size()));
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_NEAR(SpanOf(i).left, c.spans[i].left, 1e-5f) << "segment " << i;
            EXPECT_NEAR(SpanOf(i).right, c.spans[i].right, 1e-5f) << "segment " << i;
        }
    }
}

TEST_F(MapProgressionTest, SegmentsTakeTheirPlayersBarColoursInIdOrder) {
    Start(LineLevel({{3, 10}, {1, 10}, {2, 10}}));
    bar->ShowUI();
    auto* players = Korvane::Managers::PlayersManager::Instance();
    for (int id = 1; id <= 3; ++id) {
        const auto* image = Slider().Segment(static_cast<std::size_t>(id - 1))->GetComponent<engine::UiImage>();
        EXPECT_EQ(image->color(), players->GetPlayerInfoById(id)->MapProgressionColor()) << "player " << id;
    }
}

TEST_F(MapProgressionTest, SoldiersQueuedAndOnTheRoadsStillCountForTheirSide) {
    // 40 soldiers set out towards an empty building far away: as they leave the castle,
    // wait in its queue and walk, the human's strength stays 40 until they arrive.
    Start(LineLevel({{1, 40}, {0, 0}, {2, 40}}, 8.0));
    Freeze();
    ASSERT_TRUE(map->StartFollowers(B(0), B(1)));
    bool sawQueued = false, sawWalking = false;
    for (int frame = 0; frame < 60; ++frame) {
        Tick();
        sawQueued |= map->GetPlannedFollowersByPlayerId(1) > 0;
        sawWalking |= !Soldiers().empty();
        ASSERT_EQ(MapProgressionUI::PlayerStrength(*map, 1), 40) << "frame " << frame;
    }
    EXPECT_TRUE(sawQueued && sawWalking);
}

TEST_F(MapProgressionTest, TheBarEasesToANewSplitAndLandsOnItExactly) {
    Start(LineLevel({{1, 30}, {2, 10}}));
    Freeze();
    bar->ShowUI();
    ASSERT_FLOAT_EQ(bar->CurrentValues()[0], 0.75f);
    B(1)->ChangeCapacity(30, false);  // "OnCapacityUpdated": now 30 against 30
    EXPECT_FLOAT_EQ(bar->DestinationValues()[0], 0.5f);
    Run(0.2);
    const float midway = bar->CurrentValues()[0];
    EXPECT_LT(midway, 0.75f);
    EXPECT_GT(midway, 0.5f);
    Run(0.4);
    EXPECT_FLOAT_EQ(bar->CurrentValues()[0], 0.5f);
    EXPECT_FLOAT_EQ(SpanOf(0).right, 0.5f);
}

TEST_F(MapProgressionTest, AnEliminatedPlayersSegmentDisappears) {
    Start(LineLevel({{1, 30}, {2, 10}, {3, 10}}));
    Freeze();
    bar->ShowUI();
    ASSERT_EQ(ActiveSegments(), 3);
    B(2)->ChangePlayersId(1);  // "OnEnvironmentPlayerIdChanged": player 3 has nothing left
    Run(0.6);
    EXPECT_EQ(ActiveSegments(), 2);
    EXPECT_NEAR(SpanOf(0).right, 40.0f / 50.0f, 1e-5f);
    EXPECT_NEAR(SpanOf(1).right, 1.0f, 1e-5f);
}

TEST_F(MapProgressionTest, TheHumansShareLeavesOutEveryOpponentButTheFirst) {
    Start(LineLevel({{1, 30}, {2, 10}, {3, 60}}));
    EXPECT_FLOAT_EQ(bar->GetCurrentValue(), 0.75f);
    EXPECT_EQ(bar->PlayerCount()->text(), "30");
    EXPECT_EQ(bar->EnemyCount()->text(), "10");
    EXPECT_FLOAT_EQ(ui->GetCurrentMapProgressionValue(), 0.75f);  // what the analytics read
}

TEST_F(MapProgressionTest, WithoutAMapOrSoldiersTheShareIsZero) {
    EXPECT_EQ(bar->GetCurrentValue(), 0.0f);
    bar->SetCurrentValues();  // no map: nothing to do, nothing breaks
    EXPECT_TRUE(bar->DestinationValues().empty());
    Start(LineLevel({{1, 0}, {2, 0}}));
    EXPECT_EQ(bar->GetCurrentValue(), 0.0f);
}

TEST(MapProgressionSliderTest, RedrawsOnlyWhenTheSetOfSharesChanges) {
    engine::Scene scene;
    engine::Canvas* canvas = engine::Canvas::Create(scene, "Interface");
    std::vector<engine::RectTransform*> segments;
    for (int i = 0; i < 3; ++i) segments.push_back(canvas->rectTransform()->CreateChild("S" + std::to_string(i)));
    auto* slider = canvas->gameObject().AddComponent<MapProgressionSlider>();
    slider->SetFillRects(segments);

    slider->SetValues({0.25f, 0.75f});
    EXPECT_FLOAT_EQ(segments[1]->AnchorMin.x, 0.25f);
    EXPECT_FALSE(segments[2]->gameObject().activeSelf());
    // A redraw would put this back; the same shares, even reordered, leave it alone.
    segments[0]->AnchorMax.x = 0.9f;
    slider->SetValues({0.25f, 0.75f});
    slider->SetValues({0.75f, 0.25f});
    EXPECT_FLOAT_EQ(segments[0]->AnchorMax.x, 0.9f);
    slider->SetValues({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(segments[0]->AnchorMax.x, 0.5f);
    // More shares than segments: the first ones are drawn, the right edge clamped at the end.
    slider->SetValues({0.5f, 0.4f, 0.3f, 0.2f});
    EXPECT_FLOAT_EQ(segments[2]->AnchorMin.x, 0.9f);
    EXPECT_FLOAT_EQ(segments[2]->AnchorMax.x, 1.0f);
    EXPECT_TRUE(segments[2]->gameObject().activeSelf());
}

}  // namespace
