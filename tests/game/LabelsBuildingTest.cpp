// The labels over buildings: the count on a card in the owner's colour and with the owner's
// mark, the boost mark, the shield and gold labels, and how they come out on the screen.
#include <gtest/gtest.h>

#include <string>

#include "PlayerInputTestScene.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldLabel.h"
#include "game/battle/OwnerPalette.h"
#include "game/battle/PlayerInformation.h"
#include "game/interface/EnvironmentUI.h"
#include "game/interface/GoldMineCoinStorageUI.h"
#include "game/interface/ShieldCapacityUI.h"
#include "game/towers/GoldMine.h"
#include "game/towers/ShieldTower.h"

namespace {

using Korvane::InGame::GoldMine;
using Korvane::InGame::InGameEvents;
using Korvane::InGame::ShieldTower;
using Korvane::InGame::UI::EnvironmentUI;
using Korvane::InGame::UI::GoldMineCoinStorageUI;
using Korvane::InGame::UI::ShieldCapacityUI;

// Tests change a building or publish its event, then read the label's own values or the texts the
// renderer would draw. StartLevel has to run first, since Label and B need the level's buildings.
class LabelsTest : public input_test::PlayerInputTest {
protected:
    void StartLevel() {
        // The first number is the owner, and the position in the list is the index used by B and
        // Label: 0 belongs to player 1, 1 to player 2, 2 is the shield tower of owner 0 and 3 the
        // gold mine of player 1.
        Start(match_test::LineLevel({{1, 20}, {2, 30}, {0, 5, "ShieldTower"}, {1, 4, "GoldMine"}}));
        Tick();
    }
    EnvironmentUI* Label(int building) const { return B(building)->EnvironmentUi(); }
    // Looks the colour up in the manager's current records at each call, so it follows a palette
    // change. An id without a record gives a default colour.
    static engine::Color OwnerColor(int playerId) {
        for (const auto& info : Korvane::Managers::PlayersManager::Instance()->PlayersInformation()->PlayersInfos())
            if (info.PlayerId() == playerId) return info.EnvironmentColor();
        return {};
    }
    std::vector<engine::TextItem> DrawnTexts() const {
        // A new list for each call, so texts from an earlier draw are never counted again.
        engine::DrawList list;
        engine::WorldLabelRenderer::Draw(*scene, *camera, list);
        return list.texts();
    }
    int Drawn(const std::string& text) const {
        int n = 0;
        // Counts whole matches only: a comparison adds 1 when the text is exactly equal and 0
        // otherwise.
        for (const auto& t : DrawnTexts()) n += t.text == text;
        return n;
    }
    // For events that carry three ints. Those with a bool go straight to the hub, as their
    // argument types differ.
    void Publish(const char* event, int a, int b, int c) { engine::EventHub::Instance().Publish(event, a, b, c); }
};

TEST_F(LabelsTest, TheCountCardShowsTheOwnersColourAndFollowsCapacityAndCapture) {
    StartLevel();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("building " + std::to_string(i));
        EXPECT_EQ(Label(i)->CapacityText(), std::to_string(B(i)->CurrentCapacity()));
        EXPECT_EQ(Label(i)->PlayerColor(), OwnerColor(B(i)->PlayerId()));
        // Both sides are converted before dividing, since an integer division would give 0 for any
        // count below the maximum.
        const float fill = static_cast<float>(B(i)->CurrentCapacity()) / static_cast<float>(B(i)->MaxCapacity());
        EXPECT_FLOAT_EQ(Label(i)->CapacityFill(), std::clamp(fill, 0.0f, 1.0f));
    }

    B(0)->ChangePlayersId(2);
    EXPECT_EQ(Label(0)->PlayerColor(), OwnerColor(2));
    // Three times the maximum gives a ratio of 3: the text must show the real count while the bar
    // stops at 1.
    B(0)->ChangeCapacity(B(0)->MaxCapacity() * 3, false);
    EXPECT_EQ(Label(0)->CapacityText(), std::to_string(B(0)->MaxCapacity() * 3));
    EXPECT_FLOAT_EQ(Label(0)->CapacityFill(), 1.0f);  // over the maximum the bar is just full

