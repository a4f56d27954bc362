// The match's one door for orders: what it answers, what it logs (frame and step), and how a
// queued order waits for the next input step.
#include <nlohmann/json.hpp>

#include "MatchTestScene.h"
#include "game/battle/Order.h"
#include "game/opponents/SimpleAiSettings.h"

namespace match_test {
namespace {

using Korvane::InGame::HumanPlayerId;
using Korvane::InGame::LoggedOrder;
using Korvane::InGame::Order;
using Korvane::InGame::OrderKind;
using Korvane::InGame::OrderStep;
using Korvane::Managers::GameFlowState;

class OrderDoorTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // With the opponents still, only the orders a test gives can move soldiers or fill the
        // log.
        game->UpdateAI = false;
    }
};

TEST_F(OrderDoorTest, AnOrderIsCarriedOutAtOnceAndLoggedWithTheFramesPlayedBeforeIt) {
    Start(LineLevel({{1, 20}, {0, 0}, {1, 20}, {2, 5}}));
    Tick(3);
    // Source -1 names no building, so its answer is false while the other two still send.
    const Order send = Order::Send(HumanPlayerId, {-1, 0, 2}, 1);
    // Each answer sits at its own source's place, past the unknown one.
    EXPECT_EQ(gameplay->Issue(send, OrderStep::BeforeFrame), (std::vector<bool>{false, true, true}));
    // No frame has run since Issue, so the drop shows that the order was carried out on the spot:
    // half of 20 leaves, 10 stay.
    EXPECT_EQ(B(0)->CurrentCapacity(), 10);
    EXPECT_EQ(B(2)->CurrentCapacity(), 10);
    // The log keeps the order as it was given, with the refused source still in it.
    EXPECT_EQ(gameplay->OrderLog(), (std::vector<LoggedOrder>{{3, OrderStep::BeforeFrame, send}}));

    gameplay->StartMap(map, {}, 1, false, false);
    EXPECT_TRUE(gameplay->OrderLog().empty()) << "a new match starts a new log";
    EXPECT_EQ(gameplay->MatchFrame(), 0);
}

TEST_F(OrderDoorTest, AQueuedOrderWaitsForTheNextOpenInputStep) {
    struct Case {
        const char* what;
        GameFlowState flow;
        bool input;
    };
    for (const Case& c : {Case{"running", GameFlowState::Update, true}, Case{"paused", GameFlowState::Pause, true},
                          Case{"input shut", GameFlowState::Update, false}}) {
        SCOPED_TRACE(c.what);
        Start(LineLevel({{1, 20}, {0, 0}, {2, 20}}));
        Tick(2);
        gameplay->Queue(Order::Boost());
        EXPECT_FALSE(gameplay->MapBoostEnabled());
        EXPECT_TRUE(gameplay->OrderLog().empty());
        // The gate is closed only after the order was queued, so the order is already waiting when
        // the flow changes.
        game->SetFlowState(c.flow);
        game->UpdatePlayerInput = c.input;
        const bool held = c.flow == GameFlowState::Pause || !c.input;
        if (held) {
            Tick(5);
            EXPECT_FALSE(gameplay->MapBoostEnabled());
            // Both gates are opened again, whichever of them the case had closed.
            game->SetFlowState(GameFlowState::Update);
            game->UpdatePlayerInput = true;
        }
        Tick();
        EXPECT_TRUE(gameplay->MapBoostEnabled());
        // The input step already counts the frame it belongs to. Running gives 2 + 1 = 3, paused 2
        // + 0 + 1 = 3, and input shut 2 + 5 + 1 = 8.
        const int frame = c.input ? 3 : 8;  // frames with the input shut still count; paused ones do not
        EXPECT_EQ(gameplay->OrderLog(), (std::vector<LoggedOrder>{{frame, OrderStep::Input, Order::Boost()}}));
        gameplay->FinishMap();
        Tick();
    }
}

TEST_F(OrderDoorTest, ANewMatchDropsWhatWasQueuedForTheOldOne) {
    Start(LineLevel({{1, 20}, {0, 0}, {2, 20}}));
    // No frame runs between queueing and finishing, so the freeze is still waiting when its match
    // ends.
    gameplay->Queue(Order::Freeze());
    gameplay->FinishMap();
    Tick();
    Start(LineLevel({{1, 20}, {0, 0}, {2, 20}}));
    // Two open input steps, at which a leftover order would have been carried out and logged.
    Tick(2);
    EXPECT_FALSE(gameplay->Frozen());
    EXPECT_TRUE(gameplay->OrderLog().empty());
}

TEST_F(OrderDoorTest, OpponentsOrderThroughTheDoorAtTheirOwnStep) {
    game->UpdateAI = true;
    // Short waits, so that an opponent gives its first order within the one second played below.
    gameplay->SetDefaultAiSettings(std::make_shared<const Korvane::Data::SimpleAiSettings>(
        Korvane::Data::SimpleAiSettings::FromJson(engine::JsonView(
            nlohmann::json::parse(
                R"({"DelayBeforeFirstUnitsCapturing": 0.2, "MinMaxTimeForWaitingUntilCapturing": [0.5, 1.0]})"),
            "test-ai.json"))));
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial opponent" : "simple opponent");
        const auto file = Korvane::InGame::LevelFile::FromJson(
            engine::JsonView(LineLevel({{1, 5}, {0, 0}, {2, 30}}), "test-level.json"));
        // The map is built by hand here because the tutorial opponent is chosen by the last
        // argument of StartMap.
        map = Korvane::InGame::LevelBuilder::Build(*scene, file);
        gameplay->StartMap(map, {}, 1, false, tutorial);
        Run(1.0);
        // This must be an ASSERT: front() on an empty log is undefined behaviour.
        ASSERT_FALSE(gameplay->OrderLog().empty());
        const LoggedOrder& first = gameplay->OrderLog().front();
        EXPECT_EQ(first.Step, OrderStep::Opponent);
        // Player 2 holds only building 2, and the empty building 1 is the target.
        EXPECT_EQ(first.Value, Order::Send(2, {2}, 1));
        EXPECT_LT(B(2)->CurrentCapacity(), 30) << "carried out";
        gameplay->FinishMap();
        Tick();
    }
}

}  // namespace
}  // namespace match_test
