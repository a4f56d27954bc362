// The autoplayer plays the human's side while it is switched on, and only then: not while
// the match is paused or the human's input is shut, and again on the next level.
#include <gtest/gtest.h>

#include <algorithm>

#include "MatchTestScene.h"
#include "engine/core/Log.h"
#include "game/flow/Autoplayer.h"

namespace {

using Korvane::Managers::Autoplayer;
using Korvane::Managers::GameFlowState;

class AutoplayerTest : public match_test::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        autoplayer = Autoplayer::In(*scene);
        game->UpdateAI = false;  // only the human's side moves
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        MatchTest::TearDown();
    }
    // A full castle of the human's next to an empty neutral one: an obvious capture.
    void StartLevel() { Start(match_test::LineLevel({{1, 40}, {0, 2}, {2, 10}})); }
    bool HumanSoldiersOut() const {
        const auto soldiers = Soldiers();
        return std::any_of(soldiers.begin(), soldiers.end(), [](auto* f) { return f->PlayerId() == 1; });
    }

    Autoplayer* autoplayer = nullptr;
};

TEST_F(AutoplayerTest, IsOneSwitchedOffComponentPerScene) {
    EXPECT_EQ(Autoplayer::In(*scene), autoplayer);
    EXPECT_FALSE(autoplayer->enabled());
}

TEST_F(AutoplayerTest, SendsTheHumansSoldiersOnlyWhileSwitchedOn) {
    StartLevel();
    Run(6.0);
    EXPECT_EQ(autoplayer->OrdersSent(), 0);
    EXPECT_FALSE(HumanSoldiersOut());

    autoplayer->SetEnabled(true);
    Run(6.0);
    EXPECT_GT(autoplayer->OrdersSent(), 0);
    EXPECT_TRUE(HumanSoldiersOut() || B(1)->PlayerId() == 1);

    autoplayer->SetEnabled(false);
    Tick();
    // Its orders reach the match at the next input step, as the finger's do.
    ASSERT_EQ(gameplay->OrderLog().size(), static_cast<std::size_t>(autoplayer->OrdersSent()));
    for (const auto& logged : gameplay->OrderLog()) {
        EXPECT_EQ(logged.Step, Korvane::InGame::OrderStep::Input);
        EXPECT_EQ(logged.Value.PlayerId, Korvane::InGame::HumanPlayerId);
    }
    const int sent = autoplayer->OrdersSent();
    Run(6.0);
    EXPECT_EQ(autoplayer->OrdersSent(), sent);
}

TEST_F(AutoplayerTest, WaitsWhileThePlayersInputIsShut) {
    struct Case {
        const char* what;
        GameFlowState flow;
        bool input;
    };
    for (const Case& c :
         {Case{"paused", GameFlowState::Pause, true}, Case{"input shut", GameFlowState::Update, false}}) {
        SCOPED_TRACE(c.what);
        StartLevel();
        autoplayer->SetEnabled(true);
        game->SetFlowState(c.flow);
        game->UpdatePlayerInput = c.input;
        const int before = autoplayer->OrdersSent();
        Run(6.0);
        EXPECT_EQ(autoplayer->OrdersSent(), before);
        game->SetFlowState(GameFlowState::Update);
        game->UpdatePlayerInput = true;
        Run(6.0);
        EXPECT_GT(autoplayer->OrdersSent(), before) << "plays once the input is open again";
        gameplay->FinishMap();
        Tick();
    }
}

}  // namespace