    // Events naming another building leave the label alone; an unknown owner takes the
    // first player record's colour.
    Publish(InGameEvents::OnCapacityUpdated, 99, 7, 10);
    engine::EventHub::Instance().Publish(InGameEvents::OnEnvironmentPlayerIdChanged, 99, 1, true);
    EXPECT_EQ(Label(0)->PlayerColor(), OwnerColor(2));
    EXPECT_NE(Label(0)->CapacityText(), "7");
    // Only the event is published, so the building itself still belongs to player 2 and the label
    // must take its colour from the event's owner, 9.
    engine::EventHub::Instance().Publish(InGameEvents::OnEnvironmentPlayerIdChanged, 0, 9, false);
    EXPECT_EQ(Label(0)->PlayerColor(), OwnerColor(0));
}

TEST_F(LabelsTest, EveryLabelCarriesItsOwnersMarkAndColourInEitherPalette) {
    const Korvane::Data::OwnerPalette* palette = Korvane::Data::OwnerPalette::Shared();
    ASSERT_NE(palette, nullptr);
    for (const bool colourBlind : {false, true}) {
        SCOPED_TRACE(colourBlind ? "colour-blind palette" : "usual palette");
        // Set before the level starts, so its labels are created with the chosen palette already
        // in force.
        Korvane::Managers::PlayersManager::Instance()->SetColourBlindPalette(colourBlind);
        StartLevel();
        for (int i = 0; i < 4; ++i) {
            const int owner = B(i)->PlayerId();
            EXPECT_EQ(Label(i)->OwnerMark(), palette->MarkFor(owner)) << "building " << i;
            EXPECT_EQ(Label(i)->PlayerColor(), OwnerColor(owner)) << "building " << i;
        }
        // Building 1 belongs to player 2. Its colour must equal the colour-blind entry in the
        // second pass and differ from it in the first, so a switch that does nothing fails here.
        EXPECT_EQ(Label(1)->PlayerColor() == palette->ColourBlind()[2].Colour, colourBlind);
        B(2)->ChangePlayersId(1);
        EXPECT_EQ(Label(2)->OwnerMark(), palette->MarkFor(1)) << "a capture changes the mark";
        // The level is finished and two frames run before the next pass starts its own.
        gameplay->FinishMap();
        Tick(2);
    }
}

TEST_F(LabelsTest, ShieldAndGoldLabelsFollowTheirTowersEvents) {
    StartLevel();
    // The casts give null for a building of another type, so both are checked before anything is
    // read through them.
    auto* tower = dynamic_cast<ShieldTower*>(B(2));
    auto* mine = dynamic_cast<GoldMine*>(B(3));
    ASSERT_TRUE(tower && mine);
    ShieldCapacityUI* shield = B(2)->gameObject().GetComponentInChildren<ShieldCapacityUI>();
    GoldMineCoinStorageUI* gold = B(3)->gameObject().GetComponentInChildren<GoldMineCoinStorageUI>();
    ASSERT_TRUE(shield && gold);

    // The dome went up before the label knew its building; it shows it all the same.
    ASSERT_TRUE(tower->ShieldIsShown());
    EXPECT_TRUE(shield->Shown());
    EXPECT_EQ(shield->Label()->Text, std::to_string(tower->CurrentShieldCapacity()));
    EXPECT_EQ(shield->Label()->Alpha, 1.0f);
    EXPECT_EQ(gold->Label()->Text, std::to_string(mine->CurrentGold()));

    // The arguments are building, maximum and current value: 3 of 10 gives a bar of 0.3.
    Publish(InGameEvents::OnShieldCapacityChanged, 2, 10, 3);
    EXPECT_EQ(shield->Label()->Text, "3");
    EXPECT_FLOAT_EQ(shield->Label()->BarFill, 0.3f);
    Publish(InGameEvents::OnShieldCapacityChanged, 2, 10, 15);
    EXPECT_FLOAT_EQ(shield->Label()->BarFill, 1.5f);  // the shield's bar value is not clamped
    // Building 1 isn't the shield tower, so its event must leave this label shown; the same event
    // for building 2 hides it.
    engine::EventHub::Instance().Publish(InGameEvents::OnShieldVisibilityChanged, 1, false);
    EXPECT_TRUE(shield->Shown());
    engine::EventHub::Instance().Publish(InGameEvents::OnShieldVisibilityChanged, 2, false);
    EXPECT_FALSE(shield->Shown());
    EXPECT_EQ(shield->Label()->Alpha, 0.0f);

    // 150 of 200 gives 0.75. The later tick names building 2, not the mine at 3, so its 10 must
    // not appear.
    Publish(InGameEvents::OnGoldMineAnimationTick, 3, 200, 150);
    EXPECT_EQ(gold->Label()->Text, "150");
    EXPECT_FLOAT_EQ(gold->Label()->BarFill, 0.75f);
    Publish(InGameEvents::OnGoldMineAnimationTick, 2, 200, 10);
    EXPECT_EQ(gold->Label()->Text, "150");

    // A shield label on its own stays invisible until a tower reports its dome up.
    engine::GameObject* loose = scene->CreateObject("LooseShieldLabel");
    auto* fresh = loose->AddComponent<ShieldCapacityUI>();
    fresh->Initialize(7);
    EXPECT_EQ(fresh->Label()->Alpha, 0.0f);
    engine::EventHub::Instance().Publish(InGameEvents::OnShieldVisibilityChanged, 7, true);
    EXPECT_EQ(fresh->Label()->Alpha, 1.0f);
}

