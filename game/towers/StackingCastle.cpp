/*
 * Builds the castle from primitives and turns its soldier count into a stack that slides up out of
 * the base. AddTo assembles the parts and stores the references the other methods work on. Changes
 * of count or owner and arrivals end in RecomputeTargetRatio, which only sets the wanted ratio;
 * Update then moves the shown ratio towards it, places the stack and switches segments on or off.
 * The overrides that react to a change let the common code run first, because they read the owner
 * and count it leaves behind.
 */
#include "game/towers/StackingCastle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/VisualLevelData.h"
#include "game/common/PlayerIds.h"
#include "game/interface/EnvironmentUI.h"

namespace Korvane::InGame {

namespace {

// The stack is 8 * 0.42 = 3.36 high. AddTo uses kSegmentHeight both as the size and as the spacing
// of segments, so they touch without gaps.
constexpr int kSegments = 8;
constexpr float kSegmentHeight = 0.42f;
constexpr float kSegmentWidth = 1.5f;
constexpr float kBaseTop = 0.9f;

engine::MaterialPtr Make(const char* name, engine::Color color) { return engine::MakeMaterial(name, color); }

// The three fixed pairs: the castle does not follow the players' palettes.
const StackingCastle::MaterialPair& Blue() {
    // Made on first use and then shared by all castles, so a change of owner swaps materials;
    // recolouring one would tint every castle that uses it.
    static const StackingCastle::MaterialPair p{Make("StackBlueDark", {0.15f, 0.33f, 0.72f}),
                                                Make("StackBlueLight", {0.33f, 0.56f, 0.95f})};
    return p;
}
const StackingCastle::MaterialPair& Red() {
    static const StackingCastle::MaterialPair p{Make("StackRedDark", {0.6f, 0.15f, 0.15f}),
                                                Make("StackRedLight", {0.88f, 0.33f, 0.28f})};
    return p;
}
const StackingCastle::MaterialPair& Grey() {
    static const StackingCastle::MaterialPair p{Make("StackGreyDark", {0.37f, 0.39f, 0.42f}),
                                                Make("StackGreyLight", {0.58f, 0.6f, 0.63f})};
    return p;
}
const engine::MaterialPtr& Slate() {
    static const engine::MaterialPtr m = Make("StackRoof", {0.28f, 0.26f, 0.3f});
    return m;
}

// Without a material the object gets no renderer and `shape` is ignored. The stack and the top
// marker are such bare nodes, so they have no MeshRenderer to ask for.
engine::GameObject* Part(engine::GameObject& parent, const char* name, engine::PrimitiveShape shape,
                         engine::Vec3 position, engine::Vec3 scale, const engine::MaterialPtr& material) {
    engine::GameObject* go = parent.scene().CreateObject(name, &parent.transform());
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    if (material) {
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->shape = shape;
        r->SetSharedMaterial(material);
    }
    return go;
}

}  // namespace

StackingCastle* StackingCastle::AddTo(engine::GameObject& root) {
    auto* castle = root.AddComponent<StackingCastle>();
    castle->SetMaterials(Blue(), Red(), Grey());

    // The base has its centre at 0.5 and is 0.8 high, so it spans 0.1 to 0.9. The lowest 0.1 is
    // left to the ground plate.
    engine::GameObject* base = Part(root, "TowerBase", engine::PrimitiveShape::Cylinder,
                                    {0.0f, kBaseTop * 0.5f + 0.05f, 0.0f}, {2.2f, kBaseTop - 0.1f, 2.2f}, Grey().Light);
    castle->_towerBase = base->GetComponent<engine::MeshRenderer>();

    // The stack hangs below its own origin, bottom segment first in the list: at the empty
    // position every segment is sunk in the base and only the crown sits on top of it.
    engine::GameObject* stack =
        Part(root, "TowerStack", engine::PrimitiveShape::Cube, {0.0f, kBaseTop, 0.0f}, engine::Vec3::One(), nullptr);
    castle->_towerStack = stack;
    for (int i = 0; i < kSegments; ++i) {
        // The centre of the segment below the stack's origin: -(8 - 0.5) * 0.42 = -3.15 for the
        // first, -0.5 * 0.42 = -0.21 for the last.
        const float y = -(static_cast<float>(kSegments - i) - 0.5f) * kSegmentHeight;
        engine::GameObject* segment = Part(*stack, ("Segment" + std::to_string(i + 1)).c_str(),
                                           engine::PrimitiveShape::Cylinder, {0.0f, y, 0.0f},
                                           {kSegmentWidth, kSegmentHeight, kSegmentWidth}, Grey().Dark);
        castle->_planesRenderers.emplace_back(segment->GetComponent<engine::MeshRenderer>());
    }
    Part(*stack, "Crown", engine::PrimitiveShape::Cylinder, {0.0f, 0.1f, 0.0f}, {1.75f, 0.2f, 1.75f}, Slate());
    Part(*stack, "Roof", engine::PrimitiveShape::Cone, {0.0f, 0.7f, 0.0f}, {1.6f, 1.0f, 1.6f}, Slate());
    castle->_towerTop =
        Part(*stack, "TowerTop", engine::PrimitiveShape::Cube, {0.0f, 0.3f, 0.0f}, engine::Vec3::One(), nullptr);

    castle->_segmentHeight = kSegmentHeight;
    castle->_baseTop = kBaseTop;
    // A full stack stands at 0.9 + 3.36 = 4.26. The bottom segment's centre is then at 1.11 and
    // its lower edge meets the top of the base at 0.9.
    castle->SetStackPositions({0.0f, kBaseTop, 0.0f}, {0.0f, kBaseTop + kSegments * kSegmentHeight, 0.0f});
    // The label floats just over the roof.
    castle->SetEnvUIOffset(1.7f);

    // The white given here is overwritten on each burst by OnFollowerArrived, so one template
    // serves all owners.
    engine::ParticleSettings debris = engine::ParticleEffect::Burst({1, 1, 1, 1});
    debris.burstCount = 16;
    debris.shape = engine::ParticleShape::Square;
    debris.gravity = {0.0f, -9.8f, 0.0f};
    debris.spreadAngle = 100;
    debris.startSize = {0.12f, 0.24f};
    castle->SetDestroyParticles(engine::ParticleEffect::MakeTemplate("CastleDebris", debris));
    return castle;
}

void StackingCastle::SetMaterials(MaterialPair blue, MaterialPair red, MaterialPair grey) {
    _blueDarkMat = std::move(blue.Dark);
    _blueLightMat = std::move(blue.Light);
    _redDarkMat = std::move(red.Dark);
    _redLightMat = std::move(red.Light);
    _greyDarkMat = std::move(grey.Dark);
    _greyLightMat = std::move(grey.Light);
}

StackingCastle::MaterialPair StackingCastle::MaterialsFor(int playerId) const {
    if (playerId == HumanPlayerId) return {_blueDarkMat, _blueLightMat};
    if (playerId == FirstOpponentPlayerId) return {_redDarkMat, _redLightMat};
    return {_greyDarkMat, _greyLightMat};
}

void StackingCastle::Initialize(int environmentId, int playersId, int capacityOnStart,
                                const SkinInformation* mapSkinInfo) {
    // The neutral variant has to be in the list before the common start-up, since GetVisualLevel
    // answers 2 for a castle nobody owns.
    PrepareVisualVariants();
    EnvironmentBase::Initialize(environmentId, playersId, capacityOnStart, mapSkinInfo);
    // Only the target is set. The shown ratio begins at 0, so a new castle grows out of its base
    // during its first updates.
    RecomputeTargetRatio();
}

void StackingCastle::PrepareVisualVariants() {
    if (_variantsPrepared) return;
    _variantsPrepared = true;
    for (const auto& ref : _levelsInformation) {
        VisualLevelData* level = ref.get();
        if (!level) continue;
        for (const auto& r : level->MeshesForPlayerMaterialChange)
            if (r) r->SetEnabled(false);
        if (level->Light) level->Light->SetEnabled(false);
    }
    if (_levelsInformation.size() >= 2) return;

    // The neutral look: the same ground plate with rubble strewn about.
    engine::GameObject* variant = scene().CreateObject("Level2", &transform());
    variant->SetLayer(gameObject().layer());
    auto* data = variant->AddComponent<VisualLevelData>();
    data->Level = 2;
    // Borrowing the first variant's plate material keeps the ground looking the same when the
    // castle is neutral; dark grey is used if there is no plate to copy.
    const engine::MaterialPtr plate = !_levelsInformation.empty() && _levelsInformation.front() &&
                                              _levelsInformation.front()->GroundBase
                                          ? _levelsInformation.front()->GroundBase->sharedMaterial()
                                          : _greyDarkMat;
    data->GroundBase =
        Part(*variant, "GroundBase", engine::PrimitiveShape::Cylinder, {0.0f, 0.05f, 0.0f}, {2.4f, 0.1f, 2.4f}, plate)
            ->GetComponent<engine::MeshRenderer>();
    const engine::Vec3 stones[] = {{0.95f, 0.12f, -0.7f}, {-1.0f, 0.1f, -0.45f}, {0.6f, 0.09f, 1.0f}};
    // The stones join the list after the loop above has run, so they stay enabled while the bodies
    // of the earlier variants are hidden.
    for (const engine::Vec3& p : stones)
        data->MeshesForPlayerMaterialChange.emplace_back(
            Part(*variant, "Rubble", engine::PrimitiveShape::Cube, p, {0.32f, 0.2f, 0.28f}, _greyDarkMat)
                ->GetComponent<engine::MeshRenderer>());
    variant->SetActive(false);
    _levelsInformation.emplace_back(data);
}

int StackingCastle::GetVisualLevel() { return _playerId == NobodyPlayerId ? 2 : EnvironmentBase::GetVisualLevel(); }

void StackingCastle::ChangePlayersId(int playerId) {
    EnvironmentBase::ChangePlayersId(playerId);
    // Goes by _playerId, not the argument, so the colours match the owner the common code has set.
    const MaterialPair pair = MaterialsFor(_playerId);
    if (engine::MeshRenderer* base = _towerBase.get()) base->SetSharedMaterial(pair.Light);
    // Index 0 is the bottom segment, so the stripes start dark there and alternate upwards.
    for (std::size_t i = 0; i < _planesRenderers.size(); ++i)
        if (engine::MeshRenderer* r = _planesRenderers[i].get())
            r->SetSharedMaterial(i % 2 == 0 ? pair.Dark : pair.Light);
    RecomputeTargetRatio();
}

void StackingCastle::ChangeCapacity(int newCapacity, bool force) {
    EnvironmentBase::ChangeCapacity(newCapacity, force);
    RecomputeTargetRatio();
}

void StackingCastle::RecomputeTargetRatio() {
    const int max = MaxCapacity();
    // A castle without a maximum (a neutral boss castle has none) stands full while it
    // holds anyone, rather than dividing by zero.
    if (max <= 0) {
        _targetCapacityRatio = _currentCapacity > 0 ? 1.0f : 0.0f;
        return;
    }
    // 5 soldiers of 20 give 0.25. The ratio is not clamped: 30 of 20 give 1.5, and LerpClamped in
    // Update then holds the stack at its highest position.
    _targetCapacityRatio = static_cast<float>(_currentCapacity) / static_cast<float>(max);
}

void StackingCastle::OnFollowerArrived(int playerId, int capacity) {
    // Has to come first, as it may change the owner. Afterwards both a reinforcement and a capture
    // leave playerId equal to _playerId, so the test below passes only for an attacker who failed
    // to take the castle.
    ApplyArrival(playerId, capacity);
    RecomputeTargetRatio();

    // A hit that did not capture throws debris in the defender's colour.
    if (playerId != _playerId && _destroyParticleTimer <= 0.0f && _destroyParticles) {
        engine::GameObject* fx = scene().Instantiate(_destroyParticles);
        if (engine::GameObject* top = _towerTop.get()) fx->transform().SetPosition(top->transform().position());
        if (auto* effect = fx->GetComponent<engine::ParticleEffect>()) {
            const engine::MaterialPtr darkMaterial = MaterialsFor(_playerId).Dark;
            const engine::Color dark = darkMaterial ? darkMaterial->color : engine::Color{};
            effect->settings.startColor = dark;
            effect->settings.endColor = dark.WithAlpha(0.0f);
        }
        _destroyParticleTimer = DestroyParticleCooldown;
    }
}

void StackingCastle::Update() {
    const float dt = scene().time().deltaTime;
    engine::GameObject* stack = _towerStack.get();
    // The stack is placed before the ratio moves on, so it trails the ratio by one update. Segment
    // visibility and the label come later because they use the position set here.
    if (stack)
        stack->transform().SetLocalPosition(
            engine::Vec3::LerpClamped(_minPosition, _maxPosition, _currentCapacityRatio));
    if (_destroyParticleTimer > 0.0f) _destroyParticleTimer -= dt;
    // The speed is in ratio per second: at the default of 1.0 the way from empty to full takes one
    // second, whatever the maximum.
    _currentCapacityRatio =
        engine::math::MoveTowards(_currentCapacityRatio, _targetCapacityRatio, _towerHeightChangeSpeed * dt);
    UpdateSegmentVisibility();
    if (UI::EnvironmentUI* ui = EnvironmentUi(); ui && stack)
        ui->transform().SetPosition(stack->transform().position() + engine::Vec3::Up() * _envUIOffset);
}

void StackingCastle::UpdateSegmentVisibility() {
    engine::GameObject* stack = _towerStack.get();
    if (!stack || _segmentHeight <= 0.0f) return;
    const float stackY = stack->transform().localPosition().y;
    for (const auto& ref : _planesRenderers)
        if (engine::MeshRenderer* r = ref.get()) {
            // The stack has unit scale, so the two local heights simply add up. At half full it
            // stands at 2.58: the fifth segment's centre is at 1.11 and is drawn, the fourth's at
            // 0.69 and is not.
            const float centre = stackY + r->transform().localPosition().y;
            // The small tolerance keeps rounding from hiding a segment whose centre is level with
            // the top of the base.
            const bool above = centre >= _baseTop - 1e-4f;
            if (r->enabled() != above) r->SetEnabled(above);
        }
}

}  // namespace Korvane::InGame
