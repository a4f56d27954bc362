/*
 * Decides when to ask for a rating, shows the prompt with time stopped and handles the answer.
 * TryShowRateView applies the conditions, while ShowView skips them and records an attempt
 * straight away. Each star reports through SetRating, and Update then enables the rate button once
 * a rating is chosen. _shown guards both answer buttons and has to change together with the time
 * scale.
 */
#include "game/interface/RateController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/interface/RateStar.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

using Data::PlayerData;

RateController* RateController::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "RateController");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 900});
    auto* prompt = root->gameObject().AddComponent<RateController>();
    RectOf(UiKit::Label(card, "Title", "title", "UI.Rate.Title"))->Place({0.5f, 1.0f}, {0, -120}, {840, 150});
    RectOf(UiKit::Label(card, "Body", "body", "UI.Rate.Body"))->Place({0.5f, 1.0f}, {0, -260}, {780, 120});
    engine::RectTransform* row = UiKit::Group(card, "Stars");
    row->Place({0.5f, 0.5f}, {0, 10}, {800, 150});
    // Star i carries rating i + 1 and is anchored at 0.1 + 0.2 * i of the row. In the 800-wide row
    // that puts the centres at 80, 240, 400, 560 and 720, leaving 20 between stars 140 wide.
    for (int i = 0; i < 5; ++i) {
        RateStar* star = RateStar::Create(row, i + 1);
        RectOf(star)->Place({0.1f + 0.2f * static_cast<float>(i), 0.5f}, {0, 0}, {140, 140});
        prompt->_stars[static_cast<std::size_t>(i)] = star;
    }
    engine::Button* rate = UiKit::Button(card, "RateButton", "primary", "UI.Rate.Rate");
    RectOf(rate)->Place({0.5f, 0.0f}, {0, 260}, {600, 170});
    rate->OnClick.AddListener([prompt] { prompt->OnClickRate(); });
    prompt->_rateUIButton = rate;
    engine::Button* later = UiKit::Button(card, "LaterButton", "ghost", "UI.Rate.Later");
    RectOf(later)->Place({0.5f, 0.0f}, {0, 100}, {500, 110});
    later->OnClick.AddListener([prompt] { prompt->OnClickLater(); });
    UiKit::View(root);
    root->gameObject().SetActive(false);
    return prompt;
}

bool RateController::TryShowRateView() {
    const PlayerData& data = PlayerData::Instance();
    // With MaxAttempts at 3, two earlier attempts still pass and three do not.
    if (_shown || data.Rated || data.RateUsAttempts > MaxAttempts - 1 || data.LevelNumber < FirstLevel) return false;
    // Unscaled time keeps counting while the time scale is 0. Exactly 30 seconds is still too
    // early.
    if (scene().time().unscaledTime <= SecondsAfterStart) return false;
    // Offered once for a level: the menu may be entered again before another level is played.
    if (_offeredAtLevelCount == data.LevelCount) return false;
    // Dividing by the ticks of one minute gives minutes, so a last offer one day ago yields 1440.
    const double minutes = static_cast<double>(PlayerData::UtcNow().Ticks - data.RateUsLastTime.Ticks) /
                           (60.0 * Data::DateTime::TicksPerSecond);
    const double wait = data.RateUsAttempts < 1 ? 0.0 : MinutesBetween;
    // The first offer has no wait, so the level clause matters only when the saved time lies ahead
    // of the clock: minutes is then negative and fails against 0, but five levels with no attempts
    // still pass. After one attempt, such a clock refuses the offer until it has caught up and a
    // day has passed.
    if (!(minutes >= wait || (data.LevelCount >= 5 && data.RateUsAttempts <= 0))) return false;
    ShowView();
    return true;
}

// The attempt is counted and saved on showing, not on answering, so a prompt that is ignored or
// cut short by quitting still uses one up. The stars get their controller here; without it their
// presses do nothing.
void RateController::ShowView() {
    for (auto& star : _stars)
        if (RateStar* s = star.get()) s->Initialize(this);
    View().Show();
    PlayerData& data = PlayerData::Instance();
    data.RateUsLastTime = PlayerData::UtcNow();
    data.RateUsAttempts += 1;
    data.Save();
    _offeredAtLevelCount = data.LevelCount;
    scene().SetTimeScale(0);
    _shown = true;
    _lastRating = 0;
    // Applies the button rule at once, so a rate button left enabled by an earlier showing goes
    // back to disabled.
    Update();
}

// Restores the time scale only if the prompt was up, so hiding an unshown prompt does not override
// a scale set elsewhere. Unlike the two answer buttons, this sends no event.
void RateController::HideUI(bool force) {
    if (_shown) scene().SetTimeScale(1);
    _shown = false;
    View().Hide(!force);
}

void RateController::Update() {
    if (!_shown) return;
    if (engine::Button* rate = _rateUIButton.get()) {
        const bool chosen = _lastRating != 0;
        // Restyles only on a change, not on every frame.
        if (rate->Interactable != chosen) {
            rate->Interactable = chosen;
            UiKit::SetButtonStyle(rate, chosen ? "primary" : "ghost");
        }
    }
}

void RateController::SetRating(int rating) {
    for (auto& star : _stars)
        if (RateStar* s = star.get()) s->SetFilling(false);
    _lastRating = rating;
    // A rating of 3 fills the stars whose RatingOnClick is 1, 2 and 3.
    for (auto& star : _stars)
        if (RateStar* s = star.get()) s->SetFilling(rating >= s->RatingOnClick);
}

void RateController::Close() {
    scene().SetTimeScale(1);
    _shown = false;
    View().Hide(true);
}

void RateController::OnClickLater() {
    // Close clears _shown, so a second press while the prompt is hiding sends no second event. The
    // 0 sent below stands for no rating.
    if (!_shown) return;
    Close();
    AppMetricas::AppMetricaEvents::SendRateUs(0);
}

void RateController::OnClickRate() {
    if (!_shown || _lastRating == 0) return;
    PlayerData& data = PlayerData::Instance();
    // Saved before the browser opens, so the answer is kept even if the player does not come back
    // to the game.
    data.Rated = true;
    data.Save();
    if (_lastRating == 5) {
        engine::Log::Info("RateController: opening the store page " + StoreUrl);
        if (!StoreUrl.empty()) engine::Services::Platform().OpenUrl(StoreUrl);
    }
    AppMetricas::AppMetricaEvents::SendRateUs(_lastRating);
    Close();
}

}  // namespace Korvane::InGame::UI
