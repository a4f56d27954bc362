/*
 * Builds the gold mine's scenery and runs its payout. AddTo creates the meshes and sparkle effects
 * and hands the effects to the component; Initialize then fills the stock from the settings row of
 * the mine's level. After that, Act drives two clocks: one counts up and turns elapsed time into
 * coins taken from the stock, the other counts down to the next glitter. Both rates are looked up
 * from the row for the soldiers now inside, so a change in their number alters the pace without
 * any extra call. Results leave as events on the hub.
 */
#include "game/towers/GoldMine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"

namespace Korvane::InGame {

namespace {

// The name alone is the key: a later call with a known name gets the first material back, and its
// colour and glow arguments are ignored. Mines built later share these materials, so changing one
// affects the others too.
engine::MaterialPtr Material(const char* name, engine::Color color, bool glow = false) {
    // One shared material per name, made on first use.
    static std::vector<std::pair<std::string, engine::MaterialPtr>> made;
    for (const auto& [n, m] : made)
        if (n == name) return m;
    auto m = engine::MakeMaterial(name, color);
    if (glow) m->emission = {color.r, color.g, color.b, 0.45f};
    made.emplace_back(name, m);
    return m;
}

// Position, scale and angles are local to the parent, so the dressing moves with the building.
engine::GameObject* Part(engine::GameObject& parent, const char* name, engine::PrimitiveShape shape,
                         engine::Vec3 position, engine::Vec3 scale, const engine::MaterialPtr& material,
                         engine::Vec3 euler = {}) {
    engine::GameObject* go = parent.scene().CreateObject(name, &parent.transform());
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->transform().SetLocalEulerAngles(euler);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->SetSharedMaterial(material);
    return go;
}

}  // namespace

GoldMine* GoldMine::AddTo(engine::GameObject& root) {
    auto* mine = root.AddComponent<GoldMine>();
    const auto shaft = Material("GoldMineShaft", {0.16f, 0.12f, 0.1f});
    const auto timber = Material("GoldMineTimber", {0.5f, 0.33f, 0.18f});
    const auto iron = Material("GoldMineIron", {0.32f, 0.33f, 0.36f});
    const auto gold = Material("GoldMineOre", {1.0f, 0.8f, 0.22f}, true);
    const auto rock = Material("GoldMineRock", {0.52f, 0.47f, 0.42f});

    // The front of a building faces -z (its door light is there): the shaft opens there and
    // the rails lead out of it to an ore cart.
    engine::GameObject* dressing = root.scene().CreateObject("Dressing", &root.transform());
    // The hut is the head of a shaft dug into a rocky knoll behind it.
    Part(*dressing, "Knoll", engine::PrimitiveShape::Sphere, {0.15f, 0.35f, 0.75f}, {2.3f, 1.5f, 1.6f}, rock);
    Part(*dressing, "Boulder", engine::PrimitiveShape::Sphere, {-0.95f, 0.25f, 0.45f}, {0.8f, 0.6f, 0.7f}, rock);
    Part(*dressing, "Entrance", engine::PrimitiveShape::Cube, {0.0f, 0.32f, -0.78f}, {0.72f, 0.56f, 0.08f}, shaft);
    Part(*dressing, "Lintel", engine::PrimitiveShape::Cube, {0.0f, 0.64f, -0.82f}, {0.92f, 0.1f, 0.12f}, timber);
    Part(*dressing, "PostLeft", engine::PrimitiveShape::Cube, {-0.41f, 0.32f, -0.82f}, {0.1f, 0.62f, 0.12f}, timber);
    Part(*dressing, "PostRight", engine::PrimitiveShape::Cube, {0.41f, 0.32f, -0.82f}, {0.1f, 0.62f, 0.12f}, timber);
    Part(*dressing, "RailLeft", engine::PrimitiveShape::Cube, {-0.17f, 0.03f, -1.3f}, {0.05f, 0.04f, 1.0f}, iron);
    Part(*dressing, "RailRight", engine::PrimitiveShape::Cube, {0.17f, 0.03f, -1.3f}, {0.05f, 0.04f, 1.0f}, iron);
    engine::GameObject* cart =
        Part(*dressing, "Cart", engine::PrimitiveShape::Cube, {0.0f, 0.3f, -1.45f}, {0.62f, 0.34f, 0.5f}, timber);
    // The index picks the corner: its parity chooses the side, its half chooses the end, so i = 2
    // gives x -0.27 and z -1.6. The quarter turn about z tips the flat cylinder onto its edge, to
    // stand as a wheel beside the cart.
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? -0.27f : 0.27f, z = i < 2 ? -1.3f : -1.6f;
        Part(*dressing, "Wheel", engine::PrimitiveShape::Cylinder, {x, 0.1f, z}, {0.18f, 0.05f, 0.18f}, iron,
             {0, 0, 90});
    }
    Part(*dressing, "CartOre", engine::PrimitiveShape::Sphere, {0.0f, 0.5f, -1.45f}, {0.54f, 0.26f, 0.44f}, gold);
    Part(*dressing, "OreHeap", engine::PrimitiveShape::Sphere, {0.85f, 0.12f, -0.55f}, {0.5f, 0.28f, 0.45f}, gold);
    Part(*dressing, "OreHeapSmall", engine::PrimitiveShape::Sphere, {-0.8f, 0.08f, -0.7f}, {0.32f, 0.18f, 0.3f}, gold);

