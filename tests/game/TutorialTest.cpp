// The tutorial's script against the match: the tutorial opponent's rhythm, the stages of the
// tutorial level and the switches each step leaves, the in-level hints' waits and pages. The
// overlay is a recorder of the calls the manager makes through the interface manager.
#include <gtest/gtest.h>

#include "MatchTestScene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Input.h"
#include "game/opponents/TutorialAI.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using Korvane::InGame::TutorialPanel;
using Korvane::Managers::TutorialManager;
using Stage = TutorialManager::Stage;

// Records what the tutorial asks the overlay to do; a show's completion runs at once.
class RecordingTutorialPanel : public TutorialPanel {
public:
    // Holds the overlay calls in the order they were made. A name goes in before its completion
    // runs, so a call made from inside a completion lands after the show or hide that triggered
    // it.
    std::vector<std::string> calls;
    void Show(Korvane::InGame::Map*) override { calls.push_back("Show"); }
    void HideUI(bool) override { calls.push_back("Hide"); }
    void ShowStage1(Callback done) override { Record("ShowStage1", done); }
    void HideStage1() override { calls.push_back("HideStage1"); }
    void ShowStage2(Callback done) override { Record("ShowStage2", done); }
    void HideStage2() override { calls.push_back("HideStage2"); }
    void ShowTurretTutorial(Callback done) override { Record("ShowTurret", done); }
    void HideTurretTutorial(Callback done) override { Record("HideTurret", done); }
    void ShowBonusLevelTutorial(Callback done) override { Record("ShowBonus", done); }
    void HideBonusLevelTutorial(Callback done) override { Record("HideBonus", done); }
    void ShowBonusLevelTutorialSecondStage() override { calls.push_back("BonusPage2"); }
    // An empty log reads as an empty string, since back() on an empty vector is undefined.
    std::string Last() const { return calls.empty() ? "" : calls.back(); }

private:
    // Running the completion inside the call leaves out the overlay's fades, so the times measured
    // below come from the manager's own waits. The manager may pass a null completion, which is
    // skipped.
    void Record(std::string name, const Callback& done) {
        calls.push_back(std::move(name));
        if (done) done();
    }
};

// Wires a TutorialManager to the recording overlay on top of the match scene. Two clocks are in
// use: Tick and Run for tests without touches, Frame and RunFrames for the hints that wait for a
// finger.
class TutorialTest : public match_test::MatchTest {
protected:
    void SetUp() override {
        // The base goes first because the lines below already use its scene and ui.
        MatchTest::SetUp();
        // Input is a singleton that outlives a test, so it is reset here and in TearDown. A finger
        // left down by one test would otherwise count as a touch in the next.
        engine::Input::Instance().Reset();
        panel = scene->CreateObject("Overlay")->AddComponent<RecordingTutorialPanel>();
        ui->TutorialUi = panel;
        tutorial = scene->CreateObject("Tutorial")->AddComponent<TutorialManager>();
        // Collects the owner of every send, the human's as well as the opponent's, so a test that
        // counts opponent moves has to allow for its own sends.
        sends = engine::EventHub::Instance().Subscribe(Korvane::InGame::InGameEvents::FollowersStarted,
                                                       [this](int owner) { senders.push_back(owner); });
    }
    void TearDown() override {
        engine::Input::Instance().Reset();
        MatchTest::TearDown();
    }
    // Builds the map itself instead of going through Start, because the arguments given to
    // StartMap here are what bring in the tutorial opponent. The map member has to be set as well,
    // since the tests send soldiers through it.
    void StartTutorialLevel(const nlohmann::json& level) {
        const auto file = Korvane::InGame::LevelFile::FromJson(engine::JsonView(level, "tutorial.json"));
        map = Korvane::InGame::LevelBuilder::Build(*scene, file);
        gameplay->StartMap(map, {}, 1, false, true);
    }
    // AI, input, buildings, soldiers.
    std::vector<bool> Switches() const {
        // The expected lists in the tests depend on this order: {false, false, true, true} means
        // AI and input off, buildings and soldiers on.
        return {game->UpdateAI, game->UpdatePlayerInput, game->UpdateEnvironments, game->UpdateFollowers};
    }
    // A building without a collider counts as not selectable, the same as one whose collider is
    // disabled.
    bool Selectable(int id) const { return B(id)->Collider() && B(id)->Collider()->enabled(); }
    void Publish(const char* event, int value) { engine::EventHub::Instance().Publish(event, value); }
    void Frame() {
        // Input advances before the scene, so components ticked in this frame see the touch state
        // that belongs to it.
        engine::Input::Instance().BeginFrame(dt);
        scene->Tick(dt);
    }
    void RunFrames(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. With a dt of 0.05, for instance, 0.55 s
        // may divide to 10.999; plain truncation would run 10 frames instead of 11.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) Frame();
    }

