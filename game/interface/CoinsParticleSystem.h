#pragma once
// The payout: a burst of coins pops out at a point of the screen and flies to the coin
// counter. The first coin to arrive adds the whole reward to the profile, saves it and tells
// the counters, which then count up; every arriving coin gives a soft tap of the vibrator.
// Coins are credited here, not by the screens that start a payout.
//
//   auto* payout = CoinsParticleSystem::Create(canvasRoot);
//   payout->SetEndPoint(coins->CoinIcon());
//   payout->SetStartScreenPoint(rewardLabelCentre);        // or SetStartCanvasPoint / SetStartPoint
//   payout->StartParticles(level->Reward());
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame::UI {

class CoinsParticleSystem : public engine::Component {
public:
    static constexpr float DelayBetweenCoins = 0.05f;
    static constexpr float PopTime = 0.4f;
    static constexpr float MinFlightTime = 0.8f;
    static constexpr float MaxFlightTime = 1.2f;

    // A layer over the whole of `parent` that takes no touches, holding the coin images
    // (inactive until a payout). A payout moves it over its siblings, so the coins fly over
    // the panels beside it.
    static CoinsParticleSystem* Create(engine::RectTransform* parent, int coinsCount = 10);

    // Starts the payout of `currentReward` coins (0 flies the coins and credits nothing).
    void StartParticles(int currentReward);
    // Called when a coin reaches the counter.
    void CoinAtTheEndPosition(engine::RectTransform* coin);

    // Where the coins pop out: a point of the screen in pixels (y down), of the reference
    // canvas (1080 x 2340, y up), or the centre of an interface element.
    void SetStartScreenPoint(engine::Vec2 pixels);
    void SetStartCanvasPoint(engine::Vec2 point);
    void SetStartPoint(const engine::RectTransform& element);
    // Where they fly to; without one, the coin of the first coin counter in the scene.
    void SetEndPoint(engine::RectTransform* endPoint) { _endPoint = endPoint; }

    int RewardToAdd() const { return _rewardToAdd; }
    void SetRewardToAdd(int reward) { _rewardToAdd = reward; }
    // The payout steps, for screens that set the reward themselves:
    //   payout->SetRewardToAdd(reward); payout->StartRoutine(payout->StartParticlesRoutine());
    engine::Routine StartParticlesRoutine();
    const std::vector<engine::Ref<engine::RectTransform>>& Coins() const { return _coins; }
    int CoinsCount() const { return _coinsCount; }

private:
    void Build(int coinsCount);
    void Launch(std::size_t index);
    // A point of the canvas in the coordinates the coins are placed in.
    engine::Vec2 ToLocal(engine::Vec2 canvasPoint) const;
    engine::Vec2 EndCanvasPoint() const;

    int _coinsCount = 10;
    engine::Ref<engine::RectTransform> _coinsStartPosition;
    engine::Ref<engine::RectTransform> _endPoint;
    std::vector<engine::Ref<engine::RectTransform>> _coins;
    std::vector<engine::Tween> _flights;
    int _rewardToAdd = 0;
    bool _landedThisPayout = false;
    // The flights' own draws: a payout must not move the battle's shared random source.
    engine::Random _random{0x636f696e};
};

}  // namespace Korvane::InGame::UI
