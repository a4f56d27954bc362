/*
 * Spawns particle effects in a scene, ticks it by hand in fixed steps and checks the particles and
 * how long the effect object lives. Particles appear only once the scene has ticked, so each test
 * ticks before reading them. Tests that wait for the effect to go hold it in a Ref, which turns
 * false when the object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"

using namespace engine;

namespace {

ParticleSettings ShortBurst() {
    // A narrow range of lifetimes lets the tests work out when particles may die.
    ParticleSettings s = ParticleEffect::Burst({1, 0.5f, 0, 1});
    s.lifetime = {0.3f, 0.5f};
    return s;
}

TEST(RenderParticles, EffectDestroysItselfAfterTheLastParticleDies) {
    Scene scene(7);
    Ref<GameObject> effect = ParticleEffect::Spawn(scene, ShortBurst(), {1, 2, 3});
    scene.Tick(0.02f);  // starts on its first frame
    ASSERT_TRUE(effect);
    ParticleEffect* pe = effect->GetComponent<ParticleEffect>();
    EXPECT_EQ(pe->ParticleCount(), ShortBurst().burstCount);
    for (const auto& p : pe->particles()) EXPECT_LT(Vec3::Distance(p.position, {1, 2, 3}), 0.5f);
    for (int i = 0; i < 12; ++i) scene.Tick(0.02f);  // 0.26 s: none has lived its shortest life yet
    EXPECT_TRUE(effect);
    // That makes 33 ticks, 0.66 s, against a longest life of 0.5 s.
    for (int i = 0; i < 20; ++i) scene.Tick(0.02f);  // past the longest lifetime
    EXPECT_FALSE(effect) << "gone once emission is over and no particle is left";
}

TEST(RenderParticles, EmissionOverTimeKeepsTheEffectAliveForItsDuration) {
    Scene scene(7);
    ParticleSettings s = ShortBurst();
    // Without a burst, the particles counted come from the emission rate alone.
    s.burstCount = 0;
    s.emissionRate = 50;
    s.duration = 1.0f;
    Ref<GameObject> effect = ParticleEffect::Spawn(scene, s, {});
    int emitted = 0;
    for (int i = 0; i < 50; ++i) {
        scene.Tick(0.02f);
        // The highest count is kept because particles die while others appear. Even with the
        // shortest life, 50/s * 0.3 s leaves about 15 alive at once.
        if (effect) emitted = std::max(emitted, effect->GetComponent<ParticleEffect>()->ParticleCount());
    }
    EXPECT_TRUE(effect) << "still emitting or its last particles still alive at 1.0 s";
    EXPECT_GE(emitted, 12);  // about 50/s with lives of 0.3-0.5 s
    for (int i = 0; i < 30; ++i) scene.Tick(0.02f);
    EXPECT_FALSE(effect);
}

TEST(RenderParticles, SameSeedSameParticles) {
    auto run = [](std::uint64_t seed) {
        Scene scene(seed);
        GameObject* go = ParticleEffect::Spawn(scene, ParticleEffect::Explosion(), {});
        for (int i = 0; i < 5; ++i) scene.Tick(1.0f / 30.0f);
        std::vector<float> xs;
        for (const auto& p : go->GetComponent<ParticleEffect>()->particles()) xs.push_back(p.position.x);
        return xs;
    };
    // Exact equality is right here: the same seed and steps repeat the same arithmetic.
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST(RenderParticles, ColourAndSizeFollowTheLifetime) {
    Scene scene(1);
    ParticleSettings s = ShortBurst();
    s.startColor = {1, 1, 1, 1};
    s.endColor = {1, 1, 1, 0};
    s.startSize = {1, 1};
    s.endSizeFactor = 0.5f;
    GameObject* go = ParticleEffect::Spawn(scene, s, {});
    scene.Tick(0.01f);
    auto* pe = go->GetComponent<ParticleEffect>();
    // A copy, so its age can be set without disturbing the effect.
    ParticleEffect::Particle p = pe->particles().front();
    // Halfway through life, alpha is midway from 1 to 0, and size midway from 1 to 1 * 0.5, which
    // is 0.75.
    p.age = p.lifetime * 0.5f;
    EXPECT_NEAR(pe->ColorOf(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(pe->SizeOf(p), 0.75f, 1e-4f);
}

}  // namespace
