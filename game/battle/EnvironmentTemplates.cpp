/*
 * Assembles a building's object tree from one row of a constant table that holds the kind's
 * shapes, sizes and flags. Build names the root, sets its layer, lets the factory registered for
 * the kind add the building component, then creates the children and hands them to that component
 * through its setters, with the visual variants last. Make wraps Build in a template, so the work
 * happens when the template is run on a root. The factory list and the materials are
 * function-local statics shared by all buildings, so a factory must be registered before the
 * buildings that need it are built.
 */
#include "game/battle/EnvironmentTemplates.h"

#include "game/battle/FreezeLooks.h"

#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/Castle.h"
#include "game/common/GameLayers.h"
#include "game/interface/EnvironmentUI.h"

namespace Korvane::InGame {

namespace {

using engine::PrimitiveShape;

// Sizes both the kind table and the factory list and bounds IndexOf. A new kind needs a larger
// count and a row at the matching position; a row left out would be zero-filled, not rejected.
constexpr int kKindCount = 7;

// One row per kind, in EnvironmentType order. Shapes and sizes are placeholders of the
// flat-shaded look; the visual level count covers every look the upgrade tables select.
const std::array<EnvironmentTemplates::KindInfo, kKindCount> kKinds = {{
    {EnvironmentType::Castle, 3, PrimitiveShape::Cube, PrimitiveShape::Pyramid, 1.4f, 1.0f, false, 1.0f},
    {EnvironmentType::Turret, 3, PrimitiveShape::Cylinder, PrimitiveShape::Cone, 0.9f, 1.6f, true, 1.0f},
    {EnvironmentType::MagicTower, 3, PrimitiveShape::Cylinder, PrimitiveShape::Sphere, 0.9f, 1.5f, true, 1.0f},
    {EnvironmentType::CastleBoss, 1, PrimitiveShape::Cube, PrimitiveShape::Pyramid, 2.0f, 1.6f, false, 1.3f},
    {EnvironmentType::CannonTower, 3, PrimitiveShape::Cylinder, PrimitiveShape::Cylinder, 1.2f, 1.1f, true, 1.0f},
    {EnvironmentType::GoldMine, 3, PrimitiveShape::Cube, PrimitiveShape::Pyramid, 1.5f, 0.6f, false, 1.0f},
    {EnvironmentType::ShieldTower, 3, PrimitiveShape::Cylinder, PrimitiveShape::Sphere, 1.1f, 1.0f, false, 1.0f},
}};

// Rows start at enum value 1, so value 3 gives index 2. Values outside 1..7, such as 0 and 8, fall
// back to index 0, the Castle row, which keeps the array access in range for lookups and
// registrations alike.
std::size_t IndexOf(EnvironmentType type) {
    int i = static_cast<int>(type) - 1;
    return i >= 0 && i < kKindCount ? static_cast<std::size_t>(i) : 0;
}

EnvironmentBase* AddCastle(engine::GameObject& root) { return root.AddComponent<Castle>(); }

// Created on first use, so registering from another file's static initialiser does not depend on
// initialisation order. Filling the array with AddCastle means no slot holds an empty function,
// which would throw when Build calls it.
std::array<EnvironmentTemplates::ComponentFactory, kKindCount>& Factories() {
    static std::array<EnvironmentTemplates::ComponentFactory, kKindCount> factories = [] {
        std::array<EnvironmentTemplates::ComponentFactory, kKindCount> f;
        f.fill(AddCastle);
        return f;
    }();
    return factories;
}

// Seen until the first owner change recolours the building.
const engine::MaterialPtr& PlaceholderMaterial() {
    static const engine::MaterialPtr m = engine::MakeMaterial("EnvironmentPlaceholder", {0.6f, 0.6f, 0.6f});
    return m;
}

const engine::MaterialPtr& GroundBaseMaterial() {
    static const engine::MaterialPtr m = engine::MakeMaterial("EnvironmentGroundBase", {0.45f, 0.42f, 0.38f});
    return m;
}

const engine::MaterialPtr& LightMaterial() {
    static const engine::MaterialPtr m = [] {
        auto light = engine::MakeMaterial("EnvironmentLight", {1.0f, 0.85f, 0.45f});
        light->emission = {1.0f, 0.8f, 0.4f, 1.0f};
        light->unlit = true;
        return light;
    }();
    return m;
}

// The layer is copied from the parent once, at creation, so a parent's layer must be set before
// its children are made. Position and scale are local: a parent scale other than one would also
// scale and shift everything below it.
engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vec3 position, engine::Vec3 scale) {
    engine::GameObject* go = parent.scene().CreateObject(name, &parent.transform());
    go->SetLayer(parent.layer());
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    return go;
}

engine::MeshRenderer* Mesh(engine::GameObject& go, PrimitiveShape shape, const engine::MaterialPtr& material) {
    auto* r = go.AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->SetSharedMaterial(material);
    return r;
}

// The pieces are stacked upward from the ground, assuming shapes of unit height centred on their
// origin. For a Turret at level 3, width is 0.9 * 1.16 = 1.044 and height 1.6 * 1.4 = 2.24, so the
// body centre lies at 0.1 + 1.12 = 1.22 and the 0.7 high roof centres at 2.69.
VisualLevelData* BuildVariant(engine::GameObject& root, const EnvironmentTemplates::KindInfo& kind, int level) {
    engine::GameObject* variant = Child(root, ("Level" + std::to_string(level)).c_str(), {}, engine::Vec3::One());
    auto* data = variant->AddComponent<VisualLevelData>();
    data->Level = level;

    // Each visual level stands a little taller and wider than the one before.
    const float grow = 1.0f + 0.2f * static_cast<float>(level - 1);
    const float width = kind.bodyWidth * (1.0f + 0.08f * static_cast<float>(level - 1));
    const float height = kind.bodyHeight * grow;

    // The base fills heights 0 to 0.1, which is where the 0.1 in the body, roof and light
    // positions comes from.
    engine::GameObject* base = Child(*variant, "GroundBase", {0, 0.05f, 0}, {2.4f, 0.1f, 2.4f});
    data->GroundBase = Mesh(*base, PrimitiveShape::Cylinder, GroundBaseMaterial());

    engine::GameObject* body = Child(*variant, "Body", {0, 0.1f + height * 0.5f, 0}, {width, height, width});
    // Body and roof go into the list of meshes to recolour; the ground base and the light are left
    // out and keep their own materials.
    data->MeshesForPlayerMaterialChange.push_back(Mesh(*body, kind.body, PlaceholderMaterial()));

    const float roofHeight = 0.5f + 0.1f * static_cast<float>(level - 1);
    engine::GameObject* roof =
        Child(*variant, "Roof", {0, 0.1f + height + roofHeight * 0.5f, 0}, {width * 1.15f, roofHeight, width * 1.15f});
    data->MeshesForPlayerMaterialChange.push_back(Mesh(*roof, kind.roof, PlaceholderMaterial()));

    // The body's front face lies at half its width, so 0.51 puts the light just proud of it: at
    // width 1.4 the face is at 0.7 and the light's centre at 0.714.
    engine::GameObject* light =
        Child(*variant, "Light", {0, 0.1f + height * 0.75f, -width * 0.51f}, {0.25f, 0.25f, 0.05f});
    data->Light = Mesh(*light, PrimitiveShape::Cube, LightMaterial());

    if (kind.hasRange) {
        engine::GameObject* range = Child(*variant, "RangeUI", {0, 0.02f, 0}, engine::Vec3::One());
        auto* ring = range->AddComponent<engine::SpriteRenderer>();
        ring->shape = engine::SpriteShape::Ring;
        ring->size = {5.0f, 5.0f};
        ring->color = {1, 1, 1, 0.35f};
        data->RangeUI = ring;
    }
    return data;
}

}  // namespace