    RecordingTutorialPanel* panel = nullptr;
    TutorialManager* tutorial = nullptr;
    std::vector<int> senders;
    engine::SubscriptionId sends = 0;
};

// Owner and starting number of each building. B(0) is the human's 30, B(1) the weak first target
// with 4, and B(2) the 8 that stays out of play until stage 2.
const std::vector<match_test::Building> kTutorial{{1, 30}, {2, 4}, {2, 8}};

TEST_F(TutorialTest, TheTutorialOpponentMovesAtOnceThenEveryTwoAndAHalfToThreeSeconds) {
    StartTutorialLevel(match_test::LineLevel(kTutorial));
    ASSERT_EQ(gameplay->Ais().size(), 1u);
    // The cast gives null for any other kind of opponent, and the assertion after it stops the
    // test before the pointer is used.
    const auto* ai = dynamic_cast<const Korvane::InGame::TutorialAI*>(gameplay->Ais().front().get());
    ASSERT_NE(ai, nullptr) << "the tutorial level plays against the tutorial opponent";
    EXPECT_EQ(ai->CurrentCannonTowerLevel(), 0) << "0 reads as the human's saved level";
    EXPECT_EQ(ai->CurrentShieldTowerLevel(), 0);
    EXPECT_EQ(ai->BaseUnitsPerSecondForNonBarracks(), 0.0f);

    Tick();
    EXPECT_EQ(senders, std::vector<int>{2}) << "its timer starts at 0";
    // The wait varies between 2.5 and 3 s, so the test checks either side of that range instead of
    // an exact moment. At 2.45 s even the shortest wait is still running.
    Run(2.45);
    EXPECT_EQ(senders.size(), 1u);
    // Now 3.05 s after the first send: past the longest wait of 3 s but short of 5 s, the earliest
    // a third send could come. Exactly two entries are therefore right for any wait in the range.
    Run(0.6);
    EXPECT_EQ(senders, (std::vector<int>{2, 2}));
}

