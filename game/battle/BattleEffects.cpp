/*
 * Builds the templates for the capture flags and the fight spark, hands them to the code that
 * plays them, and rations sparks by game time. Both templates go through one helper, which seeds
 * each new particle component from a shared count. Install leaves the flags out when there is no
 * gameplay manager, so it has to run once that manager exists.
 */
#include "game/battle/BattleEffects.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/SoldierTemplates.h"

namespace Korvane::InGame {

namespace {

// A different, repeatable seed for every effect made.
std::uint32_t NextSeed() {
    // Odd multipliers and the shift-xor map different counts to different seeds, so none repeats
    // until the 32-bit count wraps.
    static std::uint32_t count = 0;
    std::uint32_t x = ++count * 0x9E3779B9u;
    x ^= x >> 16;
    return x * 0x85EBCA6Bu;
}

engine::Template Seeded(const char* name, engine::ParticleSettings settings) {
    engine::Template t;
    t.name = name;
    // The settings are captured by copy because the build function outlives this call.
    t.build = [settings](engine::GameObject& root) {
        auto* fx = root.AddComponent<engine::ParticleEffect>();
        fx->settings = settings;
        fx->SetSeed(NextSeed());
    };
    return t;
}

}  // namespace

engine::Template BattleEffects::CaptureFlags() {
    // White flags, tinted by the match driver with the new owner's colour.
    engine::ParticleSettings s = engine::ParticleEffect::Flags({{1, 1, 1, 1}});
    s.burstCount = 18;
    s.lifetime = {0.8f, 1.3f};
    s.speed = {3.5f, 6.5f};
    s.startSize = {0.18f, 0.28f};
    // The name starts with "Flag": the match driver colours the effect found by that name.
    return Seeded("FlagBurst", s);
}

engine::Template BattleEffects::FightSpark() {
    engine::ParticleSettings s;
    s.burstCount = 6;
    s.lifetime = {0.18f, 0.32f};
    s.speed = {1.5f, 3.0f};
    s.direction = engine::Vec3::Up();
    s.spreadAngle = 70;
    s.gravity = {0, -4.0f, 0};
    s.startColor = {1.0f, 0.95f, 0.7f, 1.0f};
    s.endColor = {1.0f, 0.55f, 0.2f, 0.0f};
    s.startSize = {0.08f, 0.14f};
    s.endSizeFactor = 0.2f;
    s.shape = engine::ParticleShape::Spark;
    return Seeded("FightSpark", s);
}

bool BattleEffects::TakeFightSpark(double now) {
    static double windowStart = -1;
    static int taken = 0;
    // A clock that has gone back also opens a new window; otherwise sparks would be refused until
    // the old time was reached again. For a window opened at 2.0, six calls return true and later
    // ones false until about 2.1.
    if (now < windowStart || now >= windowStart + SparkWindow) {
        windowStart = now;
        taken = 0;
    }
    return taken++ < SparksPerWindow;
}

void BattleEffects::Install() {
    if (auto* gameplay = Managers::GameplayManager::Instance()) gameplay->SetCaptureEffect(CaptureFlags());
    SoldierTemplates::SetFightEffect(FightSpark());
}

}  // namespace Korvane::InGame
