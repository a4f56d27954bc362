// The outer game: start of the game, tutorial, main menu, starting and closing levels, the
// restart, the shop gate, the developer operations, start-up and consent, the back key.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MatchTestScene.h"
#include "engine/core/Log.h"
#include "engine/render/Input.h"
#include "engine/services/RecordingAdvertising.h"
#include "engine/services/RecordingPlatform.h"
#include "engine/ui/UiSoundController.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/device/Vibration.h"
#include "game/flow/BackKeyHandler.h"
#include "game/flow/Bootstrapper.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameSession.h"

namespace match_test {
namespace {

using Korvane::Data::MapsList;
using Korvane::Data::PlayerData;
using Korvane::Managers::BackKeyHandler;
using Korvane::Managers::Bootstrapper;
using Korvane::Managers::CameraManager;

// A panel that only remembers whether it is up.
class FakePanel : public Korvane::InGame::UIPanel {
public:
    void ShowUI() override { shown = true; }
    // Ignores the argument and hides at once, so tests need no time for a fade.
    void HideUI(bool) override { shown = false; }
    bool IsShown() const override { return shown; }
    // Public so that a test can also set it, as the start-up tests do with a fade that is up from
    // the beginning.
    bool shown = false;
};

// Runs the JSON through the game's own level parser, so a malformed test level fails here. The
// file name is only a label for messages; nothing is read from disk.
std::shared_ptr<const Korvane::InGame::LevelFile> LevelOf(const nlohmann::json& json) {
    return std::make_shared<const Korvane::InGame::LevelFile>(
        Korvane::InGame::LevelFile::FromJson(engine::JsonView(json, "flow-level.json")));
}

// Adds the outer game to the match fixture: three normal levels, an empty bonus list, a tutorial
// and panels that can be asked whether they are up. The scene, the managers and the time helpers
// come from MatchTest.
class GameFlowTest : public MatchTest {
protected:
    void SetUp() override {
        // Must run first, because everything below uses the scene, the game and the ui it
        // prepares.
        MatchTest::SetUp();
        CameraManager::CreateInScene(*scene);
        auto levels = std::make_shared<MapsList>(MapsList::Kind::Normal);
        // The levels differ only in number and name. Each has a human building with 20 soldiers
        // and an opponent's with 2, which WinTheLevel can easily take.
        for (int n = 1; n <= 3; ++n) {
            nlohmann::json json = LineLevel({{1, 20}, {2, 2}});
            json["levelNumber"] = n;
            json["mapName"] = "Flow " + std::to_string(n);
            levels->AddMap(MapsList::EntryFor("level_" + std::to_string(n) + ".json", LevelOf(json)));
        }
        game->SetLevels(levels);
        game->SetBonusLevels(std::make_shared<MapsList>(MapsList::Kind::Bonus));
        nlohmann::json tutorial = LineLevel({{1, 20}, {2, 1}});
        game->SetTutorialLevelTemplate(LevelOf(tutorial));
        ui->MainMenuUi = menu = scene->CreateObject("Menu")->AddComponent<FakePanel>();
        ui->SettingsPanelUi = scene->CreateObject("Settings")->AddComponent<FakePanel>();
        // Makes StartGame lead to the main menu. The test of a fresh profile turns it off again.
        PlayerData::Instance().TutorialCompleted = true;
    }

    // Needs both parts: a decided match is no longer in progress while its map is still there
    // until the level is closed.
    bool InLevel() const { return gameplay->GameInProgress() && gameplay->CurrentMap() != nullptr; }
    // Decides the running match as won and lets the result screen's wait pass.
    void WinTheLevel() {
        // Sends 100 of player 1's soldiers into each building that is not his, far more than the 2
        // inside, so the match is decided by the ordinary arrival code. A map must be loaded.
        for (auto& e : gameplay->CurrentMap()->Environments())
            if (e.EnvironmentBase->PlayerId() != 1) e.EnvironmentBase->OnFollowerArrived(1, 100);
        Run(1.5);
    }