// Walks the whole script in order, and each block starts from the stage the previous one left. The
// events are published and the sends ordered directly, so the player's input code takes no part.
TEST_F(TutorialTest, TheTutorialLevelGoesThroughItsStagesWithTheSwitchesAsEachStepLeavesThem) {
    StartTutorialLevel(match_test::LineLevel(kTutorial));
    tutorial->StartTutorial(map);
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(Selectable(2)) << "player 2's second building is out of play in stage 1";
    EXPECT_TRUE(Selectable(1));
    EXPECT_FALSE(B(1)->EnableAutoIncreaseCapacity);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Show", "ShowStage1"}));
    // Input opens between 2.2 and 2.3 s after the start. The two short runs pin that moment from
    // both sides.
    Run(2.2);
    EXPECT_FALSE(game->UpdatePlayerInput);
    Run(0.1);
    EXPECT_TRUE(game->UpdatePlayerInput);
    EXPECT_TRUE(senders.empty()) << "no opponent soldier moves in stage 1";

    // Selecting hides the hint, deselecting brings it back.
    Publish(Korvane::InGame::InGameEvents::OnPlayerSelectionChanged, 1);
    // The published value is the number of selected buildings. Nothing is selected on the map
    // itself; the manager reacts to the event alone, within the Publish call.
    EXPECT_EQ(panel->Last(), "HideStage1");
    Publish(Korvane::InGame::InGameEvents::OnPlayerSelectionChanged, 0);
    EXPECT_EQ(panel->Last(), "ShowStage1");

    // The hinted send.
    ASSERT_TRUE(map->StartFollowers(B(0), B(1)));
    // No tick has passed since the send, so the manager must change stage from within
    // StartFollowers.
    EXPECT_EQ(tutorial->CurrentStage(), Stage::WaitingForCapture);
    // Buildings and soldiers have to run for the capture to happen, while AI and input stay off so
    // that no other send can interfere with it.
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(panel->Last(), "HideStage1");
    // The limit of 500 ticks turns a capture that fails to come into a failed assertion below
    // instead of an endless loop.
    for (int i = 0; i < 500 && B(1)->PlayerId() != 1; ++i) Tick();
    ASSERT_EQ(B(1)->PlayerId(), 1);

    // The capture lets the opponent answer once; the lead-in stops the roads and shows stage 2.
    Tick();
    // The last sender before this was the human, so a 2 here shows the answer left in the tick
    // after the capture. The AI switch already reads false again two lines down, which holds the
    // opponent to a single send.
    EXPECT_EQ(senders.back(), 2);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::Stage2LeadIn);
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false, true, true}));
    Run(1.55);
    EXPECT_FALSE(game->UpdateFollowers);
    EXPECT_EQ(panel->Last(), "ShowStage2");
    // Together with the 1.55 s above this makes 4.9 s since the answer, by which time stage 2 has
    // begun and input is open.
    Run(3.35);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::Stage2);
    EXPECT_TRUE(game->UpdatePlayerInput);

    // The enemy is a target only while two buildings are selected (the first touch selects one).
    Publish(Korvane::InGame::InGameEvents::OnPlayerSelectionChanged, 1);
    EXPECT_FALSE(Selectable(2));
    Publish(Korvane::InGame::InGameEvents::OnPlayerSelectionChanged, 2);
    EXPECT_TRUE(Selectable(2));
    Publish(Korvane::InGame::InGameEvents::OnPlayerSelectionChanged, 1);
    EXPECT_FALSE(Selectable(2));
    Publish(Korvane::InGame::InGameEvents::OnPlayerSelectionChanged, 2);

    // This send closes stage 2. AI and input are off afterwards, so the outcome rests on the
    // soldiers already ordered out.
    map->StartFollowers({B(0), B(1)}, B(2), true);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::FinalAttack);
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false, true, true}));
    for (int i = 0; i < 3000 && reported.empty(); ++i) Tick();
    EXPECT_EQ(reported, std::vector<bool>{true}) << "the final attack decides the level";

    // The level is over but the switches are still as the final attack left them. EndTutorial has
    // to turn all four back on, or the next match would start with AI and input off.
    tutorial->EndTutorial();
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(tutorial->TutorialStarted());
    EXPECT_EQ(panel->Last(), "Hide");
}

