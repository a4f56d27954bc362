#pragma once
// An in-match offer of a video for a help: shown by the match driver, it counts its offer
// time down on a bar (stopping while the game is paused) and hides itself when the time is
// up. A press asks for the video; its flag on the match driver is set while the video is on
// screen; the reward for this button's placement applies the help. The boost and freeze
// buttons are the two kinds.
#include <string>

#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class Button;
class RectTransform;
class Slider;
}  // namespace engine

namespace Korvane::InGame::UI {

class TimedOfferButton : public ViewPanel {
public:
    float OfferTime = 7.0f;

    // The interface manager's show and hide go to the offer.
    void ShowUI() override { ShowOffer(); }
    void HideUI(bool force = false) override { HideOffer(force); }
    bool IsShown() const override { return _shown; }

    virtual void ShowOffer();
    void HideOffer(bool force);
    // The button's press.
    void OnFreezeClick();

    float OfferTimer() const { return _offerTimer; }
    float SliderValue() const;

protected:
    // The button, the bar and the view on `rect`, which this component sits on.
    void Build(engine::RectTransform* rect, engine::Button* button);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Keeps the reward handlers while the offer is hidden (the boost: granted for the menu's boosted start too).
    void ListenWhileHidden();

    virtual const char* Placement() const = 0;
    virtual bool& VideoUnderWay() const = 0;  // the match driver's flag for this help
    virtual void Apply() = 0;

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<engine::Slider> _slider;
    bool _listenWhileHidden = false;
    float _offerTimer = 0;
    bool _shown = false;
    engine::SubscriptionId _rewardedSubscription = 0;
    engine::SubscriptionId _displayedSubscription = 0;
};

}  // namespace Korvane::InGame::UI
