/*
 * Takes the application from launch to its first screen: it starts the social SDK, waits for the
 * advertising layer, settles consent and starts the game a frame later. _phase steers this:
 * WaitingForAds ends with an ad callback or the time-out in Update, ConsentShown waits for the
 * player, and Starting and Started turn later answers away. The saved profile decides whether
 * consent is asked for, and its sound and vibration switches are applied before the start and
 * again whenever focus returns.
 */
#include "game/flow/Bootstrapper.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/UiSoundController.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/device/SoundNames.h"
#include "game/device/Vibration.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/progress/PlayerData.h"

namespace Korvane::Managers {

using Data::PlayerData;
using Plumwick::AppLovin::AppLovinManager;

void Bootstrapper::Awake() {
    scene().mutableTime().targetFrameRate = 60;
    engine::Social& social = engine::Services::Social();
    if (social.IsInitialized()) social.ReportAppLaunch();
    else
        social.Initialize(
            [this, life = LifeToken()] {
                // The answer may come after this component is gone, so the life token is checked
                // before any member is used.
                if (life.alive()) InitCallback();
            },
            [this, life = LifeToken()](bool shown) {
                if (life.alive()) OnVisibility(shown);
            });
    // A new player's first screen is the tutorial battle.
    if (!PlayerData::Instance().TutorialCompleted)
        if (CameraManager* cameras = CameraManager::Instance()) cameras->ChangeCamera(cameras->BattleCamera());
}

void Bootstrapper::OnEnable() {
    if (PlayerData::Instance().TutorialCompleted) {
        if (auto* ui = InGame::UIManager::Instance()) ui->HideFadeView();
    } else {
        StartRoutine(HideFadeAfter(0.2f));
    }
    // Set before InitializeAds because both callbacks ignore answers in any other phase, even one
    // given during the call itself.
    _phase = Phase::WaitingForAds;
    _waited = 0;
    if (AppLovinManager* ads = AppLovinManager::Instance()) {
        auto life = LifeToken();
        ads->InitializeAds(
            [this, life] {
                if (life.alive()) ShowPrivacyAndTerms();
            },
            [this, life](bool allowed) {
                if (life.alive()) ContinueWithoutGdpr(allowed);
            });
    }
}

void Bootstrapper::Update() {
    if (_phase != Phase::WaitingForAds) return;
    // Unscaled time, so the wait still runs out while OnVisibility holds the time scale at 0.
    _waited += scene().time().unscaledDeltaTime;
    if (_waited < AdsAnswerTimeout) return;
    engine::Log::Warning("Bootstrapper: the advertising layer did not answer within " +
                         std::to_string(static_cast<int>(AdsAnswerTimeout)) + " s; the game starts without ads");
    _startedWithoutAds = true;
    // Moves the phase on, so the time-out fires once; this path does not call ads->Initialize.
    StartGame();
}

void Bootstrapper::ShowPrivacyAndTerms() {
    if (_phase != Phase::WaitingForAds) return;  // late answer after the time-out
    if (PlayerData::Instance().PrivacyAndTermsAccepted) {
        // The phase is still WaitingForAds, as ContinueWithoutGdpr requires; with consent on
        // record, the argument changes nothing in the profile.
        ContinueWithoutGdpr(false);
        return;
    }
    // Stops the time-out in Update, so the player can take any time to answer; the start now waits
    // for PrivacyAndTermsAccepted.
    _phase = Phase::ConsentShown;
    if (InGame::UIPanel* view = GdprView.get()) view->ShowUI();
}

void Bootstrapper::ContinueWithoutGdpr(bool allowed) {
    if (_phase != Phase::WaitingForAds) return;
    if (InGame::UIPanel* view = GdprView.get()) view->HideUI(true);
    PrivacyAndTermsAccepted(allowed);
}

void Bootstrapper::PrivacyAndTermsAccepted(bool buttonClicked) {
    if (_phase == Phase::Starting || _phase == Phase::Started) return;  // a second press
    PlayerData& data = PlayerData::Instance();
    AppLovinManager* ads = AppLovinManager::Instance();
    // Only a first acceptance is stored and passed on, and it reaches the ads before their
    // Initialize below. An allowed answer from ContinueWithoutGdpr counts the same as a button
    // press.
    if (buttonClicked && !data.PrivacyAndTermsAccepted) {
        data.PrivacyAndTermsAccepted = true;
        if (ads) ads->SetHasUserConsent(true);
        data.Save();
    }
    if (InGame::UIPanel* view = GdprView.get(); view && view->IsShown()) view->HideUI();
    if (ads) ads->Initialize();
    StartGame();
}

void Bootstrapper::StartGame() {
    SetSettings();
    // Changed here rather than in the routine, so a second press or a late ad answer during the
    // frame in between cannot start the game twice.
    _phase = Phase::Starting;
    StartRoutine(StartAfterOneFrame());
}

engine::Routine Bootstrapper::StartAfterOneFrame() {
    co_await engine::NextFrame{};
    _phase = Phase::Started;
    if (GameManager* game = GameManager::Instance()) game->StartGame();
    if (auto* ui = InGame::UIManager::Instance()) ui->HideFadeView();
}

engine::Routine Bootstrapper::HideFadeAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (auto* ui = InGame::UIManager::Instance()) ui->HideFadeView();
}

void Bootstrapper::ShowPrivacy() { engine::Services::Platform().OpenUrl(PrivacyPolicyUrl); }
void Bootstrapper::ShowTerms() { engine::Services::Platform().OpenUrl(PrivacyPolicyUrl); }

void Bootstrapper::SetSettings() {
    const PlayerData& data = PlayerData::Instance();
    engine::AudioManager& audio = engine::Services::Audio();
    // Mute is the inverse of the saved switch: SoundOn false mutes both the effects bus and the
    // interface sounds.
    audio.SetBusMuted(Scripts::Sounds::SoundNames::Bus_Music, !data.MusicOn);
    audio.SetBusMuted(Scripts::Sounds::SoundNames::Bus_Effects, !data.SoundOn);
    engine::UiSoundController::SetAllMuted(!data.SoundOn);
    Utility::Vibration::Enabled = data.VibrationOn;
}

void Bootstrapper::OnApplicationFocus(bool focused) {
    if (focused) SetSettings();
}

void Bootstrapper::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::Social& social = engine::Services::Social();
    if (social.IsInitialized()) {
        social.ReportAppLaunch();
    } else {
        // The callback captures the service alone, not this component, so it needs no life token.
        engine::Social* s = &social;
        social.Initialize(
            [s] {
                if (s->IsInitialized()) s->ReportAppLaunch();
            },
            nullptr);
    }
}

void Bootstrapper::InitCallback() {
    engine::Social& social = engine::Services::Social();
    if (social.IsInitialized()) social.ReportAppLaunch();
    else engine::Log::Warning("Bootstrapper: the social SDK failed to initialise");
}

void Bootstrapper::OnVisibility(bool shown) { scene().mutableTime().timeScale = shown ? 1.0f : 0.0f; }

}  // namespace Korvane::Managers