    // One sparkle per mine level, on the cart first: a bigger mine glitters in more places.
    const engine::Vec3 sparklePlaces[] = {cart->transform().localPosition() + engine::Vec3{0, 0.25f, 0},
                                          {0.85f, 0.3f, -0.55f},
                                          {-0.8f, 0.25f, -0.7f}};
    std::vector<engine::Ref<engine::ParticleEffect>> effects;
    // The cart and the effects share the dressing as parent, so the cart's local position can be
    // reused as it is: 0.3 + 0.25 puts the first sparkle at height 0.55.
    for (const engine::Vec3& place : sparklePlaces) {
        engine::GameObject* go = root.scene().CreateObject("GoldSparkles", &dressing->transform());
        go->transform().SetLocalPosition(place);
        auto* fx = go->AddComponent<engine::ParticleEffect>();
        fx->settings = engine::ParticleEffect::Sparkles();
        fx->settings.burstCount = 10;
        fx->settings.emissionRate = 12;
        fx->settings.startSize = {0.2f, 0.36f};
        fx->settings.duration = 0.3f;
        fx->settings.startRadius = 0.25f;
        // GoldAnimationTick plays the same effect again and again, so it has to outlive its burst
        // and must not start by itself.
        fx->settings.destroyWhenDone = false;
        fx->playOnAwake = false;
        effects.emplace_back(fx);
    }
    mine->SetGoldVfxList(std::move(effects));
    return mine;
}

const Data::GoldMineSettings* GoldMine::Settings() const {
    return _goldMineSettings ? _goldMineSettings.get() : Data::GoldMineSettings::Shared();
}

// The stock starts full, so the event carries the maximum twice, as the total and as the coins
// left. Without a level row there is no payout row either, the interval is infinite, and the unset
// stock is not drawn on.
void GoldMine::Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) {
    EnvironmentBase::Initialize(environmentId, playersId, capacityOnStart, mapSkinInfo);
    if (_coinStorageUI) _coinStorageUI(environmentId);
    if (const Data::GoldMineLevelInfo* row = GetLevelInfo(_initialLevel)) {
        _currentGold = _maxGold = row->MaxGold;
        engine::EventHub::Instance().Publish(InGameEvents::OnGoldMineAnimationTick, _environmentId, row->MaxGold,
                                             row->MaxGold);
    } else {
        // The mine keeps its unset stock and never pays; say why once per level start.
        engine::Log::Error("Gold mine " + std::to_string(environmentId) + ": no row for mine level " +
                           std::to_string(_initialLevel) + " in the gold mine settings");
    }
    // Time gathered before this start must not pay coins after it.
    _goldTimer = 0.0f;
}

// The base call runs first so that the capacity from the settings has the last word. Without
// settings the maximum stays as the base left it.
void GoldMine::ChangePlayersId(int playerId) {
    EnvironmentBase::ChangePlayersId(playerId);
    if (const Data::GoldMineSettings* settings = Settings()) _maxCapacity = settings->MineCapacity();
}

