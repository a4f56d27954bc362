/*
 * Turns a list of ground props, from JSON or made by hand, into a template that dresses a level
 * with simple primitives. A static table gives each kind its name, default colours and build
 * function, and the checks, colour limits and error texts all read that table. FromJson validates
 * the props and passes them to MakeTemplate, which resolves kinds and materials once. The
 * template's build function then creates fresh objects from them each time it is run.
 */
#include "game/flow/GroundDecorations.h"

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/PlayerInformation.h"

namespace Korvane::InGame {

namespace {

using engine::Color;
using engine::MaterialPtr;
using engine::PrimitiveShape;
using engine::Vec3;
using Mats = std::vector<MaterialPtr>;

// Splits 0xRRGGBB into channels from 0 to 1 with full opacity. For 0x7a5230 red is 122/255, about
// 0.48, green 82/255, about 0.32, and blue 48/255, about 0.19.
constexpr Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// One primitive of a prop. Flat pieces lie on the ground layer of decals so soldiers walk over them.
void Part(engine::GameObject& prop, const char* name, PrimitiveShape shape, Vec3 position, Vec3 size,
          const MaterialPtr& material, bool flat = false) {
    // Parented to the prop, so position and size are local and follow the prop's own place, turn
    // and scale.
    engine::GameObject* part = prop.scene().CreateObject(name, &prop.transform());
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(size);
    auto* r = part->AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->SetSharedMaterial(material);
    if (flat) {
        r->sortingLayer = engine::SortingLayer::Roads;
        // A flat piece lies almost on the ground, so a shadow from it would add nothing useful.
        r->castShadow = false;
    }
}

// The palette and the build function belong together: build indexes the materials by palette
// position without a check, so the palette needs an entry for every index used. Adding a kind
// means adding one such row to the table.
struct KindInfo {
    const char* name;
    std::vector<Color> palette;
    std::function<void(engine::GameObject&, const Mats&)> build;
};

const std::vector<KindInfo>& Table() {
    using S = PrimitiveShape;
    // Built on first use and never changed afterwards, so pointers to its rows stay valid for the
    // rest of the run. Templates rely on this, as they keep such pointers.
    static const std::vector<KindInfo> table = {
        {"Tree",
         {Hex(0x7a5230), Hex(0x4f9a3a)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Trunk", S::Cylinder, {0, 0.3f, 0}, {0.18f, 0.6f, 0.18f}, m[0]);
             Part(p, "Crown", S::Sphere, {0, 0.95f, 0}, {0.9f, 0.85f, 0.9f}, m[1]);
             Part(p, "Crown2", S::Sphere, {0.22f, 1.22f, 0.08f}, {0.55f, 0.5f, 0.55f}, m[1]);
         }},
        {"PineTree",
         {Hex(0x6b4a2b), Hex(0x2f6b3a)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Trunk", S::Cylinder, {0, 0.2f, 0}, {0.16f, 0.4f, 0.16f}, m[0]);
             Part(p, "Lower", S::Cone, {0, 0.75f, 0}, {0.95f, 0.8f, 0.95f}, m[1]);
             Part(p, "Upper", S::Cone, {0, 1.2f, 0}, {0.65f, 0.65f, 0.65f}, m[1]);
         }},
        {"SnowPine",
         {Hex(0x6b4a2b), Hex(0x2d5e48), Hex(0xf4f8fc)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Trunk", S::Cylinder, {0, 0.2f, 0}, {0.16f, 0.4f, 0.16f}, m[0]);
             Part(p, "Lower", S::Cone, {0, 0.75f, 0}, {0.95f, 0.8f, 0.95f}, m[1]);
             Part(p, "Upper", S::Cone, {0, 1.2f, 0}, {0.65f, 0.65f, 0.65f}, m[1]);
             // The snow is a third, smaller cone near the tip with its own colour, so a level can
             // recolour it apart from the needles.
             Part(p, "Cap", S::Cone, {0, 1.42f, 0}, {0.36f, 0.3f, 0.36f}, m[2]);
         }},
        {"Bush",
         {Hex(0x4a8f3c)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Leaves", S::Sphere, {0, 0.2f, 0}, {0.55f, 0.45f, 0.55f}, m[0]);
             Part(p, "Leaves2", S::Sphere, {0.26f, 0.15f, 0.1f}, {0.4f, 0.34f, 0.4f}, m[0]);
             Part(p, "Leaves3", S::Sphere, {-0.22f, 0.13f, -0.06f}, {0.36f, 0.3f, 0.36f}, m[0]);
         }},
        {"Rock",
         {Hex(0x8d8f93)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Stone", S::Sphere, {0, 0.15f, 0}, {0.7f, 0.45f, 0.55f}, m[0]);
             Part(p, "Pebble", S::Sphere, {0.38f, 0.08f, 0.18f}, {0.32f, 0.22f, 0.28f}, m[0]);
         }},
        {"Flowers",
         {Hex(0xf2d94e), Hex(0xe8689a), Hex(0x5fa544)},
         [](engine::GameObject& p, const Mats& m) {
             // The patch takes the last colour, which leaves the first two for the blooms.
             Part(p, "Patch", S::Disc, {0, 0.01f, 0}, {0.7f, 1, 0.55f}, m[2], true);
             const Vec3 spots[] = {{0, 0.07f, 0},
                                   {0.2f, 0.07f, 0.1f},
                                   {-0.18f, 0.07f, 0.12f},
                                   {0.1f, 0.07f, -0.18f},
                                   {-0.12f, 0.07f, -0.14f}};
             // The blooms alternate between two colours: spots 0, 2 and 4 get the first, and 1 and
             // 3 the second.
             for (int i = 0; i < 5; ++i) Part(p, "Bloom", S::Sphere, spots[i], {0.12f, 0.12f, 0.12f}, m[i % 2]);
         }},
        {"Pond",
         {Hex(0x5aa0d8), Hex(0x8bc3ea)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Water", S::Disc, {0, 0.01f, 0}, {1.6f, 1, 1.1f}, m[0], true);
             // Lies slightly higher than the water, 0.015 against 0.01, so the two overlapping
             // discs do not flicker at the same height.
             Part(p, "Shine", S::Disc, {0.25f, 0.015f, 0.15f}, {0.5f, 1, 0.3f}, m[1], true);
         }},
        {"Dune",
         {Hex(0xdcbf7e)},
         [](engine::GameObject& p, const Mats& m) {
             // Centred at ground height, so only the upper half of each flattened sphere shows, as
             // a low mound.
             Part(p, "Sand", S::Sphere, {0, 0, 0}, {2.2f, 0.5f, 1.2f}, m[0]);
             Part(p, "Sand2", S::Sphere, {0.85f, 0, 0.35f}, {1.2f, 0.36f, 0.8f}, m[0]);
         }},
        {"Cactus",
         {Hex(0x4e8f48)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Stem", S::Cylinder, {0, 0.45f, 0}, {0.22f, 0.9f, 0.22f}, m[0]);
             Part(p, "Top", S::Sphere, {0, 0.9f, 0}, {0.22f, 0.22f, 0.22f}, m[0]);
             // A small block bridges the gap between the stem at x 0 and the arm at x 0.22, so the
             // arm does not float beside it.
             Part(p, "ArmJoin", S::Cube, {0.14f, 0.42f, 0}, {0.18f, 0.1f, 0.11f}, m[0]);
             Part(p, "Arm", S::Cylinder, {0.22f, 0.57f, 0}, {0.12f, 0.32f, 0.12f}, m[0]);
             Part(p, "ArmJoin2", S::Cube, {-0.13f, 0.55f, 0}, {0.16f, 0.09f, 0.1f}, m[0]);
             Part(p, "Arm2", S::Cylinder, {-0.2f, 0.66f, 0}, {0.11f, 0.24f, 0.11f}, m[0]);
         }},
        {"SnowPile",
         {Hex(0xf4f8fc)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Snow", S::Sphere, {0, 0.05f, 0}, {0.9f, 0.35f, 0.65f}, m[0]);
             Part(p, "Snow2", S::Sphere, {0.4f, 0.03f, 0.2f}, {0.5f, 0.25f, 0.42f}, m[0]);
         }},
        {"Leaves",
         {Hex(0xd0742c), Hex(0xb8452b)},
         [](engine::GameObject& p, const Mats& m) {
             Part(p, "Leaves", S::Disc, {0, 0.01f, 0}, {0.8f, 1, 0.55f}, m[0], true);
             // Raised by 0.002 over the first disc for the same reason as the shine on the pond.
             Part(p, "Leaves2", S::Disc, {0.35f, 0.012f, 0.2f}, {0.45f, 1, 0.35f}, m[1], true);
         }},
    };
    return table;
}

// Compares names exactly, case included, and returns null for an unknown kind. The table is short,
// so a plain search is enough.
const KindInfo* Find(const std::string& kind) {
    for (const auto& k : Table())
        if (kind == k.name) return &k;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& GroundDecorations::Kinds() {
    // Derived from the table once, in its order, so a new kind appears here and in the loader's
    // error text without a second list to maintain.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& k : Table()) out.emplace_back(k.name);
        return out;
    }();
    return names;
}

bool GroundDecorations::IsKnownKind(const std::string& kind) { return Find(kind) != nullptr; }

std::size_t GroundDecorations::ColorCount(const std::string& kind) {
    const KindInfo* k = Find(kind);
    // An unknown kind gives 0, the same as a kind without colours; use IsKnownKind to tell them
    // apart.
    return k ? k->palette.size() : 0;
}

engine::Template GroundDecorations::MakeTemplate(std::string name, std::vector<GroundProp> props) {
    // Materials are made once per set and shared by every level dressed with it.
    struct Resolved {
        const KindInfo* kind;
        GroundProp prop;
        Mats materials;
    };
    // Shared ownership lets copies of the template's build function use one resolved list, and
    // keeps the materials alive as long as any copy exists.
    auto resolved = std::make_shared<std::vector<Resolved>>();
    for (auto& p : props) {
        const KindInfo* kind = Find(p.Kind);
        if (!kind) continue;  // the loader refuses unknown kinds; hand-made sets just skip them
        Mats mats;
        // Colours are replaced one by one and missing ones keep the default. A Tree with one
        // colour given gets a new trunk and keeps its green crown. In a set named "Meadow" its
        // materials are "Meadow.Tree.0" and "Meadow.Tree.1".
        for (std::size_t i = 0; i < kind->palette.size(); ++i)
            mats.push_back(engine::MakeMaterial(name + "." + p.Kind + "." + std::to_string(i),
                                                i < p.Colors.size() ? p.Colors[i] : kind->palette[i]));
        // The prop is moved only here, after its kind and colours have been read for the
        // materials.
        resolved->push_back({kind, std::move(p), std::move(mats)});
    }
    engine::Template t;
    t.name = name;
    // Runs once for each level dressed with the set. It only reads the resolved list, so repeated
    // builds give the same layout.
    t.build = [resolved](engine::GameObject& root) {
        for (const Resolved& r : *resolved) {
            engine::GameObject* prop = root.scene().CreateObject(r.kind->name, &root.transform());
            // The position is a point on the ground, so its y becomes the world's z: [3, -2] puts
            // the prop at (3, 0, -2).
            prop->transform().SetLocalPosition({r.prop.Position.x, 0, r.prop.Position.y});
            prop->transform().SetLocalEulerAngles({0, r.prop.Rotation, 0});
            prop->transform().SetLocalScale({r.prop.Scale, r.prop.Scale, r.prop.Scale});
            r.kind->build(*prop, r.materials);
        }
    };
    return t;
}

GroundProp GroundDecorations::PropFromJson(const engine::JsonView& view) {
    // A misspelt key is reported instead of being silently ignored and leaving a default in its
    // place.
    view.RejectUnknownKeys({"Kind", "Position", "Scale", "Rotation", "Colors"});
    GroundProp p;
    auto kind = view["Kind"];
    p.Kind = kind.String();
    // Checked before the colours are read, because their limit depends on the kind. The message
    // lists every kind, so a level author can correct the name from it.
    if (!IsKnownKind(p.Kind)) {
        std::string list;
        for (const auto& k : Kinds()) list += (list.empty() ? "" : ", ") + k;
        kind.Fail("\"" + p.Kind + "\" is not a decoration kind (" + list + ")");
    }
    auto position = view["Position"];
    if (position.Size() != 2) position.Fail("expected [x, z]");
    p.Position = {position.At(0).Float(), position.At(1).Float()};
    // A missing scale keeps the default of GroundProp. Zero and negative values are refused, as
    // they would flatten or mirror the prop.
    p.Scale = view.Float("Scale", p.Scale, engine::NumberRange::Above(0));
    p.Rotation = view.Float("Rotation", 0.0f);
    if (auto colors = view.Optional("Colors")) {
        std::size_t n = colors->Size();
        std::size_t allowed = ColorCount(p.Kind);
        // Fewer colours than the palette are accepted, since MakeTemplate fills in the rest. More
        // are refused because nothing would use them: a Pond takes two, so a third is an error.
        if (n > allowed)
            colors->Fail(p.Kind + " takes at most " + std::to_string(allowed) + " colour" + (allowed == 1 ? "" : "s"));
        for (std::size_t i = 0; i < n; ++i) p.Colors.push_back(Data::PlayerInformation::ReadColor(colors->At(i)));
    }
    return p;
}

engine::Template GroundDecorations::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"Name", "Props"});
    std::string name = view["Name"].String();
    std::vector<GroundProp> props;
    auto list = view["Props"];
    // All props are parsed before any material is made, so an error in a later one leaves nothing
    // half built. An empty list is accepted and gives a template that adds no objects.
    for (std::size_t i = 0; i < list.Size(); ++i) props.push_back(PropFromJson(list.At(i)));
    return MakeTemplate(std::move(name), std::move(props));
}

}  // namespace Korvane::InGame
