#pragma once
// Short particle effects (bursts, confetti flags, explosions, sparkles): simple particles
// with a velocity, gravity, drag and a lifetime, whose colour and size change over their
// life. An effect draws its particles facing the camera and, by default, destroys its
// object once it has emitted everything and the last particle has died.
//
//   engine::ParticleEffect::Spawn(scene, engine::ParticleEffect::Explosion(), position);
//
// Every effect draws its randomness from a generator seeded by one draw from the scene's
// random source, so a match stays the same for the same seed however many particles fly.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

enum class ParticleShape : std::uint8_t { Circle, Square, Star, Spark };

struct ParticleSettings {
    int burstCount = 20;     // particles emitted at once when the effect starts
    float emissionRate = 0;  // particles per second after the burst, for `duration` seconds
    float duration = 0;
    Vec2 lifetime{0.6f, 1.0f};  // seconds, random in the range
    Vec2 speed{2.0f, 4.0f};     // world units per second, random in the range
    Vec3 direction{0, 1, 0};    // main direction of flight
    float spreadAngle = 180;    // degrees away from the direction a particle may fly (180: any)
    float startRadius = 0;      // particles start within this distance of the effect
    Vec3 gravity{0, -9.8f, 0};
    float drag = 0;                // share of the velocity lost per second
    std::vector<Color> palette;    // each particle picks one at random (empty: white)...
    Color startColor{1, 1, 1, 1};  // ...multiplied by these two, blended over its life
    Color endColor{1, 1, 1, 0};
    Vec2 startSize{0.2f, 0.3f};    // world units, random in the range
    float endSizeFactor = 0.0f;    // size at the end of life as a share of the start size
    Vec2 angularSpeed{-360, 360};  // degrees per second (squares and stars spin)
    ParticleShape shape = ParticleShape::Circle;
    bool destroyWhenDone = true;  // destroy the object when nothing is left to draw
};

class ParticleEffect : public Renderer {
public:
    ParticleEffect() : Renderer(RendererKind::Particles, SortingLayer::Effects) { _receivesUpdates = true; }

    ParticleSettings settings;
    bool playOnAwake = true;  // starts on its first frame

    // Seeds the effect's own generator, so it takes no draw from the scene's random source
    // (effects that must leave a seeded match exactly as it would run without them).
    void SetSeed(std::uint32_t seed) {
        _random.Seed(seed);
        _seeded = true;
    }
    void Play();  // (re)starts emission: the burst, then the rate for the duration
    void Stop();  // no more emission; the living particles finish their lives
    bool IsEmitting() const { return _emitting; }
    // Emitting or any particle alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    struct Particle {
        Vec3 position, velocity;
        float age, lifetime;
        float size, rotation, angularSpeed;
        Color color;
    };
    const std::vector<Particle>& particles() const { return _particles; }
    // Colour and size of a particle at its current age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // A fresh object at `position` playing the effect.
    static GameObject* Spawn(Scene& scene, const ParticleSettings& settings, Vec3 position,
                             Transform* parent = nullptr);
    static Template MakeTemplate(std::string name, ParticleSettings settings);

    // Ready-made looks.
    static ParticleSettings Burst(Color color);
    static ParticleSettings Flags(std::vector<Color> colors);
    static ParticleSettings Explosion(Color tint = {1.0f, 0.62f, 0.2f, 1.0f});
    static ParticleSettings Sparkles(Color color = {1.0f, 0.93f, 0.55f, 1.0f});

protected:
    void Start() override;
    void Update() override;

private:
    void Emit(int count);
    Random _random;
    std::vector<Particle> _particles;
    bool _emitting = false;
    float _emitTime = 0;
    float _emitCarry = 0;
    bool _seeded = false;
};

}  // namespace engine
