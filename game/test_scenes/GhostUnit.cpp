/*
 * Counts down a random wait while the unit walks, then lifts its body and lets it drop back,
 * moving only the body's local position so that the unit's place on the road is untouched.
 */
#include "game/test_scenes/GhostUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace Korvane::CPITests {

void GhostUnit::Start() {
    // Seeding from the spawn number gives each number its own hops, the same in every run.
    _random.Seed(0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(SpawnNumber()));
    _jumpTimer = _random.Range(MinHopWait, MaxHopWait);
}

void GhostUnit::OnUpdate() {
    if (!Walking()) return;
    const float dt = scene().time().deltaTime;
    if (_jumpTimer <= 0) Hop();
    else _jumpTimer -= dt;
    CheckContacts(dt);
}

void GhostUnit::Hop() {
    engine::GameObject* body = Body();
    // The next wait is drawn before the body check, so a unit without a body waits again instead
    // of retrying every frame.
    _jumpTimer = _random.Range(MinHopWait, MaxHopWait);
    if (!body) return;
    const float height = _random.Range(MinHopHeight, MaxHopHeight);
    _hop = engine::tween::Sequence(*body);
    _hop.Append(engine::tween::LocalMove(body->transform(), engine::Vec3::Up() * height, HopHalfTime))
        .Append(engine::tween::LocalMove(body->transform(), {0, 0, 0}, HopHalfTime).SetEase(engine::Ease::InCirc));
    ++_hops;
}

}  // namespace Korvane::CPITests
