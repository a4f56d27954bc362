#pragma once
// A castle that shows its soldier count as the height of a stack of tower segments: the
// fuller it is, the higher the stack, which glides towards the new height after every
// change. Segments are coloured by owner (blue for the human, red for player 2, grey for
// everyone else) and a burst of debris marks each hit an attacker lands without taking it.
// Arrivals and captures follow the common rule; only the look reacts differently.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/EnvironmentBase.h"

namespace engine {
class GameObject;
}

namespace Korvane::InGame {

class StackingCastle : public EnvironmentBase {
public:
    void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) override;
    // The common look level, but the neutral look (2) while nobody owns the castle.
    int GetVisualLevel() override;
    void ChangePlayersId(int playerId) override;
    void ChangeCapacity(int newCapacity, bool force) override;
    // The common arithmetic without the arrival bounce; a hit that does not capture
    // throws debris (at most one burst every DestroyParticleCooldown seconds).
    void OnFollowerArrived(int playerId, int capacity) override;

    float TargetCapacityRatio() const { return _targetCapacityRatio; }
    float CurrentCapacityRatio() const { return _currentCapacityRatio; }
    engine::GameObject* TowerStack() const { return _towerStack.get(); }
    engine::GameObject* TowerTop() const { return _towerTop.get(); }
    engine::MeshRenderer* TowerBase() const { return _towerBase.get(); }
    const std::vector<engine::Ref<engine::MeshRenderer>>& PlanesRenderers() const { return _planesRenderers; }
    engine::Vec3 MinPosition() const { return _minPosition; }
    engine::Vec3 MaxPosition() const { return _maxPosition; }
    float EnvUIOffset() const { return _envUIOffset; }

    // The dark and light materials of an owner's pair.
    struct MaterialPair {
        engine::MaterialPtr Dark;
        engine::MaterialPtr Light;
    };
    MaterialPair MaterialsFor(int playerId) const;

    static constexpr float DestroyParticleCooldown = 0.5f;

    // Authoring.
    void SetEnvUIOffset(float offset) { _envUIOffset = offset; }
    void SetTowerHeightChangeSpeed(float speed) { _towerHeightChangeSpeed = speed; }
    void SetStackPositions(engine::Vec3 minPosition, engine::Vec3 maxPosition) {
        _minPosition = minPosition;
        _maxPosition = maxPosition;
    }
    void SetMaterials(MaterialPair blue, MaterialPair red, MaterialPair grey);
    void SetDestroyParticles(engine::Template particles) { _destroyParticles = std::move(particles); }

    // The building template's component: base, stack of segments with a crown, debris burst.
    static StackingCastle* AddTo(engine::GameObject& root);

protected:
    void Update() override;

private:
    void RecomputeTargetRatio();
    // The common visual variants lend their ground plate; their own body and roof would
    // stand in the stack's way, and the neutral look needs a variant of its own.
    void PrepareVisualVariants();
    // Segments sunk into the base are not drawn (the renderer paints in depth order, so
    // they would show through it).
    void UpdateSegmentVisibility();

    float _envUIOffset = 7.6f;
    float _towerHeightChangeSpeed = 1.0f;
    engine::Vec3 _minPosition{};
    engine::Vec3 _maxPosition{};
    engine::Ref<engine::GameObject> _towerStack;
    engine::MaterialPtr _blueDarkMat, _blueLightMat, _redDarkMat, _redLightMat, _greyDarkMat, _greyLightMat;
    engine::Ref<engine::MeshRenderer> _towerBase;
    engine::Ref<engine::GameObject> _towerTop;
    std::vector<engine::Ref<engine::MeshRenderer>> _planesRenderers;
    engine::Template _destroyParticles;
    float _targetCapacityRatio = 0.0f;
    float _currentCapacityRatio = 0.0f;
    float _destroyParticleTimer = 0.0f;

    bool _variantsPrepared = false;
    float _segmentHeight = 0.0f;
    float _baseTop = 0.0f;
};

}  // namespace Korvane::InGame
