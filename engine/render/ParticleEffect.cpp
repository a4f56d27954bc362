/*
 * Simulates short-lived particles and supplies ready-made settings for them. Play seeds the
 * effect's generator, emits the burst and opens a time window in which Update adds more particles
 * at a steady rate. Update then ages and moves the particles in one pass and may end the object
 * once nothing is left. Colour and size at a given moment are not stored: ColorOf and SizeOf
 * derive them from a particle's age and lifetime.
 */
#include "engine/render/ParticleEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// An effect that was already played by hand is left alone, so it does not get a second burst.
void ParticleEffect::Start() {
    if (playOnAwake && !_emitting && _particles.empty()) Play();
}

void ParticleEffect::Play() {
    // Takes one draw from the scene's generator on the first Play, and none after SetSeed; a
    // replay goes on with the effect's own sequence.
    if (!_seeded) {
        _random.Seed(scene().random().NextU32());
        _seeded = true;
    }
    _emitting = true;
    _emitTime = 0;
    _emitCarry = 0;
    Emit(settings.burstCount);
    if (settings.emissionRate <= 0 || settings.duration <= 0) _emitting = false;
}

void ParticleEffect::Stop() { _emitting = false; }

namespace {
// A unit direction at most `spread` degrees away from `axis`, uniform over that cap.
Vec3 RandomDirection(Random& rnd, Vec3 axis, float spreadDeg) {
    Vec3 a = axis.Normalized();
    if (a.SqrLength() < 1e-6f) a = Vec3::Up();
    float cosMax = std::cos(std::clamp(spreadDeg, 0.0f, 180.0f) * kDeg2Rad);
    // Drawing the cosine evenly, rather than the angle, gives equal areas of the cap equal
    // chances. A spread of 90 degrees draws from 0 to 1 (half the sphere), 180 from -1 to 1 (all
    // of it).
    float cosT = rnd.Range(cosMax, 1.0f);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = rnd.Range(0.0f, 2.0f * kPi);
    // The helper must not be parallel to the axis, or the cross product would vanish.
    Vec3 helper = std::fabs(a.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    Vec3 u = Vec3::Cross(helper, a).Normalized();
    Vec3 v = Vec3::Cross(a, u);
    return a * cosT + u * (sinT * std::cos(phi)) + v * (sinT * std::sin(phi));
}
}  // namespace

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    Vec3 origin = transform().position();
    _particles.reserve(_particles.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec3 dir = RandomDirection(_random, settings.direction, settings.spreadAngle);
        p.position = origin;
        // The cube root spreads the starts evenly through the ball: a draw of 0.125 lands at half
        // the radius, and the inner half holds an eighth of the volume.
        if (settings.startRadius > 0) {
            // One draw a statement: the order of two draws in one expression is the compiler's.
            const float radius = settings.startRadius * std::cbrt(_random.Value());
            p.position += RandomDirection(_random, Vec3::Up(), 180) * radius;
        }
        p.velocity = dir * _random.Range(settings.speed.x, settings.speed.y);
        p.age = 0;
        // Kept above zero because ColorOf and SizeOf divide by it.
        p.lifetime = std::max(0.01f, _random.Range(settings.lifetime.x, settings.lifetime.y));
        p.size = _random.Range(settings.startSize.x, settings.startSize.y);
        p.rotation = _random.Range(0.0f, 360.0f);
        p.angularSpeed = _random.Range(settings.angularSpeed.x, settings.angularSpeed.y);
        p.color =
            settings.palette.empty()
                ? Color{1, 1, 1, 1}
                : settings.palette[static_cast<std::size_t>(_random.Index(static_cast<int>(settings.palette.size())))];
        _particles.push_back(p);
    }
}

void ParticleEffect::Update() {
    float dt = scene().time().deltaTime;
    if (_emitting) {
        _emitTime += dt;
        // The part of this frame inside the window: with a duration of 0.6 and steps of 0.25, the
        // third frame starts at 0.5 and counts for 0.1.
        float active = std::min(dt, std::max(0.0f, settings.duration - (_emitTime - dt)));
        _emitCarry += active * settings.emissionRate;
        // Whole particles go out and the fraction waits: 18 a second at 1/60 s adds 0.3 a frame,
        // so the fourth frame emits one and keeps 0.2.
        int n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        Emit(n);
        if (_emitTime >= settings.duration) _emitting = false;
    }
    // Clamped so that a long frame stops a particle instead of reversing it: drag 3.5 over 0.5 s
    // would give -0.75.
    float damp = settings.drag > 0 ? std::max(0.0f, 1.0f - settings.drag * dt) : 1.0f;
    // Survivors move down over the dead in place and keep their order; w cannot pass r.
    std::size_t w = 0;
    for (std::size_t r = 0; r < _particles.size(); ++r) {
        Particle p = _particles[r];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + settings.gravity * dt) * damp;
        p.position += p.velocity * dt;
        p.rotation += p.angularSpeed * dt;
        _particles[w++] = p;
    }
    _particles.resize(w);
    if (settings.destroyWhenDone && !IsAlive()) scene().Destroy(&gameObject());
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    float t = math::Clamp01(p.age / p.lifetime);
    Color k = Color::Lerp(settings.startColor, settings.endColor, t);
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

