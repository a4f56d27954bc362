// The boss castle's stacked tower in a running match: the stack follows the count at its own
// speed and stops at the top, hits throw debris at most twice a second, and the colours
// follow the owner at once.
#include <cmath>
#include <string>
#include <vector>

#include "MatchTestScene.h"
#include "engine/render/ParticleEffect.h"
#include "game/interface/EnvironmentUI.h"
#include "game/towers/StackingCastle.h"

namespace match_test {
namespace {

using Korvane::InGame::StackingCastle;

class StackingCastleTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        game->UpdateAI = false;
        settings->UnitsCountInLine = 3;
        settings->DelayBetweenUnitsLine = 0.2f;
    }
    // The human's castle, then the boss castle of player 2; the match never ends by itself.
    StackingCastle* StartBoss(int humanSoldiers, int bossSoldiers) {
        nlohmann::json level = LineLevel({{1, humanSoldiers}, {2, bossSoldiers, "CastleBoss"}});
        level["disableCompletion"] = true;
        Start(level);
        auto* castle = dynamic_cast<StackingCastle*>(B(1));
        // Counts change only where a test changes them.
        if (castle) castle->EnableAutoIncreaseCapacity = false;
        return castle;
    }
    static float StackY(const StackingCastle& c) { return c.TowerStack()->transform().localPosition().y; }
    static int SegmentsShown(const StackingCastle& c) {
        int n = 0;
        for (const auto& r : c.PlanesRenderers()) n += r->enabled();
        return n;
    }
    int Debris() const {
        int n = 0;
        for (engine::GameObject* go : scene->Objects())
            if (go->name() == "CastleDebris" && !go->IsDestroying()) ++n;
        return n;
    }
};

TEST_F(StackingCastleTest, TheStackGlidesToTheCountAndStopsAtTheTop) {
    StackingCastle* castle = StartBoss(10, 0);
    ASSERT_NE(castle, nullptr);
    const int max = castle->MaxCapacity();
    ASSERT_GT(max, 0);
    Run(0.1);
    EXPECT_FLOAT_EQ(StackY(*castle), castle->MinPosition().y);
    EXPECT_EQ(SegmentsShown(*castle), 0) << "an empty castle's segments are sunk in the base";

    // One full height per second.
    castle->ChangeCapacity(max, false);
    EXPECT_FLOAT_EQ(castle->TargetCapacityRatio(), 1.0f);
    Run(0.5);
    EXPECT_NEAR(castle->CurrentCapacityRatio(), 0.5f, 0.03f);
    const int half = SegmentsShown(*castle);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, static_cast<int>(castle->PlanesRenderers().size()));
    Run(0.6);
    EXPECT_FLOAT_EQ(castle->CurrentCapacityRatio(), 1.0f) << "stops exactly at the target";
    EXPECT_FLOAT_EQ(StackY(*castle), castle->MaxPosition().y);
    EXPECT_EQ(SegmentsShown(*castle), static_cast<int>(castle->PlanesRenderers().size()));

    // Above the maximum the ratio goes on, the stack does not.
    castle->ChangeCapacity(2 * max, false);
    Run(1.2);
    EXPECT_FLOAT_EQ(castle->TargetCapacityRatio(), 2.0f);
    EXPECT_GT(castle->CurrentCapacityRatio(), 1.0f);
    EXPECT_FLOAT_EQ(StackY(*castle), castle->MaxPosition().y);

    // The label rides on top of the stack.
    const engine::Vec3 label = castle->EnvironmentUi()->transform().position();
    const engine::Vec3 top = castle->TowerStack()->transform().position();
    EXPECT_FLOAT_EQ(label.y, top.y + castle->EnvUIOffset());
    EXPECT_FLOAT_EQ(label.x, top.x);
}

TEST_F(StackingCastleTest, ALineOfHitsThrowsOneBurstOfDebrisInTheDefendersColour) {
    StackingCastle* castle = StartBoss(7, 20);
    // Three soldiers leave in one line and strike within a few frames of each other.
    map->StartFollowers(B(0), castle);
    const double end = scene->time().time + 10;
    while (castle->CurrentCapacity() > 17 && scene->time().time < end) Tick();
    ASSERT_EQ(castle->CurrentCapacity(), 17);
    EXPECT_EQ(castle->PlayerId(), 2);
    ASSERT_EQ(Debris(), 1);
    auto* fx = scene->Find("CastleDebris")->GetComponent<engine::ParticleEffect>();
    EXPECT_EQ(fx->settings.startColor, castle->MaterialsFor(2).Dark->color);
    EXPECT_FLOAT_EQ(fx->transform().position().x, castle->TowerTop()->transform().position().x);
    EXPECT_FLOAT_EQ(fx->transform().position().z, castle->TowerTop()->transform().position().z);

    // Half a second later: reinforcements throw nothing, the next hit throws again, the one
    // right after it does not.
    Run(0.5);
    const int before = Debris();
    castle->OnFollowerArrived(2, 1);
    EXPECT_EQ(Debris(), before);
    castle->OnFollowerArrived(1, 1);
    EXPECT_EQ(Debris(), before + 1);
    castle->OnFollowerArrived(1, 1);
    EXPECT_EQ(Debris(), before + 1);
    EXPECT_EQ(castle->CurrentCapacity(), 16);
}

TEST_F(StackingCastleTest, ColoursFollowTheOwnerAtOnceAndACaptureThrowsNoDebris) {
    StackingCastle* castle = StartBoss(10, 2);
    castle->OnFollowerArrived(1, 5);
    EXPECT_EQ(castle->PlayerId(), 1);
    EXPECT_EQ(castle->CurrentCapacity(), 3);
    EXPECT_EQ(Debris(), 0);

    struct Case {
        int owner;
        const char* pair;
    } cases[] = {{1, "StackBlue"}, {2, "StackRed"}, {0, "StackGrey"}, {3, "StackGrey"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("owner " + std::to_string(c.owner));
        castle->ChangePlayersId(c.owner);
        EXPECT_EQ(castle->TowerBase()->sharedMaterial()->name, std::string(c.pair) + "Light");
        const auto& segments = castle->PlanesRenderers();
        for (std::size_t i = 0; i < segments.size(); ++i)
            EXPECT_EQ(segments[i]->sharedMaterial()->name, std::string(c.pair) + (i % 2 == 0 ? "Dark" : "Light")) << i;
    }

    // Nobody's castle shows the neutral look, and without a maximum of its own it stands full.
    castle->ChangePlayersId(0);
    EXPECT_EQ(castle->GetVisualLevel(), 2);
    ASSERT_NE(castle->CurrentVisual(), nullptr);
    EXPECT_EQ(castle->CurrentVisual()->name(), "Level2");
    if (castle->MaxCapacity() <= 0) {
        EXPECT_FLOAT_EQ(castle->TargetCapacityRatio(), 1.0f);
    }
    Run(1.2);
    EXPECT_TRUE(std::isfinite(StackY(*castle)));
}

}  // namespace
}  // namespace match_test