const EnvironmentTemplates::KindInfo& EnvironmentTemplates::Info(EnvironmentType type) { return kKinds[IndexOf(type)]; }

// An empty factory restores the default instead of leaving a slot that cannot be called. Build
// looks the factory up when it runs, so templates made earlier use the new one too, while
// buildings that already exist keep their component.
void EnvironmentTemplates::SetComponentFactory(EnvironmentType type, ComponentFactory factory) {
    Factories()[IndexOf(type)] = factory ? std::move(factory) : ComponentFactory(AddCastle);
}

void EnvironmentTemplates::ResetComponentFactories() { Factories().fill(AddCastle); }

EnvironmentBase* EnvironmentTemplates::Build(engine::GameObject& root, EnvironmentType type) {
    const KindInfo& kind = Info(type);
    root.SetName(std::string(ToString(type)));
    // Has to come before the children, which copy this layer; those that need another one override
    // it below.
    root.SetLayer(GameLayers::EnvironmentChoosing);

    // The factory must return a component, since the result is used at once. It receives only the
    // root, so the kind is set on the component afterwards.
    EnvironmentBase* building = Factories()[IndexOf(type)](root);
    building->SetEnvironmentType(type);

    // Touch picking hits the root's own box; arriving soldiers hit the smaller one below.
    auto* picking = root.AddComponent<engine::BoxCollider>();
    // Raising the centre by the half-extent stands the box on the ground: 1.3 gives heights 0 to
    // 2.6. The contact box below does the same with 0.9.
    picking->SetCenter({0, PickingHalfExtent, 0});
    picking->SetSize(engine::Vec3::One() * (2.0f * PickingHalfExtent));
    engine::GameObject* hit = Child(root, "Hit", {0, 0, 0}, engine::Vec3::One());
    hit->SetLayer(GameLayers::Environment);
    auto* contact = hit->AddComponent<engine::BoxCollider>();
    contact->SetCenter({0, HitHalfExtent, 0});
    contact->SetSize(engine::Vec3::One() * (2.0f * HitHalfExtent));
    // This collider sits on a child without a building component, so the owner link ties a contact
    // back to the building.
    contact->SetOwner(building);

    // Starts at scale zero, so the ring is invisible until the building scales it up to the kind's
    // selectionScale.
    engine::GameObject* marker = Child(root, "SelectionMarker", {0, 0.03f, 0}, engine::Vec3::Zero());
    marker->SetLayer(GameLayers::Default);
    auto* ring = marker->AddComponent<engine::SpriteRenderer>();
    ring->shape = engine::SpriteShape::Ring;
    ring->size = {3.0f, 3.0f};
    ring->color = {1, 1, 1, 0.8f};
    building->SetSelectionObject(marker, kind.selectionScale);
    building->SetOnFreezeObject(FreezeLooks::Building());
    building->SetOnFreezeEffect(FreezeLooks::Burst());

    // Taken from the tallest variant, so the label clears every level without being moved. For a
    // Turret it is 1.6 * 1.4 + 1.2 = 3.44, above the level 3 roof, which ends at 3.04.
    const float top = kind.bodyHeight * (1.0f + 0.2f * static_cast<float>(kind.visualLevels - 1)) + 1.2f;
    engine::GameObject* label = Child(root, "Label", {0, top, 0}, engine::Vec3::One());
    label->SetLayer(GameLayers::Default);
    building->SetEnvironmentUi(label->AddComponent<UI::EnvironmentUI>());

    engine::GameObject* door = Child(root, "DoorLight", {0, 0.35f, -kind.bodyWidth * 0.52f}, {0.4f, 0.5f, 0.05f});
    building->SetLightMesh(Mesh(*door, PrimitiveShape::Cube, LightMaterial()));

    // Filled in ascending order, so index 0 holds level 1.
    std::vector<engine::Ref<VisualLevelData>> levels;
    for (int level = 1; level <= kind.visualLevels; ++level) levels.emplace_back(BuildVariant(root, kind, level));
    building->SetLevelsInformation(std::move(levels));
    return building;
}

engine::Template EnvironmentTemplates::Make(EnvironmentType type) {
    return engine::Template{std::string(ToString(type)), [type](engine::GameObject& root) { Build(root, type); }};
}

}  // namespace Korvane::InGame