float ParticleEffect::SizeOf(const Particle& p) const {
    float t = math::Clamp01(p.age / p.lifetime);
    return p.size * math::Lerp(1.0f, settings.endSizeFactor, t);
}

GameObject* ParticleEffect::Spawn(Scene& scene, const ParticleSettings& settings, Vec3 position, Transform* parent) {
    return scene.Instantiate(MakeTemplate("Effect", settings), position, Quat::Identity(), parent);
}

Template ParticleEffect::MakeTemplate(std::string name, ParticleSettings settings) {
    Template t;
    t.name = std::move(name);
    // The function owns its copy of the settings, so the template can outlive the caller's and
    // build more than once.
    t.build = [settings = std::move(settings)](GameObject& root) {
        root.AddComponent<ParticleEffect>()->settings = settings;
    };
    return t;
}

ParticleSettings ParticleEffect::Burst(Color color) {
    ParticleSettings s;
    s.burstCount = 24;
    s.lifetime = {0.35f, 0.7f};
    s.speed = {2.5f, 5.0f};
    s.direction = Vec3::Up();
    s.spreadAngle = 75;
    s.gravity = {0, -6.0f, 0};
    s.drag = 1.5f;
    s.startColor = color;
    s.endColor = color.WithAlpha(0);
    s.startSize = {0.25f, 0.42f};
    s.endSizeFactor = 0.2f;
    s.shape = ParticleShape::Circle;
    return s;
}

ParticleSettings ParticleEffect::Flags(std::vector<Color> colors) {
    ParticleSettings s;
    s.burstCount = 40;
    s.lifetime = {1.2f, 2.0f};
    s.speed = {5.0f, 9.0f};
    s.direction = Vec3::Up();
    s.spreadAngle = 35;
    s.gravity = {0, -7.0f, 0};
    s.drag = 1.2f;
    s.palette = colors.empty() ? std::vector<Color>{{0.25f, 0.5f, 1.0f, 1}, {1, 0.85f, 0.2f, 1}, {1, 1, 1, 1}}
                               : std::move(colors);
    s.startColor = {1, 1, 1, 1};
    s.endColor = {1, 1, 1, 0};
    s.startSize = {0.22f, 0.34f};
    s.endSizeFactor = 0.8f;
    s.angularSpeed = {-540, 540};
    s.shape = ParticleShape::Square;
    return s;
}

ParticleSettings ParticleEffect::Explosion(Color tint) {
    ParticleSettings s;
    s.burstCount = 36;
    s.lifetime = {0.4f, 0.9f};
    s.speed = {3.0f, 7.0f};
    s.direction = Vec3::Up();
    s.spreadAngle = 100;
    s.startRadius = 0.2f;
    s.gravity = {0, -2.0f, 0};
    s.drag = 3.5f;
    s.palette = {tint, {1.0f, 0.9f, 0.45f, 1}, {0.45f, 0.4f, 0.38f, 1}};
    s.startColor = {1, 1, 1, 1};
    s.endColor = {0.8f, 0.74f, 0.7f, 0};
    s.startSize = {0.5f, 0.85f};
    s.endSizeFactor = 1.5f;
    s.shape = ParticleShape::Circle;
    return s;
}

ParticleSettings ParticleEffect::Sparkles(Color color) {
    ParticleSettings s;
    s.burstCount = 14;
    // Over 0.6 s this adds 10.8, so ten whole particles after the burst of 14.
    s.emissionRate = 18;
    s.duration = 0.6f;
    s.lifetime = {0.5f, 0.9f};
    s.speed = {0.6f, 1.6f};
    s.direction = Vec3::Up();
    s.spreadAngle = 60;
    s.startRadius = 0.5f;
    s.gravity = {0, 0.8f, 0};
    s.drag = 0.5f;
    s.startColor = color;
    s.endColor = color.WithAlpha(0);
    s.startSize = {0.15f, 0.3f};
    s.endSizeFactor = 0.1f;
    s.angularSpeed = {-180, 180};
    s.shape = ParticleShape::Star;
    return s;
}

}  // namespace engine
