/*
 * Builds soldiers out of primitive shapes, so a skin needs only a shape name, two colours and a
 * glow. BindSkinTemplates turns each skin's look into a template through ForLook; the template's
 * build function later runs BuildSoldier on an empty root, which assembles collider, body, model
 * and helmet and hands them to the follower. BuildHelmet uses the same materials and pieces for a
 * helmet without a soldier. The fight effect is one shared template, read while a soldier is
 * built, so it has to be set before the soldiers that should carry it.
 */
#include "game/battle/SoldierTemplates.h"

#include "game/battle/FreezeLooks.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/TestFollower.h"
#include "game/common/GameLayers.h"

namespace Korvane::InGame {

namespace {

using engine::MaterialPtr;
using engine::PrimitiveShape;
using engine::Quat;
using engine::Vec3;

// The two materials of one look. The pointers are shared, so changing a material's colour changes
// it on each renderer that uses it.
struct HelmetMaterials {
    MaterialPtr helmet;
    MaterialPtr plume;
};

HelmetMaterials MakeMaterials(const Data::HelmetLook& look, const std::string& name) {
    HelmetMaterials m;
    m.helmet = engine::MakeMaterial(name + ".Helmet", look.HelmetColor);
    m.plume = engine::MakeMaterial(name + ".Plume", look.PlumeColor);
    // A glowing skin lights up on its own, so it reads even on a dark biome.
    auto glow = [&](const engine::Color& c, float amount) {
        return engine::Color{c.r * amount, c.g * amount, c.b * amount, 1.0f};
    };
    // With no glow the emission stays as MakeMaterial left it. Otherwise the plume shines more
    // strongly than the helmet: at a glow of 0.5, a colour channel of 0.8 emits 0.14 on the helmet
    // and 0.24 on the plume.
    if (look.Glow > 0.0f) {
        m.helmet->emission = glow(look.HelmetColor, 0.35f * look.Glow);
        m.plume->emission = glow(look.PlumeColor, 0.6f * look.Glow);
    }
    return m;
}

// Position, rotation and size are local to the parent, so a piece scales and moves with the helmet
// it sits on.
void Piece(engine::GameObject& parent, const char* name, PrimitiveShape shape, Vec3 position, Vec3 size,
           const MaterialPtr& material, Quat rotation = Quat::Identity()) {
    engine::GameObject* piece = parent.scene().CreateObject(name, &parent.transform());
    piece->transform().SetLocalPosition(position);
    piece->transform().SetLocalRotation(rotation);
    piece->transform().SetLocalScale(size);
    auto* r = piece->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->SetSharedMaterial(material);
    // One shadow per soldier is enough; the helmet's pieces cast none of their own.
    r->castShadow = false;
}

// Adds the pieces that tell one helmet from another on top of the sphere the caller has already
// made. A shape name that matches no branch adds nothing and leaves the plain sphere, so a new
// shape needs its own branch here. Most pieces take the plume material; the cowl and the hat top
// take the helmet's, to read as part of the cap.
void BuildPieces(engine::GameObject& helmet, const std::string& shape, const HelmetMaterials& m) {
    using S = PrimitiveShape;
    if (shape == "round") {
        Piece(helmet, "Knob", S::Sphere, {0, 0.5f, 0}, {0.3f, 0.3f, 0.3f}, m.plume);
    } else if (shape == "pointed") {
        Piece(helmet, "Spike", S::Cone, {0, 0.6f, 0}, {0.55f, 0.9f, 0.55f}, m.plume);
    } else if (shape == "horned") {
        Piece(helmet, "HornLeft", S::Cone, {-0.5f, 0.4f, 0}, {0.26f, 0.75f, 0.26f}, m.plume, Quat::Euler(0, 0, 40));
        Piece(helmet, "HornRight", S::Cone, {0.5f, 0.4f, 0}, {0.26f, 0.75f, 0.26f}, m.plume, Quat::Euler(0, 0, -40));
    } else if (shape == "crested") {
        Piece(helmet, "Crest", S::Cube, {0, 0.5f, -0.05f}, {0.16f, 0.5f, 1.15f}, m.plume);
    } else if (shape == "crown") {
        Piece(helmet, "Band", S::Cylinder, {0, 0.2f, 0}, {1.08f, 0.3f, 1.08f}, m.plume);
        const Vec3 points[] = {{0.42f, 0.48f, 0}, {-0.42f, 0.48f, 0}, {0, 0.48f, 0.42f}, {0, 0.48f, -0.42f}};
        for (const Vec3& p : points) Piece(helmet, "Point", S::Pyramid, p, {0.24f, 0.38f, 0.24f}, m.plume);
    } else if (shape == "hood") {
        Piece(helmet, "Cowl", S::Cone, {0, 0.25f, -0.05f}, {1.3f, 1.3f, 1.3f}, m.helmet);
        Piece(helmet, "Tassel", S::Sphere, {0, 0.92f, -0.05f}, {0.3f, 0.3f, 0.3f}, m.plume);
    } else if (shape == "wide-brim") {
        Piece(helmet, "Brim", S::Cylinder, {0, -0.02f, 0}, {1.9f, 0.08f, 1.9f}, m.plume);
        Piece(helmet, "Top", S::Cylinder, {0, 0.32f, 0}, {0.8f, 0.45f, 0.8f}, m.helmet);
    } else if (shape == "plumed") {
        Piece(helmet, "Plume", S::Sphere, {0, 0.8f, -0.2f}, {0.32f, 1.05f, 0.55f}, m.plume, Quat::Euler(-20, 0, 0));
    } else if (shape == "winged") {
        Piece(helmet, "WingLeft", S::Cube, {-0.58f, 0.35f, -0.05f}, {0.1f, 0.55f, 0.7f}, m.plume,
              Quat::Euler(0, 0, 25));
        Piece(helmet, "WingRight", S::Cube, {0.58f, 0.35f, -0.05f}, {0.1f, 0.55f, 0.7f}, m.plume,
              Quat::Euler(0, 0, -25));
    }
}

// A function-local static is constructed at first use, so setting the effect during start-up does
// not depend on the initialisation order of other files.
engine::Template& FightEffect() {
    static engine::Template effect;
    return effect;
}

// Runs once per soldier on the root it is given. The materials come from the template and are
// shared by its soldiers, while the objects and components are made new each time.
void BuildSoldier(engine::GameObject& root, const std::string& shape, const HelmetMaterials& m,
                  const SoldierTemplates::SoldierFactory& factory) {
    root.SetLayer(GameLayers::Units);
    // A factory has to add the follower to the root itself and return it; the result is used
    // without a null check. Without a factory, a plain TestFollower is added.
    TestFollower* follower = factory ? factory(root) : root.AddComponent<TestFollower>();
    if (FightEffect()) follower->SetParticleSystem(FightEffect());
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0.3f, 0});
    box->SetSize({0.15f, 0.3f, 0.15f});
    // Collider and follower are linked both ways, so a hit on the box can be traced back to its
    // soldier.
    follower->SetCollider(box);
    box->SetOwner(follower);
    engine::GameObject* body = root.scene().CreateObject("Body", &root.transform());
    // The figure is half a unit tall and stands on the ground; the body object above it is
    // what the jump lifts, turns and squashes.
    engine::GameObject* model = root.scene().CreateObject("Model", &body->transform());
    model->transform().SetLocalPosition({0, 0.25f, 0});
    model->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* torso = model->AddComponent<engine::MeshRenderer>();
    torso->shape = PrimitiveShape::Capsule;
    engine::GameObject* head = root.scene().CreateObject("Helmet", &model->transform());
    // A little higher and larger than a bare head, so the helmet's shape reads from above.
    head->transform().SetLocalPosition({0, 0.46f, 0});
    head->transform().SetLocalScale({0.26f, 0.26f, 0.26f});
    auto* cap = head->AddComponent<engine::MeshRenderer>();
    cap->shape = PrimitiveShape::Sphere;
    cap->SetSharedMaterial(m.helmet);
    BuildPieces(*head, shape, m);
    // Shrinks the whole figure but not the collider, which sits on the root. The scales multiply
    // down the tree: the helmet's centre ends at (0.25 + 0.46 * 0.5) * 0.9 = 0.432 above the root,
    // and its sphere is scaled by 0.26 * 0.5 * 0.9 = 0.117.
    body->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    follower->SetBody(body);
    follower->SetOnFreezeObject(FreezeLooks::Soldier());
    // Only the body takes the owner's materials; the helmet keeps the skin's colours.
    follower->SetBodyRenderers({torso});
}

}  // namespace

