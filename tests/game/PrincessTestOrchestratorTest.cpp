// The demonstration level's script on a small line of buildings: castle 0 of the player,
// neutral 1, the opponent's 2, neutral 3.
#include "MatchTestScene.h"
#include "game/flow/GameFlowState.h"
#include "engine/render/LineRenderer.h"
#include "game/battle/SoldierTemplates.h"
#include "game/test_scenes/GhostUnit.h"
#include "game/test_scenes/MeshArrowLineRenderer.h"
#include "game/test_scenes/Princess.h"
#include "game/test_scenes/PrincessTestOrchestrator.h"

namespace {

using namespace match_test;
using Korvane::CPITests::Princess;
using Korvane::CPITests::PrincessTestOrchestrator;
using Korvane::InGame::InGameEvents;
using Korvane::Managers::GameFlowState;

// Drives the level script with hub events and the match clock, then checks the phase it has
// reached and what the princess shows. StartScript builds the level, the princess and the
// orchestrator and announces the map start. After that the tests publish captures and shield
// changes themselves instead of fighting for them, and Run lets the script's delays pass. The
// script has to be in the phase that waits for an event, since earlier ones must be ignored. The
// arrow and the ghost soldiers are checked on the same kind of level.
class PrincessScriptTest : public MatchTest {
protected:
    // Each pair starts with the owner: 1 the player, 0 neutral, 2 the opponent. The princess and
    // the map are in place before OnMapStarted goes out, so whatever the script does on that event
    // finds both.
    void StartScript() {
        Start(LineLevel({{1, 10}, {0, 5}, {2, 30}, {0, 5}}));
        princess = Princess::CreateInScene(*scene, {3, 0, 0});
        orchestrator = scene->CreateObject("Orchestrator")->AddComponent<PrincessTestOrchestrator>();
        orchestrator->SetMap(map);
        engine::EventHub::Instance().Publish(InGameEvents::OnMapStarted);
        Tick();
    }
    void Captured(int id, bool changed = true) {
        engine::EventHub::Instance().Publish(InGameEvents::OnEnvironmentPlayerIdChanged, id, 1, changed);
    }
    void ShieldDown() { engine::EventHub::Instance().Publish(InGameEvents::OnShieldVisibilityChanged, 2, false); }
    // Counts only soldiers already on the map, skipping empty entries; planned ones have to be
    // asked for separately.
    int OpponentSoldiers() const {
        int n = 0;
        for (TestFollower* f : map->CurrentFollowers())
            if (f && f->PlayerId() == 2) ++n;
        return n;
    }