TEST_F(LabelsTest, LabelsAreDrawnAsBoldOutlinedCountsOverTheirBuildings) {
    StartLevel();
    const std::vector<engine::TextItem> texts = DrawnTexts();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("building " + std::to_string(i));
        const std::string count = std::to_string(B(i)->CurrentCapacity());
        // The label is found by its text, so this relies on no earlier text in the draw list being
        // the same number.
        auto it = std::find_if(texts.begin(), texts.end(), [&](const engine::TextItem& t) { return t.text == count; });
        ASSERT_NE(it, texts.end());
        EXPECT_FLOAT_EQ(it->pixelSize, EnvironmentUI::CountFontSize);  // the camera's output is the reference phone
        EXPECT_TRUE(it->bold);
        EXPECT_GT(it->outlineWidth, 0.0f);
        const engine::Vec2 foot = ScreenOf(B(i)->transform().position());
        // Works out the card's layout separately from the draw, so the drawn text can be compared
        // with the place it should have.
        const engine::WorldLabelPlacement card = engine::WorldLabelRenderer::Place(*Label(i)->CapacityLabel(), *camera);
        EXPECT_NEAR(card.Card.center().x, foot.x, 1.0f);
        // Screen y grows downwards, so a smaller value is higher up: the count must be more than
        // 80 pixels above the building's foot.
        EXPECT_LT(it->position.y, foot.y - 80.0f);  // above the building
        // The owner's mark leads the count inside the card.
        EXPECT_EQ(it->position, card.TextCenter);
        EXPECT_GT(card.Mark.width, 0.0f);
        EXPECT_GE(card.Mark.x, card.Card.x);
        // The text position is the centre of the count, so the mark must end to the left of that
        // centre.
        EXPECT_LT(card.Mark.xMax(), it->position.x);
        EXPECT_NEAR(card.Mark.center().y, card.Card.center().y, 0.5f);
    }
    EXPECT_EQ(Drawn("x2"), 0);
    gameplay->EnableMapBoost();
    // Player 1 owns buildings 0 and 3; the other two must not get the mark.
    EXPECT_EQ(Drawn("x2"), 2);  // the human's castle and mine
    EXPECT_TRUE(Label(0)->MapBoostEnabled());

    // A half-size window draws everything at half size.
    camera->SetPixelSize(540, 1170);
    for (const auto& t : DrawnTexts()) {
        if (t.text == std::to_string(B(1)->CurrentCapacity())) {
            EXPECT_FLOAT_EQ(t.pixelSize, EnvironmentUI::CountFontSize * 0.5f);
        }
    }
}

}  // namespace
