/*
 * Flies a pool of coin icons from a start point to the coin counter and credits the reward when
 * the first one lands. Build makes the coins once, hidden; the SetStart methods move the start
 * point, and StartParticles stores the reward and launches the coins one after another. The
 * tween's callback ends in CoinAtTheEndPosition, which pays, plays the sound and hides the coin
 * for the next payout. Points are kept in the root's local space, measured from its lower left
 * corner.
 */
#include "game/interface/CoinsParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/services/Services.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/common/InGameEvents.h"
#include "game/device/SoundNames.h"
#include "game/device/Vibration.h"
#include "game/interface/CoinsUI.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

namespace {

constexpr float kCoinSize = 110;

engine::Vec2 Centre(const engine::RectF& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

CoinsParticleSystem* CoinsParticleSystem::Create(engine::RectTransform* parent, int coinsCount) {
    engine::RectTransform* root = UiKit::Group(parent, "CoinsParticleSystem");
    root->Stretch();
    auto* payout = root->gameObject().AddComponent<CoinsParticleSystem>();
    payout->Build(coinsCount);
    return payout;
}

void CoinsParticleSystem::Build(int coinsCount) {
    auto* root = GetComponent<engine::RectTransform>();
    _coinsCount = coinsCount > 0 ? coinsCount : 0;
    engine::RectTransform* start = root->CreateChild("CoinsStartPosition");
    // Anchored to the corner like the coins, so its AnchoredPosition can be copied to them
    // directly. The start is the middle of the root until a caller sets another.
    start->Place({0, 0}, {root->Size().x * 0.5f, root->Size().y * 0.5f}, {10, 10});
    _coinsStartPosition = start;
    for (int i = 0; i < _coinsCount; ++i) {
        engine::UiImage* coin = UiKit::Icon(root, "Coin", "HC_CoinIconShiny");
        auto* rect = coin->gameObject().GetComponent<engine::RectTransform>();
        rect->Place({0, 0}, {0, 0}, {kCoinSize, kCoinSize});
        coin->gameObject().SetActive(false);
        _coins.emplace_back(rect);
    }
    // One flight for each coin under the same index, so Launch can stop the earlier flight of the
    // coin it reuses.
    _flights.resize(_coins.size());
}

// Subtracts the root's corner: with the root at (100, 50), the canvas point (300, 400) becomes
// (200, 350).
engine::Vec2 CoinsParticleSystem::ToLocal(engine::Vec2 canvasPoint) const {
    const engine::RectF r = GetComponent<engine::RectTransform>()->CanvasRect();
    return {canvasPoint.x - r.x, canvasPoint.y - r.y};
}

void CoinsParticleSystem::SetStartCanvasPoint(engine::Vec2 point) {
    if (engine::RectTransform* start = _coinsStartPosition.get()) start->AnchoredPosition = ToLocal(point);
}

void CoinsParticleSystem::SetStartScreenPoint(engine::Vec2 pixels) {
    engine::Canvas* canvas = GetComponent<engine::RectTransform>()->canvas();
    SetStartCanvasPoint(canvas ? canvas->ScreenToCanvas(pixels) : pixels);
}

void CoinsParticleSystem::SetStartPoint(const engine::RectTransform& element) {
    SetStartCanvasPoint(Centre(element.CanvasRect()));
}

// Takes the end point that was set, else the icon of a CoinsUI found in the scene. It is read at
// each launch, so a coin already flying does not follow a counter that moves.
engine::Vec2 CoinsParticleSystem::EndCanvasPoint() const {
    engine::RectTransform* end = _endPoint.get();
    if (!end)
        if (CoinsUI* counter = scene().FindObjectOfType<CoinsUI>()) end = counter->CoinIcon();
    if (end) return Centre(end->CanvasRect());
    // No counter at all: the top-right corner, where it would be.
    const engine::RectF r = GetComponent<engine::RectTransform>()->CanvasRect();
    return {r.xMax() - 100, r.yMax() - 110};
}

void CoinsParticleSystem::StartParticles(int currentReward) {
    _rewardToAdd = currentReward;
    StartRoutine(StartParticlesRoutine());
}

engine::Routine CoinsParticleSystem::StartParticlesRoutine() {
    // Over every panel beside it, whatever was made after it.
    if (engine::Transform* parent = transform().parent()) transform().SetSiblingIndex(parent->childCount() - 1);
    _landedThisPayout = false;
    // The counters re-read the profile; nothing is credited yet.
    engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
    for (std::size_t i = 0; i < _coins.size(); ++i) {
        Launch(i);
        co_await engine::WaitForSecondsRealtime{DelayBetweenCoins};
    }
}

void CoinsParticleSystem::Launch(std::size_t index) {
    engine::RectTransform* coin = _coins[index].get();
    engine::RectTransform* start = _coinsStartPosition.get();
    if (!coin || !start) return;
    // An old flight still running would pull the coin elsewhere and its callback would hide it in
    // the middle of the new one.
    _flights[index].Kill();
    const engine::Vec2 from = start->AnchoredPosition;
    const engine::Vec2 to = ToLocal(EndCanvasPoint());
    coin->AnchoredPosition = from;
    coin->gameObject().SetActive(true);
    coin->transform().SetLocalScale({0, 0, 0});

    // Out sideways and upwards by up to an eighth of the screen's width, then to the counter.
    engine::Random& random = _random;
    // A canvas 1080 wide gives 135, the same reach as the fallback without a canvas. The sideways
    // factor runs from -1 to 1 and the upward one from 0 to 1, so no coin pops downwards.
    const float m = GetComponent<engine::RectTransform>()->canvas()
                        ? GetComponent<engine::RectTransform>()->canvas()->Size().x * 0.125f
                        : 135.0f;
    const float rx = random.Range(-1.0f, 1.0f);
    const float ry = random.Range(0.0f, 1.0f);
    const float flight = random.Range(MinFlightTime, MaxFlightTime);
    // The callback runs later, when the coin may be gone; the Ref lets it check.
    engine::Ref<engine::RectTransform> coinRef = coin;
    engine::Sequence s = engine::tween::Sequence(coin->gameObject());
    // Two stages, with Join running the scaling beside the movement: the coin grows to full size
    // while popping out, then shrinks to half on its way to the counter.
    s.Append(
         engine::tween::AnchorPos(*coin, from + engine::Vec2{rx * m, ry * m}, PopTime).SetEase(engine::Ease::InOutCirc))
        .Join(engine::tween::Scale(coin->transform(), 1.0f, PopTime).SetEase(engine::Ease::OutBack))
        .Append(engine::tween::AnchorPos(*coin, to, flight).SetEase(engine::Ease::InBack))
        .Join(engine::tween::Scale(coin->transform(), 0.5f, flight).SetEase(engine::Ease::InOutBack))
        .AppendCallback([this, coinRef] {
            if (engine::RectTransform* c = coinRef.get()) CoinAtTheEndPosition(c);
        });
    // Interface time: the payout runs on while the game stands still.
    s.SetUpdate(true);
    _flights[index] = s;
}

void CoinsParticleSystem::CoinAtTheEndPosition(engine::RectTransform* coin) {
    // The first coin to land pays the whole reward. With 500 to add and ten coins, it adds 500 and
    // sets the rest to 0, so the other nine add nothing. Flight times are random, so the first to
    // land need not be the first launched.
    if (_rewardToAdd > 0) {
        Data::PlayerData& profile = Data::PlayerData::Instance();
        profile.Money += _rewardToAdd;
        profile.Save();
        // Published after the money is added, so that counters reading the profile find the new
        // total.
        engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
        _rewardToAdd = 0;
    }
    // The sound plays once for a payout, while the vibration below comes with every landing.
    if (!_landedThisPayout) {
        _landedThisPayout = true;
        engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Reward);
    }
    if (coin) coin->gameObject().SetActive(false);
    Utility::Vibration::Vibrate(engine::HapticType::SoftImpact);
}

}  // namespace Korvane::InGame::UI
