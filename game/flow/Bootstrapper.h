#pragma once
// Brings the game up when the scene opens: the frame rate, the social SDK, the advertising
// SDK and the player's consent, then the saved sound, music and vibration settings, and
// hands over to GameManager::StartGame, fading the loading cover away. It applies the
// audio settings again whenever the window regains focus.
//
// The start never hangs on the advertising layer: if it has not answered within
// AdsAnswerTimeout seconds (unscaled), the game starts without ads and says so in the log.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/interface/UIPanel.h"

namespace Korvane::Managers {

class Bootstrapper : public engine::Component {
public:
    enum class Phase { WaitingForAds, ConsentShown, Starting, Started };

    // The consent dialog (accept, privacy link, terms link).
    engine::Ref<InGame::UIPanel> GdprView;
    // The privacy-policy page; one address serves both links.
    std::string PrivacyPolicyUrl;
    float AdsAnswerTimeout = 5.0f;

    void ShowPrivacyAndTerms();
    void ContinueWithoutGdpr(bool allowed);
    void PrivacyAndTermsAccepted(bool buttonClicked);
    void ShowPrivacy();
    void ShowTerms();
    // Saved music, sound and vibration onto the buses, the interface sounds and the vibrator.
    static void SetSettings();
    void OnApplicationFocus(bool focused);
    void OnApplicationPause(bool paused);

    Phase CurrentPhase() const { return _phase; }
    // The advertising layer never answered and the game started without it.
    bool StartedWithoutAds() const { return _startedWithoutAds; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void InitCallback();
    void OnVisibility(bool shown);
    void StartGame();
    engine::Routine HideFadeAfter(float seconds);
    engine::Routine StartAfterOneFrame();

    Phase _phase = Phase::WaitingForAds;
    float _waited = 0;
    bool _startedWithoutAds = false;
};

}  // namespace Korvane::Managers