TEST_F(TutorialTest, AFinalAttackThatDoesNotDecideTheLevelHandsTheMatchBack) {
    StartTutorialLevel(match_test::LineLevel(kTutorial));
    tutorial->StartTutorial(map);
    // Just past the moment input opens in stage 1, as measured in the test above.
    Run(2.3);
    ASSERT_TRUE(map->StartFollowers(B(0), B(1)));
    for (int i = 0; i < 500 && B(1)->PlayerId() != 1; ++i) Tick();
    // Slightly more than the 4.9 s the lead-in is given in the test above.
    Run(5.0);
    ASSERT_EQ(tutorial->CurrentStage(), Stage::Stage2);
    // A send from one building at its neighbour ends stage 2 without touching the enemy.
    map->StartFollowers({B(1)}, B(0), false);
    ASSERT_EQ(tutorial->CurrentStage(), Stage::FinalAttack);
    // Within these 8 s the manager has to stop waiting for a result and switch everything back on,
    // otherwise the player would be stuck without input.
    Run(8.0);
    EXPECT_EQ(tutorial->CurrentStage(), Stage::FreePlay);
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(TutorialTest, TheTurretHintHoldsTheLevelUntilATouchOrFiveSecondsAndEndsWithItsLevel) {
    Start(match_test::LineLevel({{1, 20}, {0, 5, "Turret"}, {2, 10}}));
    tutorial->StartTurretInMapTutorial(map);
    EXPECT_EQ(Switches(), (std::vector<bool>{true, false, true, true})) << "the level runs, the human cannot act";
    EXPECT_TRUE(tutorial->TutorialStarted());
    // The hint comes up about 4 s in. From then on the AI and the soldiers stand still too, while
    // the buildings' switch stays on.
    RunFrames(4.05);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Show", "ShowTurret"}));
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false, true, false}));
    // The five seconds start about 2 s after the hint appears, so the hide is due near 4 + 2 + 5 =
    // 11 s. This run ends at 10.95 s and the next at 11.15 s, one on each side.
    RunFrames(2.0 + 4.9);
    EXPECT_EQ(panel->Last(), "ShowTurret");
    RunFrames(0.2);
    EXPECT_EQ(panel->Last(), "HideTurret") << "five seconds without a touch";
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true}));
    RunFrames(0.55);
    EXPECT_EQ(panel->Last(), "Hide");
    EXPECT_FALSE(tutorial->TutorialStarted());

    // Once more, cut short by the end of its level while it waits for a touch.
    panel->calls.clear();
    tutorial->StartTurretInMapTutorial(map);
    // At 6.5 s the sequence is past 4 + 2 = 6 s and so inside its wait for a touch, with about 4.5
    // s left.
    RunFrames(6.5);
    tutorial->EndTurretTutorial();
    // Checked without a frame in between: ending the hint must restore the switches by itself, not
    // leave that to the sequence it has just cut off.
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(tutorial->TutorialStarted());
    const std::size_t calls = panel->calls.size();
    // Much longer than the 4.5 s the wait had left, so a sequence still alive would have added its
    // hide calls by now.
    RunFrames(10.0);
    EXPECT_EQ(panel->calls.size(), calls) << "nothing of the sequence runs after its level ended";
}

TEST_F(TutorialTest, AHintWhoseBuildingIsMissingLeavesTheLevelPlaying) {
    for (const char* kind : {"turret", "bonus"}) {
        SCOPED_TRACE(kind);
        // Neither a Turret nor a GoldMine is on this level, so both hints lack their building.
        Start(match_test::LineLevel({{1, 20}, {2, 10}}));
        // The recorder lives through both passes of the loop, so calls from the first would show
        // up in the second.
        panel->calls.clear();
        if (std::string(kind) == "turret") tutorial->StartTurretInMapTutorial(map);
        else tutorial->StartBonusLevelTutorial(map);
        // Longer than the 4 s the turret hint takes to appear, so a hint that was merely late
        // would be caught.
        RunFrames(6.0);
        EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true}));
        EXPECT_TRUE(panel->calls.empty());
        // Closes this pass's match before the next pass starts another on the same scene.
        gameplay->FinishMap();
    }
}

TEST_F(TutorialTest, TheBonusHintsTwoPagesTurnOnANewTouchOrAfterFiveSecondsEach) {
    Start(match_test::LineLevel({{1, 20}, {1, 5, "GoldMine"}, {2, 10}}));
    tutorial->StartBonusLevelTutorial(map);
    // Unlike the turret hint, which lets the level run for 4 s first, this one stops all four
    // switches at once.
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false, false, false})) << "the level is frozen";
    RunFrames(0.55);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Show", "ShowBonus"}));

    // A touch turns the page; the same finger held down does not turn the next one.
    engine::Input::Instance().PointerDown({540, 1200});
    Frame();
    Frame();
    EXPECT_EQ(panel->Last(), "BonusPage2");
    RunFrames(3.0);
    EXPECT_EQ(panel->Last(), "BonusPage2");
    engine::Input::Instance().PointerUp({540, 1200});
    // The finger was held for 3 s on the second page, so this brings it to just over 5.1 s. The
    // page's time runs from when it was turned, not from the release.
    RunFrames(2.1);
    EXPECT_EQ(panel->Last(), "HideBonus") << "five seconds on the second page";
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true}));
    RunFrames(0.55);
    EXPECT_EQ(panel->Last(), "Hide");
    EXPECT_FALSE(tutorial->TutorialStarted());
}

}  // namespace
