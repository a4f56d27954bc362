#pragma once
// The demonstration level's soldier: walks and fights like any other, but hops along the
// road (a quick lift of its body now and then) and keeps no life time.
#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "game/battle/TestFollower.h"

namespace Korvane::CPITests {

class GhostUnit : public InGame::TestFollower {
public:
    static constexpr float MinHopWait = 0.35f;
    static constexpr float MaxHopWait = 1.0f;
    static constexpr float MinHopHeight = 0.25f;
    static constexpr float MaxHopHeight = 0.75f;
    static constexpr float HopHalfTime = 0.15f;

    void OnUpdate() override;
    int Hops() const { return _hops; }

protected:
    void Start() override;

private:
    void Hop();

    // Its own random source: the hops never take a draw from the match's.
    engine::Random _random;
    float _jumpTimer = 0;
    engine::Sequence _hop;
    int _hops = 0;
};

}  // namespace Korvane::CPITests