engine::Template SoldierTemplates::ForLook(const Data::HelmetLook& look, std::string name, SoldierFactory factory) {
    // Made once per template, outside the build function, so soldiers of one skin share two
    // materials. This must come before the name is moved into the template below, since the
    // material names are derived from it.
    auto materials = std::make_shared<HelmetMaterials>(MakeMaterials(look, name));
    std::string shape = look.Shape;
    engine::Template t;
    t.name = std::move(name);
    // The build function owns all it captures, so the template can outlive the look it was made
    // from, and copies of it still share the same materials.
    t.build = [materials, shape, factory = std::move(factory)](engine::GameObject& root) {
        BuildSoldier(root, shape, *materials, factory);
    };
    return t;
}

// Makes fresh materials on each call, named after the object, so recolouring this helmet leaves
// the soldiers' helmets alone. The caller sets position and scale.
void SoldierTemplates::BuildHelmet(engine::GameObject& helmet, const Data::HelmetLook& look) {
    HelmetMaterials m = MakeMaterials(look, helmet.name());
    auto* cap = helmet.AddComponent<engine::MeshRenderer>();
    cap->shape = PrimitiveShape::Sphere;
    cap->SetSharedMaterial(m.helmet);
    BuildPieces(helmet, look.Shape, m);
}

void SoldierTemplates::BindSkinTemplates(Data::PlayersInformation& players) {
    for (auto& skin : players.MutablePlayerHelmetSkinInfos()) {
        // The name is copied out before the template is overwritten, so one that is already set
        // survives. An unnamed template gets "Soldier." and the skin's name.
        std::string name = skin.UnitTemplate().name;
        if (name.empty()) name = "Soldier." + skin.SkinName();
        skin.MutableUnitTemplate() = ForLook(skin.Look(), std::move(name));
    }
}

void SoldierTemplates::SetFightEffect(engine::Template effect) { FightEffect() = std::move(effect); }

}  // namespace Korvane::InGame