// The result points into the settings object and is valid only as long as that object lives, so
// the callers here look it up afresh instead of storing it.
const Data::GoldMineLevelInfo* GoldMine::GetLevelInfo(int level) const {
    const Data::GoldMineSettings* settings = Settings();
    if (!settings) return nullptr;
    for (const auto& row : settings->GoldMineLevels())
        if (row.Level == level) return &row;
    return nullptr;
}

const Data::ValuesPerCapacity* GoldMine::GetValuesForCurrentLevelAndCapacity() const {
    const Data::GoldMineLevelInfo* row = GetLevelInfo(_initialLevel);
    if (!row || row->Values.empty()) return nullptr;
    // An empty mine counts as one soldier, and 25 soldiers count as 20. With a table of 3 rows, 2
    // soldiers read index 1, but 5 soldiers find it too short and read the first row, not the
    // third.
    const int c = std::clamp(_currentCapacity, 1, Data::GoldMineSettings::MaxCapacityRow);
    // A count the table does not reach falls back to the first row.
    return static_cast<int>(row->Values.size()) >= c ? &row->Values[static_cast<std::size_t>(c - 1)]
                                                     : &row->Values.front();
}

// A rate of 4 coins per second gives 0.25 seconds per coin. A rate of 0 divides to infinity, the
// same answer as having no row, so Act does not reach a payout.
float GoldMine::GetNextCoinGatheringTime() const {
    const Data::ValuesPerCapacity* values = GetValuesForCurrentLevelAndCapacity();
    return values ? 1.0f / values->GoldPerSecond : engine::kInfinity;
}

int GoldMine::GetGoldPerTick() const {
    const Data::ValuesPerCapacity* values = GetValuesForCurrentLevelAndCapacity();
    return values ? values->AnimationGoldPerTick : 1;
}

void GoldMine::Act(float deltaTime) {
    // An empty, exhausted or ownerless mine stands still, timers included.
    if (_currentCapacity <= 0 || _currentGold <= 0 || _playerId == NobodyPlayerId) return;

    _goldTimer += deltaTime;
    const float interval = GetNextCoinGatheringTime();
    // This clock begins at 0, so the first working step takes it below zero and glitters at once.
    _goldAnimationTimer -= deltaTime;

    // At 0.5 seconds per coin, a timer of 1.3 gives n = 2. The cap at the remaining stock keeps
    // the stock from going negative.
    if (_goldTimer >= interval) {
        // A long frame pays every coin it covers at once.
        const int n = std::min(static_cast<int>(std::floor(_goldTimer / interval)), _currentGold);
        _currentGold -= n;
        auto& hub = engine::EventHub::Instance();
        hub.Publish(InGameEvents::OnGoldMineGatheringTick, _playerId, n);
        // The empty stock is announced at once, because the next call returns early and would not
        // get as far as the glitter clock.
        if (_currentGold == 0) hub.Publish(InGameEvents::OnGoldMineAnimationTick, _environmentId, _maxGold, 0);
        // Only the time paid for is taken off; the 0.3 seconds left in the example count towards
        // the next coin.
        _goldTimer -= interval * static_cast<float>(n);
    }

    if (_goldAnimationTimer < 0.0f) GoldAnimationTick();
}

void GoldMine::GoldAnimationTick() {
    // A bigger mine glitters in more places; a list shorter than the level plays what it has.
    const std::size_t count = std::min(_goldVfxList.size(), static_cast<std::size_t>(std::max(_initialLevel, 0)));
    // A negative level was raised to 0 before the cast, as it would otherwise become a huge
    // unsigned count. Level 2 with three effects plays the first two.
    for (std::size_t i = 0; i < count; ++i)
        if (engine::ParticleEffect* fx = _goldVfxList[i].get()) fx->Play();
    engine::EventHub::Instance().Publish(InGameEvents::OnGoldMineAnimationTick, _environmentId, _maxGold, _currentGold);
    const Data::ValuesPerCapacity* values = GetValuesForCurrentLevelAndCapacity();
    // The clock restarts at a full period instead of adding one, so a long frame plays a single
    // tick and does not catch up. A speed of 2 gives 0.5 seconds; a speed of 0 gives infinity and
    // the glitter stops.
    _goldAnimationTimer = values ? 1.0f / values->AnimationSpeed : engine::kInfinity;
}

}  // namespace Korvane::InGame