    FakePanel* menu = nullptr;
};

TEST_F(GameFlowTest, FreshProfileStartsTheTutorialAndItsWinLeadsToTheMainMenu) {
    PlayerData::Instance().TutorialCompleted = false;
    game->StartGame();
    // Gives the flow a frame to act on the request before the level is looked at.
    Tick();
    EXPECT_TRUE(game->TutorialStarted());
    EXPECT_TRUE(InLevel());
    EXPECT_FALSE(menu->shown);
    WinTheLevel();
    // Already true after the win and before the map is closed, so a player who quits at the result
    // screen does not have to repeat the tutorial.
    EXPECT_TRUE(PlayerData::Instance().TutorialCompleted);
    EXPECT_EQ(PlayerData::Instance().LevelNumber, 1) << "the tutorial is not a level of the queue";
    game->FinishMap(true, false);
    Tick();
    EXPECT_FALSE(game->TutorialStarted());
    EXPECT_TRUE(game->InMainMenu());
    EXPECT_TRUE(menu->shown);
    // The queue holds the three normal levels and nothing from the tutorial.
    EXPECT_EQ(PlayerData::Instance().LevelsToPlay, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(GameFlowTest, StartingALevelBooksTheStartAndAnnouncesIt) {
    int started = 0;
    engine::EventHub::Instance().Subscribe(Korvane::InGame::InGameEvents::OnMapStarted, [&] { ++started; });
    game->StartGame();
    ASSERT_TRUE(game->InMainMenu());
    game->OnStartButton(false, false);
    Tick();
    EXPECT_TRUE(InLevel());
    EXPECT_FALSE(game->InMainMenu());
    EXPECT_FALSE(menu->shown);
    EXPECT_EQ(started, 1);
    // A reference to the live profile, so the checks after the win read the new values without
    // fetching it again.
    const PlayerData& data = PlayerData::Instance();
    // Counts starts, not wins: it is 1 as soon as the level runs, and a restart raises it once
    // more.
    EXPECT_EQ(data.LevelCount, 1);
    EXPECT_FALSE(data.CurrentLevelNotStarted);
    EXPECT_EQ(game->GetLevelStartParameters(),
              Korvane::Managers::LevelStartParameters(1, 1, "Flow 1", 1, Korvane::Managers::LevelType::Normal));
    // Won and closed: the next level waits in the menu.
    WinTheLevel();
    game->FinishMap(true, false);
    Tick();
    EXPECT_TRUE(game->InMainMenu());
    // The win moves the number from 1 to 2 and takes level 1 off the front of the queue.
    EXPECT_EQ(data.LevelNumber, 2);
    EXPECT_EQ(data.LevelsToPlay, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(gameplay->CurrentMap(), nullptr);
}

TEST_F(GameFlowTest, StartRequestsOutsideTheMenuOrBehindAnotherScreenAreIgnored) {
    struct Case {
        const char* what;
        // Puts exactly one obstacle in the way of the start button; the loop removes the previous
        // one beforehand.
        std::function<void(Korvane::Managers::GameManager&)> arrange;
    };
    const Case cases[] = {
        {"shop open", [](auto& g) { g.SetShopOpened(true); }},
        {"settings open", [](auto& g) { g.IsSettingsOpened = true; }},
        {"not in the main menu", [](auto& g) { g.SetInMainMenu(false); }},
    };
    for (const Case& c : cases) {
        // All three conditions are restored in each round because the cases share one game.
        // Otherwise the shop opened by the first case would also block the later ones and hide a
        // missing check.
        game->GoToMainMenu(false);
        game->SetShopOpened(false);
        game->IsSettingsOpened = false;
        c.arrange(*game);
        game->OnStartButton(false, false);
        Tick();
        EXPECT_FALSE(InLevel()) << c.what;
        // A refused press must not be booked as a start either. The profile is shared by the
        // cases, so a start booked by one would show in the following ones too.
        EXPECT_EQ(PlayerData::Instance().LevelCount, 0) << c.what;
    }
}

TEST_F(GameFlowTest, AQueueHeadThatNamesNoLevelLeadsBackToTheMenu) {
    engine::LogCapture log;
    game->GoToMainMenu(false);
    // The lists hold only levels 1 to 3, so 42 cannot be found. The valid 1 behind it shows that
    // the game does not quietly skip to the next entry.
    PlayerData::Instance().LevelsToPlay = {42, 1};
    game->OnStartButton(false, false);
    Tick();
    EXPECT_FALSE(InLevel());
    EXPECT_TRUE(game->InMainMenu()) << "the player can press start again";
    EXPECT_TRUE(menu->shown);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cant load map at number 42"));
}

TEST_F(GameFlowTest, TowerUpgradesCountOnlyWhenBoughtInTheMainMenu) {
    auto& hub = engine::EventHub::Instance();
    game->GoToMainMenu(false);
    hub.Publish(Korvane::InGame::InGameEvents::TowerUpdateBought, Korvane::InGame::EnvironmentType::Turret);
    game->OnStartButton(false, false);
    // No tick passes between the button and this purchase, so pressing start must itself end the
    // time in which upgrades count.
    hub.Publish(Korvane::InGame::InGameEvents::TowerUpdateBought, Korvane::InGame::EnvironmentType::Castle);
    EXPECT_EQ(game->EnvironmentTypesUpgraded(),
              std::vector<Korvane::InGame::EnvironmentType>{Korvane::InGame::EnvironmentType::Turret});
}

TEST_F(GameFlowTest, RestartStartsTheSameLevelAgainAndReturnToMenuLeavesIt) {
    std::vector<Korvane::Managers::LevelResult> ends;
    // Keeps only the result of each report, in order, so the final check also proves that restart
    // and return are reported once each.
    game->LevelEndAnalytics = [&](const Korvane::Managers::LevelEndReport& r) { ends.push_back(r.Result); };
    game->GoToMainMenu(false);
    game->OnStartButton(false, false);
    Tick();
    ASSERT_TRUE(game->CanRestart());
    game->RestartMap();
    // Three frames let the restart end the running level, start it again and come back to the
    // Update state.
    Tick(3);
    EXPECT_TRUE(InLevel());
    EXPECT_EQ(game->FlowState(), Korvane::Managers::GameFlowState::Update);
    EXPECT_EQ(PlayerData::Instance().LevelCount, 2);
    // A restart leaves the queue alone; only finishing or skipping a level takes its number off
    // the front.
    EXPECT_EQ(PlayerData::Instance().LevelsToPlay.front(), 1) << "the same level again";
    game->ReturnToMainMenu();
    Tick();
    EXPECT_TRUE(game->InMainMenu());
    EXPECT_FALSE(InLevel());
    EXPECT_EQ(ends,
              (std::vector{Korvane::Managers::LevelResult::Restart, Korvane::Managers::LevelResult::ReturnToMenu}));
    // The restart and the return to the menu each count as one finished level here, although
    // neither was won.
    EXPECT_EQ(PlayerData::Instance().LevelFinishedAfterLastAd, 2);
}

TEST_F(GameFlowTest, DeveloperOperations) {
    int coinEvents = 0;
    engine::EventHub::Instance().Subscribe(Korvane::InGame::InGameEvents::OnCoinsUIUpdated, [&] { ++coinEvents; });
    game->GoToMainMenu(false);
    PlayerData& data = PlayerData::Instance();
    // From level 1 with the queue 1, 2, 3, two skips move 1 and 2 to the played levels and leave 3
    // waiting as level 3.
    game->SkipLevels(2);
    EXPECT_EQ(data.LevelNumber, 3);
    EXPECT_EQ(data.LevelsToPlay, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(data.PlayedLevels, (std::vector<std::int32_t>{1, 2}));
    // Only one level is left, so the ten requested skips shrink to one and the number goes from 3
    // to 4.
    game->SkipLevels(10);
    EXPECT_EQ(data.LevelNumber, 4) << "no more than the queue holds";
    game->Add1000Gold();
    EXPECT_EQ(data.Money, 1000);
    EXPECT_EQ(coinEvents, 3);
    // Skin ids run from 1 to the count, so the count itself is the last one and the next step has
    // to wrap to 1.
    data.CurrentMapSkinId = Korvane::Managers::MapSkinManager::Instance()->GetSkinCount();
    game->NextBiom();
    EXPECT_EQ(data.CurrentMapSkinId, 1) << "past the last biome back to the first";
    game->ClearData();
    // Still read through the reference taken at the top, so ClearData has to reset the existing
    // profile object. Money and progress go back to the start, the completed tutorial stays, and
    // the queue is filled again.
    EXPECT_EQ(data.Money, 0);
    EXPECT_EQ(data.LevelNumber, 1);
    EXPECT_TRUE(data.TutorialCompleted);
    EXPECT_EQ(data.LevelsToPlay, (std::vector<std::int32_t>{1, 2, 3}));
    int toggles = 0;
    ui->CheatsVisibilityToggle = [&] { ++toggles; };
    game->ChangeCheatsVisibility();
    EXPECT_EQ(toggles, 1);
}

TEST_F(GameFlowTest, BackKeyLeavesALevelForTheMenuAndQuitsFromTheMenu) {
    auto* back = scene->CreateObject("Back")->AddComponent<BackKeyHandler>();
    int quits = 0;
    // Replaces the real quit with a counter, so the test program keeps running.
    back->Quit = [&] { ++quits; };
    game->GoToMainMenu(false);
    game->OnStartButton(false, false);
    Tick();
    // One press goes back one step: from the level to the menu, with no quit. Only the next press,
    // made in the menu, quits.
    back->OnBack();
    EXPECT_TRUE(game->InMainMenu());
    EXPECT_EQ(quits, 0);
    back->OnBack();
    EXPECT_EQ(quits, 1);
}

class StartUpTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        auto platform = std::make_unique<engine::RecordingPlatform>();
        // Keeps a plain pointer before the ownership moves to the services. `this->` is needed
        // because the local variable has the same name as the member.
        this->platform = platform.get();
        engine::Services::SetPlatform(std::move(platform));
        ui->FadeView = fade = scene->CreateObject("Fade")->AddComponent<FakePanel>();
        // Up from the beginning, so that its disappearance can be put down to the start-up.
        fade->shown = true;
    }
    Bootstrapper* Boot() {
        engine::GameObject* go = scene->CreateObject("Bootstrapper");
        // The object stays inactive until the view, the address and the timeout are set. Added to
        // an active object, the component could begin its start-up without them.
        go->SetActive(false);
        auto* boot = go->AddComponent<Bootstrapper>();
        // Each call makes a new panel and points `consent` at it, so after a second Boot the
        // checks look at the second start's dialog.
        boot->GdprView = consent = scene->CreateObject("Consent")->AddComponent<FakePanel>();
        boot->PrivacyPolicyUrl = "https://example.test/privacy";
        boot->AdsAnswerTimeout = 4.0f;
        go->SetActive(true);
        return boot;
    }
    FakePanel* fade = nullptr;
    FakePanel* consent = nullptr;
    engine::RecordingPlatform* platform = nullptr;
};

TEST_F(StartUpTest, AnAdvertisingLayerThatNeverAnswersDoesNotHoldTheStart) {
    engine::LogCapture log;
    // An SDK that never reports its initialisation.
    auto sdk = std::make_unique<engine::RecordingAdvertising>();
    engine::RecordingAdvertising* ads = sdk.get();
    engine::Services::SetAdvertising(std::move(sdk));
    scene->CreateObject("Ads")->AddComponent<Plumwick::AppLovin::AppLovinManager>();
    Bootstrapper* boot = Boot();
    // The timeout is 4 s: at 3.9 s the start must still be waiting, and the 0.2 s that follow take
    // it past the limit.
    Run(3.9);
    // Shows that the layer was really asked to initialise, so the wait is for a missing answer and
    // not for a request that was never made.
    EXPECT_EQ(ads->Initializations, 1);
    EXPECT_EQ(boot->CurrentPhase(), Bootstrapper::Phase::WaitingForAds);
    EXPECT_FALSE(game->InMainMenu());
    Run(0.2);
    Tick(2);
    EXPECT_TRUE(boot->StartedWithoutAds());
    EXPECT_TRUE(game->InMainMenu());
    EXPECT_FALSE(fade->shown);
    EXPECT_TRUE(log.ContainsText("did not answer"));
    // Its answer comes after all: too late to ask for consent in the middle of the menu.
    ads->FinishInitialization(true);
    Tick();
    EXPECT_FALSE(consent->shown);
    EXPECT_TRUE(game->InMainMenu());
}

TEST_F(StartUpTest, ConsentDialogUntilAcceptedOnceThenNeverAgain) {
    PlayerData::Instance().TutorialCompleted = true;
    Bootstrapper* boot = Boot();
    // Called directly in place of the advertising layer, so this test needs no SDK.
    boot->ShowPrivacyAndTerms();  // the layer says the rules apply
    EXPECT_TRUE(consent->shown);
    EXPECT_FALSE(game->InMainMenu()) << "waits for the player";
    boot->ShowPrivacy();
    // The platform only records the address, so no browser opens.
    EXPECT_EQ(platform->OpenedUrls, std::vector<std::string>{"https://example.test/privacy"});
    boot->PrivacyAndTermsAccepted(true);
    Tick(2);
    EXPECT_FALSE(consent->shown);
    EXPECT_TRUE(game->InMainMenu());
    EXPECT_TRUE(PlayerData::Instance().PrivacyAndTermsAccepted);

    // The next start: the rules still apply, but the player accepted before.
    Bootstrapper* again = Boot();
    again->ShowPrivacyAndTerms();
    EXPECT_FALSE(consent->shown);
    // With consent on file the start must also move on from waiting, not merely keep the dialog
    // closed.
    EXPECT_NE(again->CurrentPhase(), Bootstrapper::Phase::WaitingForAds);
}

TEST_F(StartUpTest, SavedAudioChoicesAreAppliedAtStartAndOnRegainedFocus) {
    PlayerData& data = PlayerData::Instance();
    data.MusicOn = false;
    data.SoundOn = true;
    data.VibrationOn = false;
    Bootstrapper* boot = Boot();
    // The path without a consent dialog must apply the saved choices as well. The flags are
    // inverted on the way: MusicOn false becomes a muted bus, SoundOn true an open one.
    boot->ContinueWithoutGdpr(false);
    auto& audio = engine::Services::Audio();
    EXPECT_TRUE(audio.IsBusMuted("Music"));
    EXPECT_FALSE(audio.IsBusMuted("Effects"));
    EXPECT_FALSE(Utility::Vibration::Enabled);
    // Changed elsewhere meanwhile; focus brings the saved choices back.
    audio.SetBusMuted("Music", false);
    // Differs from the saved SoundOn, so the check at the end can tell that the focus handler
    // covers interface sounds as well as the music bus.
    engine::UiSoundController::SetAllMuted(true);
    boot->OnApplicationFocus(false);
    EXPECT_FALSE(audio.IsBusMuted("Music")) << "losing focus changes nothing";
    boot->OnApplicationFocus(true);
    EXPECT_TRUE(audio.IsBusMuted("Music"));
    EXPECT_FALSE(engine::UiSoundController::AllMuted());
}

}  // namespace
}  // namespace match_test
