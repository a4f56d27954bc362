/*
 * Builds the coin badge and rolls its number towards the profile's coins. The coins event sets a
 * target and a rate of counting, and Update then steps the shown value frame by frame until it
 * equals the target. The profile is read here and never written. Start takes the profile's coins
 * as both the shown value and the target, so the first display does not count up from zero.
 */
#include "game/interface/CoinsUI.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiView.h"
#include "game/common/InGameEvents.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

namespace {

// The scene's manager of that kind, without making one where there is none.
template <class T>
T* SceneManager(const engine::Scene& scene) {
    // The search also finds a manager that is in the scene while Exists() still says no.
    // Instance() is reached only after one of the two tests succeeds.
    return T::Exists() || scene.FindObjectOfType<T>() ? T::Instance() : nullptr;
}

}  // namespace

CoinsUI* CoinsUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "CoinsUI");
    root->Stretch();
    auto* panel = root->gameObject().AddComponent<CoinsUI>();
    panel->Build(*root);
    return panel;
}

void CoinsUI::Build(engine::RectTransform& root) {
    engine::RectTransform* badge = UiKit::Panel(&root, "CoinsCounter", "badge");
    badge->Place({1, 1}, {-36, -40}, {320, 100}, {1, 1});

    engine::UiImage* coin = UiKit::Icon(badge, "CoinIcon", "HC_CoinIconShiny");
    auto* coinRect = coin->gameObject().GetComponent<engine::RectTransform>();
    coinRect->Place({0, 0.5f}, {10, 0}, {88, 88}, {0, 0.5f});
    _coinIcon = coinRect;

    engine::Text* text = UiKit::Text(badge, "MoneyText", "counter", "0");
    // The coin ends at 10 + 88 = 98, so an inset of 108 keeps long numbers clear of it.
    text->gameObject().GetComponent<engine::RectTransform>()->Stretch(108, 8, 26, 8);
    text->Alignment = engine::TextAnchor::MiddleRight;
    _moneyText = text;

    _uiView = UiKit::View(badge);

    if (UIManager* ui = SceneManager<UIManager>(scene())) {
        // The callback stays with the manager, so it holds a Ref and answers 0 once the counter is
        // gone.
        engine::Ref<CoinsUI> self = this;
        ui->CoinsShownValue = [self] {
            CoinsUI* c = self.get();
            return c ? c->CurrentMoney() : 0;
        };
    }
}

void CoinsUI::ShowUI() {
    if (engine::UiView* v = _uiView.get()) v->Show();
}

void CoinsUI::HideUI(bool force) {
    // The view's flag is the reverse: force = true calls Hide(false).
    if (engine::UiView* v = _uiView.get()) v->Hide(!force);
}

bool CoinsUI::IsShown() const {
    engine::UiView* v = _uiView.get();
    return v && v->IsShown();
}

void CoinsUI::OnEnable() {
    _subscription =
        engine::EventHub::Instance().Subscribe(InGameEvents::OnCoinsUIUpdated, [this]() { OnCoinsUIUpdated(); });
}

void CoinsUI::OnDisable() {
    // The handler captures a bare this, so it must leave the hub here; 0 means not subscribed.
    if (_subscription) engine::EventHub::Instance().Unsubscribe(_subscription);
    _subscription = 0;
}

void CoinsUI::Start() {
    SetCurrentCoins(Data::PlayerData::Instance().Money);
    _destinationMoney = _currentMoney;
    _moneyDiff = 0;
}

void CoinsUI::SetCurrentCoins(int money) {
    _currentMoney = money;
    if (engine::Text* t = _moneyText.get()) t->SetText(std::to_string(money));
}

void CoinsUI::OnCoinsUIUpdated() {
    _destinationMoney = Data::PlayerData::Instance().Money;
    // Measured once per event from the value on show, so the rate stays even, and an event in
    // mid-count carries on from there.
    _moneyDiff = static_cast<float>(_destinationMoney) - static_cast<float>(_currentMoney);
    _moneyDifSign = _moneyDiff >= 0 ? 1 : -1;
}

// With 50 coins to gain, a frame of 1/60 s gives 50 * 1.8 / 60 = 1.5, rounded up to 2. With 20 to
// lose it gives -0.6, which rounds to 0 and is then made -1.
void CoinsUI::Update() {
    if (_currentMoney == _destinationMoney) return;
    // The counter is interface: it counts on in a paused game too.
    int step = static_cast<int>(std::ceil(_moneyDiff * scene().time().unscaledDeltaTime * CountSpeed));
    // Upwards the ceiling always moves at least one coin; downwards it would round to zero
    // for small losses and stall, so a decrease also moves at least one.
    if (_moneyDifSign < 0 && step > -1) step = -1;
    int shown = _currentMoney + step;
    // Stops a step that would pass the target: 99 + 2 on the way to 100 shows 100. Without it the
    // equality test above might never end the count.
    if ((_moneyDifSign > 0 && shown > _destinationMoney) || (_moneyDifSign < 0 && shown < _destinationMoney))
        shown = _destinationMoney;
    SetCurrentCoins(shown);
}

}  // namespace Korvane::InGame::UI
