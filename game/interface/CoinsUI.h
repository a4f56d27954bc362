#pragma once
// The coin counter in the top-right corner: a coin and the player's coins. When the profile's
// coins change ("OnCoinsUIUpdated") it counts from the value it shows to the new one in about
// half a second. It listens while it exists, so a change made while it is hidden is counted
// when it shows again.
#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "game/interface/UIPanel.h"

namespace engine {
class RectTransform;
class Text;
class UiView;
}  // namespace engine

namespace Korvane::InGame::UI {

class CoinsUI : public UIPanel {
public:
    // Speed of the count: the whole difference takes 1 / CountSpeed seconds.
    static constexpr float CountSpeed = 1.8f;

    // The counter pinned to the top-right corner of `parent`; the panel object fills `parent`
    // and the counter is its child "CoinsCounter" (shown at once). Also answers
    // UIManager::CoinsShownValue when the manager exists.
    static CoinsUI* Create(engine::RectTransform* parent);

    void ShowUI() override;
    void HideUI(bool force = false) override;
    bool IsShown() const override;

    // Shows `money` now.
    void SetCurrentCoins(int money);
    // Handler of "OnCoinsUIUpdated": count towards the profile's coins.
    void OnCoinsUIUpdated();

    int CurrentMoney() const { return _currentMoney; }
    int DestinationMoney() const { return _destinationMoney; }
    engine::Text* MoneyText() const { return _moneyText.get(); }
    // Where flying coins land: the counter's coin.
    engine::RectTransform* CoinIcon() const { return _coinIcon.get(); }
    engine::UiView* View() const { return _uiView.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Build(engine::RectTransform& root);

    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::RectTransform> _coinIcon;
    engine::Ref<engine::UiView> _uiView;
    int _currentMoney = 0;
    int _destinationMoney = 0;
    float _moneyDiff = 0;
    int _moneyDifSign = 1;
    engine::SubscriptionId _subscription = 0;
};

}  // namespace Korvane::InGame::UI
