#pragma once
// The rating prompt: offered in the main menu after won levels, at most three times and a day
// apart, and never again once rated. The game stands still behind it. Five stars open the
// game's store page in the system browser; fewer only thank the player.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Korvane::InGame::UI {

class RateStar;

class RateController : public ViewPanel {
public:
    static constexpr int MaxAttempts = 3;
    static constexpr int FirstLevel = 3;
    static constexpr double SecondsAfterStart = 30.0;
    static constexpr double MinutesBetween = 1440.0;

    static RateController* Create(engine::RectTransform* parent);

    // The store page five stars open (set from the start-up settings).
    std::string StoreUrl;

    // The rule of the offer; true when the prompt came up.
    bool TryShowRateView();
    void TryShowUI() override { TryShowRateView(); }
    void ShowUI() override { ShowView(); }
    void HideUI(bool force = false) override;
    bool IsShown() const override { return _shown; }
    void ShowView();
    void SetRating(int rating);
    void OnClickLater();
    void OnClickRate();
    int LastRating() const { return _lastRating; }

protected:
    void Update() override;

private:
    void Close();

    std::array<engine::Ref<RateStar>, 5> _stars;
    engine::Ref<engine::Button> _rateUIButton;
    bool _shown = false;
    int _lastRating = 0;
    int _offeredAtLevelCount = -1;
};

}  // namespace Korvane::InGame::UI