    Princess* princess = nullptr;
    PrincessTestOrchestrator* orchestrator = nullptr;
};

TEST_F(PrincessScriptTest, CapturesBeforeTheSecondPhaseDoNotCount) {
    StartScript();
    EXPECT_TRUE(princess->Rocking());
    EXPECT_TRUE(princess->RockingShown());
    Captured(1);
    Captured(3);
    Run(2.6);  // the first attack is underway
    EXPECT_FALSE(princess->RockingShown());
    EXPECT_TRUE(princess->HelpShown());
    Run(0.8);
    // The attack may still be sending its soldiers out, so those on the road and those only
    // planned are added up.
    EXPECT_GT(OpponentSoldiers() + map->GetPlannedFollowersByPlayerId(2), 0);
    EXPECT_FALSE(orchestrator->SecondPhase());
    Captured(1);
    Captured(3);
    Run(1.2);
    // The clock stands at about 4.6 s here (2.6 + 0.8 + 1.2). The four captures published before
    // that must have left no trace in the two flags.
    ASSERT_TRUE(orchestrator->SecondPhase());
    EXPECT_FALSE(orchestrator->LeftCaptured());
    EXPECT_FALSE(orchestrator->RightCaptured());

    // Only ids 1 and 3, and only real changes of owner, advance it.
    Captured(2);
    // Id 3 is the left building and id 1 the right one. If this unchanged owner counted,
    // LeftCaptured would be true below and the second phase would be over.
    Captured(3, false);
    Captured(1);
    Run(0.5);
    EXPECT_TRUE(orchestrator->SecondPhase());
    EXPECT_TRUE(orchestrator->RightCaptured());
    EXPECT_FALSE(orchestrator->LeftCaptured());
}

TEST_F(PrincessScriptTest, OnlyTheShieldAfterBothCapturesFreesThePrincess) {
    StartScript();
    Run(4.6);
    ASSERT_TRUE(orchestrator->SecondPhase());
    // A shield lost during the second phase must not be remembered, or the princess would be freed
    // as soon as the third phase starts.
    ShieldDown();  // too early
    Captured(3);
    Captured(1);
    Run(0.1);
    // Between the phases there is a pause in which neither flag is set: 0.1 s after the captures
    // the second is over, and by 2.2 s the third has begun.
    EXPECT_FALSE(orchestrator->SecondPhase());
    EXPECT_FALSE(orchestrator->ThirdPhase());
    Run(2.1);
    ASSERT_TRUE(orchestrator->ThirdPhase());
    Run(1.0);
    EXPECT_FALSE(princess->HappyShown());
    EXPECT_EQ(game->FlowState(), GameFlowState::Update);

    ShieldDown();
    Run(0.1);
    EXPECT_EQ(game->FlowState(), GameFlowState::Pause);
    EXPECT_TRUE(princess->HappyShown());
    EXPECT_FALSE(princess->HelpShown());
    EXPECT_FALSE(princess->RockingShown());
    EXPECT_EQ(OpponentSoldiers(), 0);
    // The script still has to reach its end while the flow state is Pause.
    Run(0.6);
    EXPECT_TRUE(orchestrator->Finished());

    // Leaving the level gives the match its clock back.
    scene->Destroy(&orchestrator->gameObject());
    // Destroyed objects go at the end of a frame, so one tick has to pass before the flow state is
    // read.
    Tick();
    EXPECT_EQ(game->FlowState(), GameFlowState::Update);
}

// The straight arrow the level's player input draws: two raised points, frozen once closing.
TEST_F(PrincessScriptTest, StraightArrowFollowsUntilItIsClosed) {
    StartScript();
    engine::GameObject* go = scene->Instantiate(Korvane::CPITests::MeshArrowLineRenderer::MakeTemplate());
    auto* arrow = go->GetComponent<Korvane::CPITests::MeshArrowLineRenderer>();
    auto* line = go->GetComponent<engine::LineRenderer>();
    ASSERT_TRUE(arrow && line);
    arrow->UpdateArrow({1, 0, 2}, {3, 0, 5});
    Tick();
    const float up = arrow->_verticalOffset;
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_FLOAT_EQ(line->points[0].y, up);
    EXPECT_FLOAT_EQ(line->points[1].z, 5.0f);
    EXPECT_FLOAT_EQ(go->transform().position().x, 1.0f);

    // The Ref turns false once the object is gone, where the plain pointer would dangle.
    engine::Ref<engine::GameObject> kept = go;
    arrow->DestroyArrow(true);
    // An update after closing must be ignored: the end point keeps z = 5 instead of moving to 9.
    arrow->UpdateArrow({9, 0, 9}, {9, 0, 9});
    EXPECT_FLOAT_EQ(line->points[1].z, 5.0f);
    Run(0.1);
    EXPECT_FALSE(kept);
}

TEST_F(PrincessScriptTest, GhostSoldiersHopAlongTheRoadAndStillArrive) {
    gameplay->SetUnitTemplateOverride(Korvane::InGame::SoldierTemplates::ForLook(
        Korvane::Data::HelmetLook{}, "GhostSoldier",
        [](engine::GameObject& root) -> TestFollower* { return root.AddComponent<Korvane::CPITests::GhostUnit>(); }));
    Start(LineLevel({{1, 20}, {0, 2}, {2, 30}}, 8.0));  // an opponent keeps the match going
    for (auto& ai : gameplay->MutableAis()) ai->SetOnPause(true);
    map->StartFollowers(B(0), B(1));
    int ghosts = 0, hops = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Tick();
        for (TestFollower* f : Soldiers()) {
            auto* ghost = dynamic_cast<Korvane::CPITests::GhostUnit*>(f);
            ASSERT_NE(ghost, nullptr) << "every soldier of the level is a ghost";
            // Counts sightings, not soldiers: one ghost seen in 100 frames adds 100. It proves
            // that the type check above ran at all.
            ++ghosts;
            hops = std::max(hops, ghost->Hops());
        }
    }
    EXPECT_GT(ghosts, 0);
    EXPECT_GT(hops, 0);
    Run(8.0);
    EXPECT_EQ(B(1)->PlayerId(), 1) << "hopping soldiers still take the building";
}

}  // namespace
