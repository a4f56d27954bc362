// The placeholder battlefield shown by `play` and filmed by `demo` until the game's own
// battle takes over: enough of the look (ground, roads, buildings in owner colours,
// marching soldiers, count labels) to judge the renderer, and a taste of the input (drag
// from a blue building to another to send half its soldiers).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMetrics.h"
#include "engine/sdl/App.h"

namespace app {

using engine::Color;
using engine::Color8;
using engine::GameObject;
using engine::MaterialPtr;
using engine::MeshRenderer;
using engine::PrimitiveShape;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Owner numbers double as indices: Build stores one material for each number from 0 to 4 in this
// same order. Other numbers get the neutral grey here, but the material vectors have no such
// fallback, so an owner must stay within 0 to 4.
Color OwnerColor(int owner) {
    switch (owner) {
        case 1: return {0.24f, 0.50f, 0.96f, 1};   // the player
        case 2: return {0.90f, 0.26f, 0.24f, 1};   // red
        case 3: return {0.60f, 0.34f, 0.88f, 1};   // purple
        case 4: return {0.98f, 0.60f, 0.18f, 1};   // orange
        default: return {0.64f, 0.64f, 0.66f, 1};  // nobody
    }
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

enum class Kind { Castle, Turret, Magic, Cannon, GoldMine };

// Both ends are indices into nodes, not into buildings. A road can be walked either way, and
// PathBetween reverses the points when it enters at b. The length is the sum of the straight
// pieces between points, the same distance a Marcher covers, so the shortest route is also the
// quickest.
struct Road {
    int a, b;
    std::vector<Vec3> points;  // from a to b
    float length = 0;
};

// The node field indexes nodes, while sends, marchers and drags name a building by its place in
// the buildings vector. Build happens to give both the same number, but the code keeps them apart.
// The part pointers refer to objects held by the scene, so moving a Building into the vector
// leaves them valid.
struct Building {
    int node;
    Kind kind;
    int owner;
    int count;
    float height;
    GameObject* object = nullptr;
    std::vector<MeshRenderer*> ownerParts;  // recoloured on capture
    std::vector<MeshRenderer*> trimParts;
    float growTimer = 0;
};

// An order still being carried out: left is the number of soldiers yet to set off, and lane counts
// those already gone. The owner is copied when the order is given, so the rest of the column keeps
// its side even if the source building is captured meanwhile.
struct Send {
    int from, to, owner, left;
    std::vector<Vec3> path;
    float timer = 0;
    int lane = 0;
};

class PlaceholderBattle;

// One marching soldier: walks its path, bobbing, and reports its arrival.
class Marcher : public engine::Component {
public:
    // Each soldier has its own copy of the route, because the Send it came from is erased once its
    // last soldier has left.
    std::vector<Vec3> path;
    float speed = 2.3f;
    float lane = 0;
    // A target of -1 makes Arrive return without touching a building.
    int owner = 0, target = -1;
    PlaceholderBattle* battle = nullptr;
    engine::Transform* body = nullptr;

protected:
    void Update() override;

private:
    // Distance walked since the start of the path. With _segmentStart, the path distance at which
    // the current piece begins, it gives the position inside that piece as _s - _segmentStart.
    float _s = 0;
    std::size_t _segment = 0;
    float _segmentStart = 0;
};

// Holds the whole state of the battle. Build has to run first, since Update and DrawOverlay use
// the camera, nodes and materials without checking them. After that Update drives growth, orders
// and spawning, and the marchers report back through Arrive. The buildings vector keeps its size
// after Build, so indices stored in sends and marchers stay valid.
class PlaceholderBattle : public engine::Component {
public:
    SceneOptions options;
    engine::sdl::App* app = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<Vec3> nodes;
    std::vector<Road> roads;
    std::vector<Building> buildings;
    std::vector<Send> sends;
    std::vector<MaterialPtr> ownerMaterials, trimMaterials;
    MaterialPtr skin, steel, stone, dark, gold, wood, leaf, leafDark, orb;
    PlaceholderReport report;
    GameObject* arrow = nullptr;
    engine::LineRenderer* arrowLine = nullptr;
    engine::SpriteRenderer* arrowHead = nullptr;
    // Index of the building the current drag started from, or -1 when there is none.
    int dragFrom = -1;
    // Countdowns in seconds. Their starting values hold back the first opponent's order, sparkle
    // and cannon shot for a moment after the scene opens.
    float aiTimer = 1.0f, sparkleTimer = 0.5f, cannonTimer = 2.0f;
    float swordCooldown = 0;
    // Kept for the cannon's search for targets. The references test false once a soldier is gone,
    // and Update then drops them.
    std::vector<engine::Ref<Marcher>> marchers;

    void Build(engine::Scene& scene);
    void Arrive(int building, int owner);
    void DrawOverlay(engine::DrawList& list, Vec2 size);

protected:
    void Update() override;

private:
    GameObject* Part(GameObject* parent, PrimitiveShape shape, Vec3 pos, Vec3 scale, const MaterialPtr& m,
                     Vec3 euler = {}, bool shadow = true);
    void MakeBuilding(engine::Scene& scene, Building& b);
    void SpawnMarcher(Send& s);
    std::vector<Vec3> PathBetween(int from, int to) const;
    int BuildingAt(Vec3 ground, float radius) const;
    bool GroundUnder(Vec2 screen, Vec3& out) const;
    void Recolour(Building& b);
    void HandleTouch();
    void SendHalf(int from, int to);
};

void Marcher::Update() {
    float dt = scene().time().deltaTime;
    _s += speed * dt;
    // A loop, because one long frame can cross several pieces. With pieces of 0.5 and 0.6 and _s
    // at 0.7, the first is passed and _segmentStart becomes 0.5; the remaining 0.2 fits in the
    // second, so the soldier stands a third of the way along it. The zero-length piece where two
    // roads join is stepped over in the same way.
    while (_segment + 1 < path.size()) {
        float len = Vec3::Distance(path[_segment], path[_segment + 1]);
        if (_s - _segmentStart <= len) break;
        _segmentStart += len;
        ++_segment;
    }
    // Also catches a path of fewer than two points. The return matters, since the code below reads
    // the point after _segment.
    if (_segment + 1 >= path.size()) {
        if (battle) battle->Arrive(target, owner);
        scene().Destroy(&gameObject());
        return;
    }
    Vec3 a = path[_segment], b = path[_segment + 1];
    // The lower bound avoids a division by zero when two neighbouring points coincide.
    float len = std::max(1e-4f, Vec3::Distance(a, b));
    float t = std::clamp((_s - _segmentStart) / len, 0.0f, 1.0f);
    Vec3 dir = (b - a) / len;
    // The walking direction turned a quarter circle on the ground: heading (0, 0, 1) gives (-1, 0,
    // 0). Multiplying it by lane shifts the soldier sideways without changing its progress.
    Vec3 side{-dir.z, 0, dir.x};
    // Three abreast: each soldier keeps its lane across the road.
    transform().SetPositionAndRotation(Vec3::Lerp(a, b, t) + side * lane, Quat::LookRotation(dir));
    // The bobbing moves the child body, not the root, so the position that the cannon measures
    // stays on the road. The absolute sine gives hops instead of dips below ground, and the lane
    // term puts the three soldiers of a row out of step.
    if (body) {
        float bob = std::fabs(std::sin(static_cast<float>(scene().time().time) * 11.0f + lane * 7.0f));
        body->SetLocalPosition({0, bob * 0.06f, 0});
    }
}

// Position, scale and rotation are relative to the parent, so parts follow when it is moved,
// turned or scaled. The material is shared rather than copied, which is why a capture swaps the
// material of a part instead of editing its colour.
GameObject* PlaceholderBattle::Part(GameObject* parent, PrimitiveShape shape, Vec3 pos, Vec3 scale, const MaterialPtr& m,
                                    Vec3 euler, bool shadow) {
    GameObject* go = scene().CreateObject("Part", &parent->transform());
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    if (euler != Vec3{}) go->transform().SetLocalEulerAngles(euler);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->shape = shape;
    mr->SetSharedMaterial(m);
    mr->castShadow = shadow;
    return go;
}

// Expects nodes and the owner and trim materials to be filled already. Besides creating the model
// it sets b.object, b.height and the two part lists that Recolour walks later.
void PlaceholderBattle::MakeBuilding(engine::Scene& scene, Building& b) {
    Vec3 at = nodes[static_cast<std::size_t>(b.node)];
    b.object = scene.CreateObject("Building");
    b.object->transform().SetPosition(at);
    const MaterialPtr& own = ownerMaterials[static_cast<std::size_t>(b.owner)];
    const MaterialPtr& trim = trimMaterials[static_cast<std::size_t>(b.owner)];
    // Records the renderer so that a capture can repaint it. Parts made with plain Part, such as
    // stone bases and doors, keep their colour whoever holds the building.
    auto ownerPart = [&](PrimitiveShape s, Vec3 p, Vec3 sc, Vec3 e = {}) {
        b.ownerParts.push_back(Part(b.object, s, p, sc, own, e)->GetComponent<MeshRenderer>());
    };
    auto trimPart = [&](PrimitiveShape s, Vec3 p, Vec3 sc, Vec3 e = {}) {
        b.trimParts.push_back(Part(b.object, s, p, sc, trim, e)->GetComponent<MeshRenderer>());
    };
    // A plaza of packed earth under every building.
    GameObject* plaza = scene.CreateObject("Plaza", &b.object->transform());
    // Raised slightly above the grass patches, which lie at 0.005, so that the disc isn't at the
    // same height as they are.
    plaza->transform().SetLocalPosition({0, 0.01f, 0});
    auto* disc = plaza->AddComponent<engine::SpriteRenderer>();
    disc->shape = engine::SpriteShape::Circle;
    disc->size = {3.4f, 3.4f};
    disc->color = {0.86f, 0.80f, 0.66f, 1};
    disc->sortingOrder = 5;

    switch (b.kind) {
        case Kind::Castle:
            Part(b.object, PrimitiveShape::Cylinder, {0, 0.25f, 0}, {2.5f, 0.5f, 2.5f}, stone);
            ownerPart(PrimitiveShape::Cylinder, {0, 1.5f, 0}, {1.5f, 2.0f, 1.5f});
            for (int i = 0; i < 4; ++i) {
                // Starts at 45 degrees and steps by 90, which puts the four corner towers at about
                // 0.71 either side of the centre on both axes.
                float a = engine::kPi * 0.25f + engine::kPi * 0.5f * static_cast<float>(i);
                Vec3 p{std::cos(a) * 1.0f, 1.05f, std::sin(a) * 1.0f};
                ownerPart(PrimitiveShape::Cylinder, p, {0.62f, 1.1f, 0.62f});
                trimPart(PrimitiveShape::Cone, p + Vec3{0, 0.85f, 0}, {0.8f, 0.6f, 0.8f});
            }
            trimPart(PrimitiveShape::Cone, {0, 3.15f, 0}, {1.9f, 1.3f, 1.9f});
            Part(b.object, PrimitiveShape::Cube, {0, 0.85f, -0.76f}, {0.5f, 0.7f, 0.08f}, dark);
            Part(b.object, PrimitiveShape::Cylinder, {0, 4.15f, 0}, {0.07f, 0.8f, 0.07f}, wood);
            ownerPart(PrimitiveShape::Cube, {0.26f, 4.35f, 0}, {0.48f, 0.3f, 0.04f});
            b.height = 4.6f;
            break;
        case Kind::Turret:
            // Turned a little so two walls catch the light differently.
            b.object->transform().SetLocalEulerAngles({0, 35, 0});
            Part(b.object, PrimitiveShape::Cylinder, {0, 0.2f, 0}, {1.9f, 0.4f, 1.9f}, stone);
            ownerPart(PrimitiveShape::Cube, {0, 1.45f, 0}, {1.1f, 2.1f, 1.1f});
            Part(b.object, PrimitiveShape::Cube, {0, 2.6f, 0}, {1.4f, 0.22f, 1.4f}, stone);
            for (int i = 0; i < 4; ++i) {
                // The two low bits of i choose the corner: 0 is left and near, 1 right and near, 2
                // left and far, 3 right and far.
                float x = (i & 1) ? 0.52f : -0.52f, z = (i & 2) ? 0.52f : -0.52f;
                trimPart(PrimitiveShape::Cube, {x, 2.9f, z}, {0.34f, 0.4f, 0.34f});
            }
            Part(b.object, PrimitiveShape::Cube, {0, 1.7f, -0.56f}, {0.22f, 0.5f, 0.04f}, dark);
            b.height = 3.2f;
            break;
        case Kind::Magic:
            Part(b.object, PrimitiveShape::Cylinder, {0, 0.2f, 0}, {1.9f, 0.4f, 1.9f}, stone);
            ownerPart(PrimitiveShape::Cylinder, {0, 1.6f, 0}, {0.9f, 2.4f, 0.9f});
            trimPart(PrimitiveShape::Cylinder, {0, 2.9f, 0}, {1.3f, 0.25f, 1.3f});
            Part(b.object, PrimitiveShape::Sphere, {0, 3.55f, 0}, {0.9f, 0.9f, 0.9f}, orb, {}, false);
            b.height = 4.1f;
            break;
        case Kind::Cannon:
            Part(b.object, PrimitiveShape::Cylinder, {0, 0.3f, 0}, {2.2f, 0.6f, 2.2f}, stone);
            ownerPart(PrimitiveShape::Cylinder, {0, 1.0f, 0}, {1.7f, 0.8f, 1.7f});
            trimPart(PrimitiveShape::Cylinder, {0, 1.5f, 0}, {1.9f, 0.2f, 1.9f});
            Part(b.object, PrimitiveShape::Sphere, {0, 1.7f, 0}, {0.9f, 0.9f, 0.9f}, steel, {}, false);
            Part(b.object, PrimitiveShape::Cylinder, {-0.55f, 1.9f, -0.25f}, {0.34f, 1.2f, 0.34f}, dark, {0, 30, 68}, false);
            b.height = 2.4f;
            break;
        case Kind::GoldMine:
            Part(b.object, PrimitiveShape::Pyramid, {0, 0.8f, 0.2f}, {2.4f, 1.6f, 2.0f}, stone);
            Part(b.object, PrimitiveShape::Cube, {0, 0.45f, -0.72f}, {0.8f, 0.9f, 0.1f}, dark);
            ownerPart(PrimitiveShape::Cube, {0, 1.0f, -0.78f}, {1.0f, 0.14f, 0.14f});
            Part(b.object, PrimitiveShape::Sphere, {0.95f, 0.25f, -0.55f}, {0.5f, 0.4f, 0.5f}, gold);
            Part(b.object, PrimitiveShape::Sphere, {-0.9f, 0.22f, -0.6f}, {0.42f, 0.34f, 0.42f}, gold);
            Part(b.object, PrimitiveShape::Cube, {-0.6f, 0.2f, -1.05f}, {0.45f, 0.4f, 0.35f}, wood, {0, 20, 0});
            b.height = 2.0f;
            break;
    }
}

// The order of the sections matters. Materials and nodes must exist before MakeBuilding reads
// them, and the roads must be complete before trees are scattered, since clear tests against both.
void PlaceholderBattle::Build(engine::Scene& scene) {
    auto mat = [](const char* name, Color c) { return engine::MakeMaterial(name, c); };
    // Pushed in owner order, so the owner number is the index. The trim is the same colour taken
    // 35 percent of the way to a dark blue.
    for (int o = 0; o <= 4; ++o) {
        Color c = OwnerColor(o);
        ownerMaterials.push_back(mat("Owner", c));
        trimMaterials.push_back(mat("Trim", Mix(c, {0.1f, 0.1f, 0.16f, 1}, 0.35f)));
    }
    skin = mat("Skin", {0.98f, 0.80f, 0.64f, 1});
    steel = mat("Steel", {0.72f, 0.75f, 0.80f, 1});
    stone = mat("Stone", {0.86f, 0.83f, 0.76f, 1});
    dark = mat("Dark", {0.28f, 0.22f, 0.2f, 1});
    gold = mat("Gold", {1.0f, 0.82f, 0.2f, 1});
    gold->emission = {0.25f, 0.18f, 0.0f, 1};
    wood = mat("Wood", {0.55f, 0.38f, 0.22f, 1});
    leaf = mat("Leaf", {0.22f, 0.55f, 0.26f, 1});
    leafDark = mat("LeafDark", {0.16f, 0.44f, 0.24f, 1});
    orb = mat("Orb", {0.70f, 0.55f, 1.0f, 1});
    orb->emission = {0.3f, 0.2f, 0.5f, 1};

    // Camera: orthographic, tilted 55 degrees down towards the player at the bottom.
    GameObject* camObj = scene.CreateObject("Main Camera");
    camera = camObj->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 14;
    camera->backgroundColor = {0.36f, 0.58f, 0.30f, 1};
    Quat look = Quat::Euler(55, 0, 0);
    Vec3 target{0, 0, 2.4f};  // the field sits a little low, under the title
    // Steps back 60 units from the target along the viewing direction. As the projection is
    // orthographic, that distance doesn't alter the size of the picture; orthographicSize does.
    camObj->transform().SetPositionAndRotation(target - look * Vec3::Forward() * 60.0f, look);

    // Ground: a biome green with lighter and darker patches.
    GameObject* ground = scene.CreateObject("Ground");
    ground->transform().SetLocalScale({70, 1, 100});
    auto* gmr = ground->AddComponent<MeshRenderer>();
    gmr->shape = PrimitiveShape::Plane;
    gmr->SetSharedMaterial(mat("Grass", {0.50f, 0.74f, 0.36f, 1}));
    gmr->sortingLayer = engine::SortingLayer::Ground;
    gmr->castShadow = false;
    // Patches, trees and the opponents' choices all draw from this one generator, so an added or
    // removed draw here shifts every later result for the same seed.
    engine::Random& rnd = scene.random();
    for (int i = 0; i < 26; ++i) {
        GameObject* patch = scene.CreateObject("Patch");
        patch->transform().SetPosition({rnd.Range(-9.0f, 9.0f), 0.005f, rnd.Range(-16.0f, 18.0f)});
        patch->transform().SetLocalEulerAngles({0, rnd.Range(0.0f, 180.0f), 0});
        auto* sr = patch->AddComponent<engine::SpriteRenderer>();
        sr->shape = engine::SpriteShape::Circle;
        float s = rnd.Range(2.0f, 5.5f);
        sr->size = {s, s * rnd.Range(0.5f, 0.9f)};
        bool light = rnd.Value() < 0.5f;
        sr->color = light ? Color{0.60f, 0.80f, 0.42f, 0.45f} : Color{0.40f, 0.64f, 0.30f, 0.35f};
        sr->sortingLayer = engine::SortingLayer::Ground;
        sr->sortingOrder = 1;
    }

    // The road graph.
    nodes = {{-3.0f, 0, -10.5f}, {3.2f, 0, -8.2f}, {-4.0f, 0, -3.2f}, {2.6f, 0, -1.8f},
             {-1.0f, 0, 3.6f},   {4.0f, 0, 6.2f},  {-3.4f, 0, 9.4f},  {2.2f, 0, 12.0f}};
    // Each pair names two nodes, and its first entry becomes the road's a end. The graph is
    // connected, so a route exists between any two buildings.
    const int links[][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 6}, {4, 5}, {5, 7}, {6, 7}};
    int li = 0;
    for (const auto& l : links) {
        Road r{l[0], l[1], {}, 0};
        Vec3 a = nodes[static_cast<std::size_t>(l[0])], b = nodes[static_cast<std::size_t>(l[1])];
        Vec3 d = b - a;
        Vec3 side = Vec3{-d.z, 0, d.x}.Normalized();
        // The control point sits 12 percent of the road's length to one side of its middle, and
        // the side alternates from road to road. The first road is about 6.6 long, so its control
        // point is 0.79 off the line and the curve itself bulges by half that, 0.40.
        Vec3 ctrl = (a + b) * 0.5f + side * ((li % 2 ? 1.0f : -1.0f) * d.Length() * 0.12f);
        for (int k = 0; k <= 12; ++k) {
            float t = static_cast<float>(k) / 12.0f;
            // Quadratic curve sampled at 13 points. The weights at t = 0 and t = 1 are 1 for one
            // end and 0 for the rest, so the road meets its nodes exactly and neighbouring roads
            // join up.
            r.points.push_back(a * ((1 - t) * (1 - t)) + ctrl * (2 * (1 - t) * t) + b * (t * t));
        }
        for (std::size_t k = 1; k < r.points.size(); ++k) r.length += Vec3::Distance(r.points[k - 1], r.points[k]);
        // A darker verge under a sandy surface, both with soft edges.
        GameObject* ro = scene.CreateObject("Road");
        auto* verge = ro->AddComponent<engine::LineRenderer>();
        // Both line renderers must take the points before r is moved into roads below, which
        // leaves it without them.
        verge->points = r.points;
        verge->width = 1.45f;
        verge->softEdge = 0.45f;
        verge->color = {0.55f, 0.50f, 0.30f, 0.45f};
        auto* surface = ro->AddComponent<engine::LineRenderer>();
        surface->points = r.points;
        surface->width = 1.0f;
        surface->softEdge = 0.14f;
        surface->color = {0.95f, 0.87f, 0.66f, 1};
        surface->sortingOrder = 1;
        roads.push_back(std::move(r));
        ++li;
    }

    struct Spec { int node; Kind kind; int owner; int count; };
    // The player starts with the two buildings nearest the bottom. Nodes 2 and 3 belong to nobody
    // and so don't grow until somebody takes them.
    const Spec specs[] = {{0, Kind::Castle, 1, 22}, {1, Kind::Turret, 1, 9},  {2, Kind::Castle, 0, 10}, {3, Kind::GoldMine, 0, 6},
                          {4, Kind::Magic, 4, 14},  {5, Kind::Cannon, 3, 12}, {6, Kind::Castle, 2, 20}, {7, Kind::Turret, 2, 11}};
    for (const Spec& s : specs) {
        // The height of 3 is a starting value that MakeBuilding replaces for each kind.
        Building b{s.node, s.kind, s.owner, s.count, 3, nullptr, {}, {}, 0};
        MakeBuilding(scene, b);
        buildings.push_back(std::move(b));
    }

    // Trees and rocks around, kept off the roads and the plazas.
    auto clear = [&](Vec3 p, float margin) {
        for (const Vec3& n : nodes)
            if (Vec3::Distance(p, n) < 2.2f + margin) return false;
        for (const Road& r : roads)
            for (const Vec3& q : r.points)
                if (Vec3::Distance(p, q) < 1.3f + margin) return false;
        return true;
    };
    int placed = 0;
    // Rejected spots use up a try too, so the loop ends after 400 even if fewer than 34 places
    // were found.
    for (int tries = 0; tries < 400 && placed < 34; ++tries) {
        Vec3 p{rnd.Range(-7.5f, 7.5f), 0, rnd.Range(-15.0f, 16.5f)};
        if (!clear(p, 0.2f)) continue;
        ++placed;
        GameObject* tree = scene.CreateObject("Tree");
        tree->transform().SetPosition(p);
        float s = rnd.Range(0.8f, 1.25f);
        tree->transform().SetLocalScale({s, s, s});
        // About 78 of 100 become trees, the rest rocks. The parts inherit the random scale from
        // the parent.
        if (rnd.Value() < 0.78f) {
            Part(tree, PrimitiveShape::Cylinder, {0, 0.3f, 0}, {0.22f, 0.6f, 0.22f}, wood);
            Part(tree, PrimitiveShape::Cone, {0, 1.15f, 0}, {1.2f, 1.3f, 1.2f}, rnd.Value() < 0.5f ? leaf : leafDark, {}, false);
            Part(tree, PrimitiveShape::Cone, {0, 1.75f, 0}, {0.85f, 1.0f, 0.85f}, leaf, {}, false);
        } else {
            Part(tree, PrimitiveShape::Sphere, {0, 0.2f, 0}, {0.9f, 0.5f, 0.75f}, mat("Rock", {0.66f, 0.66f, 0.64f, 1}), {0, rnd.Range(0.0f, 90.0f), 0});
        }
    }

    // The drag arrow, hidden until the player drags.
    arrow = scene.CreateObject("DragArrow");
    arrowLine = arrow->AddComponent<engine::LineRenderer>();
    arrowLine->width = 0.42f;
    arrowLine->softEdge = 0.08f;
    arrowLine->color = {1, 1, 1, 0.92f};
    arrowLine->sortingLayer = engine::SortingLayer::Overlay;
    GameObject* head = scene.CreateObject("ArrowHead", &arrow->transform());
    arrowHead = head->AddComponent<engine::SpriteRenderer>();
    arrowHead->shape = engine::SpriteShape::Arrow;
    arrowHead->size = {1.3f, 1.1f};
    arrowHead->color = {1, 1, 1, 0.95f};
    arrowHead->sortingLayer = engine::SortingLayer::Overlay;
    // Switching off the parent hides the line and the head together; HandleTouch turns it on again
    // during a drag.
    arrow->SetActive(false);
}

// Takes building indices and returns world points from the first building to the second. The
// result is empty when no road leads there or both are on the same node, and SendHalf rejects such
// a path.
std::vector<Vec3> PlaceholderBattle::PathBetween(int from, int to) const {
    // Dijkstra over the small graph, then the road points joined up.
    int n = static_cast<int>(nodes.size());
    int src = buildings[static_cast<std::size_t>(from)].node, dst = buildings[static_cast<std::size_t>(to)].node;
    std::vector<float> dist(static_cast<std::size_t>(n), engine::kInfinity);
    // For each node, the road by which it was reached most cheaply so far; -1 marks the start and
    // nodes not reached.
    std::vector<int> via(static_cast<std::size_t>(n), -1);
    std::vector<bool> done(static_cast<std::size_t>(n), false);
    dist[static_cast<std::size_t>(src)] = 0;
    for (int it = 0; it < n; ++it) {
        // Picks the nearest unfinished node by a plain scan, which is enough for eight nodes. An
        // infinite distance means that whatever is left can't be reached.
        int u = -1;
        for (int i = 0; i < n; ++i)
            if (!done[static_cast<std::size_t>(i)] && (u < 0 || dist[static_cast<std::size_t>(i)] < dist[static_cast<std::size_t>(u)])) u = i;
        if (u < 0 || dist[static_cast<std::size_t>(u)] == engine::kInfinity) break;
        done[static_cast<std::size_t>(u)] = true;
        for (int r = 0; r < static_cast<int>(roads.size()); ++r) {
            const Road& road = roads[static_cast<std::size_t>(r)];
            // The far end of the road if it touches u, otherwise -1. Checking both ends makes the
            // roads two-way.
            int v = road.a == u ? road.b : road.b == u ? road.a : -1;
            if (v < 0) continue;
            float d = dist[static_cast<std::size_t>(u)] + road.length;
            if (d < dist[static_cast<std::size_t>(v)]) {
                dist[static_cast<std::size_t>(v)] = d;
                via[static_cast<std::size_t>(v)] = r;
            }
        }
    }
    std::vector<int> chain;
    // Walks back from the target, so the roads are collected last to first and the loop below
    // reads them in reverse. From node 0 to node 3 the route through node 1 beats the one through
    // node 2, roughly 13.0 to 14.1, and the chain holds road 1-3, then road 0-1.
    for (int v = dst; v != src;) {
        int r = via[static_cast<std::size_t>(v)];
        if (r < 0) return {};
        chain.push_back(r);
        const Road& road = roads[static_cast<std::size_t>(r)];
        v = road.a == v ? road.b : road.a;
    }
    std::vector<Vec3> path;
    int at = src;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Road& road = roads[static_cast<std::size_t>(*it)];
        // Points run from a to b, so a road entered at its b end is added backwards. The shared
        // node appears twice where two roads meet: a route over two roads has 26 points, and
        // Marcher copes with the repeated one.
        if (road.a == at) path.insert(path.end(), road.points.begin(), road.points.end());
        else path.insert(path.end(), road.points.rbegin(), road.points.rend());
        at = road.a == at ? road.b : road.a;
    }
    return path;
}

// Returns the nearest building strictly closer than radius, or -1. As bestD shrinks with each hit,
// later buildings must be nearer still, and a tie keeps the earlier one.
int PlaceholderBattle::BuildingAt(Vec3 ground, float radius) const {
    int best = -1;
    float bestD = radius;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        float d = Vec3::Distance(ground, nodes[static_cast<std::size_t>(buildings[i].node)]);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Meets the view ray with the plane y = 0. It fails when the ray runs almost parallel to the
// ground or the ground lies behind its origin, and out is then left as it was.
bool PlaceholderBattle::GroundUnder(Vec2 screen, Vec3& out) const {
    engine::Ray ray = camera->ScreenPointToRay(screen);
    if (std::fabs(ray.direction.y) < 1e-5f) return false;
    float t = -ray.origin.y / ray.direction.y;
    if (t < 0) return false;
    out = ray.GetPoint(t);
    return true;
}

// Reads b.owner, so the new owner has to be set before the call.
void PlaceholderBattle::Recolour(Building& b) {
    for (MeshRenderer* m : b.ownerParts) m->SetSharedMaterial(ownerMaterials[static_cast<std::size_t>(b.owner)]);
    for (MeshRenderer* m : b.trimParts) m->SetSharedMaterial(trimMaterials[static_cast<std::size_t>(b.owner)]);
}

// Whole-number halving rounds down: a building of 9 sends 4 and keeps 5, and one of 1 sends
// nobody. The soldiers leave the count at once, though they appear on the road row by row.
void PlaceholderBattle::SendHalf(int from, int to) {
    Building& b = buildings[static_cast<std::size_t>(from)];
    int n = b.count / 2;
    if (n <= 0 || from == to) return;
    // The route is found before the count is reduced, so an order without a usable path costs no
    // soldiers.
    std::vector<Vec3> path = PathBetween(from, to);
    if (path.size() < 2) return;
    b.count -= n;
    sends.push_back({from, to, b.owner, n, std::move(path), 0, 0});
    report.sent += n;
    if (app && b.owner == 1) app->audio().Play("OnSendingOfUnits", 0.8f);
}

// Places one soldier at the start of the path and gives it the order's owner and target. The root
// carries the Marcher and moves along the road, while the visible parts hang from a child so that
// they can bob.
void PlaceholderBattle::SpawnMarcher(Send& s) {
    GameObject* root = scene().CreateObject("Soldier");
    root->transform().SetPosition(s.path.front());
    GameObject* body = scene().CreateObject("Body", &root->transform());
    const MaterialPtr& own = ownerMaterials[static_cast<std::size_t>(s.owner)];
    Part(body, PrimitiveShape::Capsule, {0, 0.26f, 0}, {0.5f, 0.52f, 0.5f}, own);
    Part(body, PrimitiveShape::Sphere, {0, 0.66f, 0}, {0.27f, 0.27f, 0.27f}, skin, {}, false);
    Part(body, PrimitiveShape::Sphere, {0, 0.77f, 0.02f}, {0.3f, 0.17f, 0.3f}, steel, {}, false);
    Part(body, PrimitiveShape::Cube, {0.17f, 0.3f, 0.05f}, {0.06f, 0.26f, 0.22f}, trimMaterials[static_cast<std::size_t>(s.owner)], {}, false);
    auto* m = root->AddComponent<Marcher>();
    m->path = s.path;
    m->owner = s.owner;
    m->target = s.to;
    m->battle = this;
    m->body = &body->transform();
    const float lanes[3] = {-0.24f, 0.0f, 0.24f};
    // The lane cycles left, middle, right. The counter that is raised next also tells Update when
    // a row of three is complete.
    m->lane = lanes[s.lane % 3];
    s.lane++;
    marchers.emplace_back(m);
}

// Called by a Marcher at the end of its path, for friend and foe alike, so report.arrived includes
// reinforcements. Those add to the count without the limit of 60 that applies to growth.
void PlaceholderBattle::Arrive(int index, int owner) {
    if (index < 0) return;
    Building& b = buildings[static_cast<std::size_t>(index)];
    ++report.arrived;
    if (b.owner == owner) {
        ++b.count;
        return;
    }
    // At most one clash sound in a quarter of a second, since a row of three arrives almost
    // together.
    if (app && swordCooldown <= 0) {
        app->audio().Play("SWORD_Hit", 0.5f);
        swordCooldown = 0.25f;
    }
    // Each enemy cancels one defender, and the building falls to the first one who finds none
    // left. With a count of 2 the first two arrivals bring it to 1 and 0; the third takes it to
    // -1, and that soldier becomes the new garrison of 1.
    if (--b.count >= 0) return;
    // Outnumbered: the building changes hands.
    b.owner = owner;
    b.count = 1;
    // Clears the part of the growth interval that the previous owner had built up, so the new one
    // starts a full interval.
    b.growTimer = 0;
    ++report.captures;
    Recolour(b);
    Vec3 at = nodes[static_cast<std::size_t>(b.node)] + Vec3{0, 1.5f, 0};
    engine::ParticleEffect::Spawn(scene(), engine::ParticleEffect::Burst(OwnerColor(owner)), at);
    if (owner == 1) {
        engine::ParticleEffect::Spawn(scene(), engine::ParticleEffect::Flags({OwnerColor(1), {1, 0.86f, 0.25f, 1}, {1, 1, 1, 1}}), at);
        if (app) app->audio().Play("Reward", 0.7f);
    }
}

// Turns a touch into a drag from one of the player's buildings to another building. The phase is
// handled first and the arrow second, so on release dragFrom is already -1 and the arrow
// disappears in the same call.
void PlaceholderBattle::HandleTouch() {
    engine::Input& in = engine::Input::Instance();
    if (!in.TouchInProgress()) return;
    const engine::Touch& t = in.GetTouch();
    Vec3 ground;
    bool onGround = GroundUnder(t.position, ground);
    switch (t.phase) {
        case engine::TouchPhase::Began: {
            int b = onGround ? BuildingAt(ground, 2.0f) : -1;
            // A touch that begins on empty ground or on somebody else's building starts no drag,
            // and its later phases then do nothing but keep the arrow hidden.
            if (b >= 0 && buildings[static_cast<std::size_t>(b)].owner == 1) {
                dragFrom = b;
                if (app) app->audio().Play("Click");
            }
            break;
        }
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            break;
        case engine::TouchPhase::Ended: {
            // Releasing accepts a slightly wider circle than pressing, 2.2 against 2.0. Letting go
            // off the ground, away from buildings or on the source itself cancels the order.
            int to = onGround ? BuildingAt(ground, 2.2f) : -1;
            if (dragFrom >= 0 && to >= 0 && to != dragFrom) SendHalf(dragFrom, to);
            dragFrom = -1;
            break;
        }
        case engine::TouchPhase::Canceled: dragFrom = -1; break;
    }
    if (dragFrom >= 0 && onGround) {
        Vec3 from = nodes[static_cast<std::size_t>(buildings[static_cast<std::size_t>(dragFrom)].node)] + Vec3{0, 0.05f, 0};
        // Near another building the arrow snaps to its centre; otherwise it follows the finger.
        int snap = BuildingAt(ground, 2.0f);
        Vec3 to = snap >= 0 && snap != dragFrom ? nodes[static_cast<std::size_t>(buildings[static_cast<std::size_t>(snap)].node)] : ground;
        // Same height as the start point, so the direction is level and the arrow lies flat just
        // above the ground.
        to.y = 0.05f;
        Vec3 d = to - from;
        float len = d.Length();
        arrow->SetActive(len > 1.0f);
        if (len > 1.0f) {
            Vec3 dir = d / len;
            // The line starts outside the source and stops short of the tip to leave room for the
            // head. For a drag of length 6 it runs from 1.2 to 5.4, with the head centred at 5.7.
            arrowLine->points = {from + dir * 1.2f, to - dir * 0.6f};
            arrowHead->transform().SetPositionAndRotation(to - dir * 0.3f, Quat::LookRotation(dir));
        }
    } else {
        arrow->SetActive(false);
    }
}

// One frame of the battle. Orders from touch and from the opponents come before the spawning loop,
// so the first row of a new order sets off in the same frame.
void PlaceholderBattle::Update() {
    float dt = scene().time().deltaTime;
    // The battle view widens on screens taller than the reference shape.
    float aspect = camera->aspect();
    // Keeps orthographicSize times aspect from falling below 14 * 0.4864, about 6.8. At an aspect
    // of 0.45 the size grows to about 15.1, and 15.1 * 0.45 is again 6.8, so the field isn't cut
    // off at the sides.
    camera->orthographicSize = 14.0f * (aspect < 0.4864f ? 0.4864f / aspect : 1.0f);
    swordCooldown -= dt;

    for (Building& b : buildings) {
        if (b.owner == 0) continue;
        b.growTimer += dt;
        float every = b.kind == Kind::Castle ? 0.9f : 1.5f;
        // Subtracting the interval instead of zeroing the timer carries the remainder over, so
        // growth doesn't depend on the frame rate. The timer is drained even at 60 or more, so a
        // full building saves up no burst for later.
        while (b.growTimer >= every) {
            b.growTimer -= every;
            if (b.count < 60) ++b.count;
        }
    }

    if (!options.demo) HandleTouch();

    // Opponents (and, in the demo, the player too) send half of a strong building now and then.
    aiTimer -= dt;
    if (aiTimer <= 0) {
        engine::Random& rnd = scene().random();
        aiTimer = rnd.Range(1.4f, 2.6f);
        std::vector<int> ready;
        // The minimum of 8 means such an order sends at least 4 soldiers. Outside the demo,
        // buildings of owner 1 are left to the player.
        for (std::size_t i = 0; i < buildings.size(); ++i)
            if (buildings[i].owner != 0 && (options.demo || buildings[i].owner != 1) && buildings[i].count >= 8) ready.push_back(static_cast<int>(i));
        if (!ready.empty()) {
            int from = ready[static_cast<std::size_t>(rnd.Index(static_cast<int>(ready.size())))];
            // Draws from one fewer than the number of buildings and then skips the source, so it
            // can't pick itself and the others stay equally likely. With from at 3, a draw of 2
            // stays 2 and a draw of 3 becomes 4. The target may be a building of the same side,
            // which is then reinforced.
            int to = rnd.Index(static_cast<int>(buildings.size()) - 1);
            if (to >= from) ++to;
            SendHalf(from, to);
        }
    }

    for (Send& s : sends) {
        s.timer -= dt;
        // A new order has its timer at 0, so the first row leaves at once. The first two soldiers
        // of a row add no delay and the third adds 0.32 seconds: 11 soldiers leave as 3, 3, 3 and
        // 2 over about a second. SpawnMarcher adds to marchers, not to sends, so s stays valid.
        while (s.left > 0 && s.timer <= 0) {
            SpawnMarcher(s);
            --s.left;
            s.timer += (s.lane % 3 == 0) ? 0.32f : 0.0f;  // lines of three
        }
    }
    // Finished orders are removed after the loop, as erasing inside it would disturb the
    // iteration.
    std::erase_if(sends, [](const Send& s) { return s.left <= 0; });
    std::erase_if(marchers, [](const engine::Ref<Marcher>& m) { return !m; });

    // Cosmetics: a sparkle over the gold mine, the cannon's shot at a passing enemy.
    sparkleTimer -= dt;
    if (sparkleTimer <= 0) {
        sparkleTimer = 2.2f;
        for (const Building& b : buildings)
            if (b.kind == Kind::GoldMine)
                engine::ParticleEffect::Spawn(scene(), engine::ParticleEffect::Sparkles(), nodes[static_cast<std::size_t>(b.node)] + Vec3{0, 1.2f, 0});
    }
    cannonTimer -= dt;
    if (cannonTimer <= 0) {
        cannonTimer = 1.6f;
        for (const Building& b : buildings) {
            if (b.kind != Kind::Cannon) continue;
            Vec3 at = nodes[static_cast<std::size_t>(b.node)];
            // The list is in order of spawning, so a cannon hits the longest-marching enemy within
            // 6 units, not the nearest. The break limits it to one shot per interval.
            for (auto& ref : marchers) {
                Marcher* m = ref.get();
                // A soldier who arrived or was shot earlier in the frame can still be in the list,
                // so those already being destroyed are passed over.
                if (!m || m->owner == b.owner || m->gameObject().IsDestroying()) continue;
                Vec3 p = m->transform().position();
                if (Vec3::Distance(p, at) > 6.0f) continue;
                engine::ParticleEffect::Spawn(scene(), engine::ParticleEffect::Explosion(), p + Vec3{0, 0.3f, 0});
                scene().Destroy(&m->gameObject());
                break;
            }
        }
    }
}

// Draws in screen space on top of the scene. Later calls cover earlier ones, so each label goes
// down as shadow, white pill, coloured inset, pointer and number.
void PlaceholderBattle::DrawOverlay(engine::DrawList& list, Vec2 size) {
    float unit = size.y / 1000.0f;  // layout in thousandths of the screen height
    for (const Building& b : buildings) {
        // The anchor is 0.9 above the model's own height, so labels clear tall castles and low
        // mines alike.
        Vec3 top = nodes[static_cast<std::size_t>(b.node)] + Vec3{0, b.height + 0.9f, 0};
        Vec3 s = camera->WorldToScreenPoint(top);
        float px = 19.0f * unit;
        std::string text = std::to_string(b.count);
        Vec2 ext = engine::TextMetrics::Measure(text, px, true);
        // Wide enough for the text plus padding, with a minimum that keeps one-digit labels from
        // looking cramped. On a screen 2000 pixels high unit is 2, so the minimum is 88 pixels.
        float w = std::max(ext.x + 22.0f * unit, 44.0f * unit), h = px * 1.45f;
        engine::RectF pill{s.x - w * 0.5f, s.y - h * 0.5f, w, h};
        Color8 owner = Color8::From(Mix(OwnerColor(b.owner), {0.08f, 0.08f, 0.14f, 1}, 0.12f));
        list.AddRoundedRect({pill.x + 1.5f * unit, pill.y + 3.0f * unit, pill.width, pill.height}, h * 0.5f, {0, 0, 0, 60});
        list.AddRoundedRect(pill, h * 0.5f, {255, 255, 255, 235});
        // Inset by 2.5 units on each side, with the corner radius reduced by the same amount so
        // that the white rim keeps an even width.
        list.AddRoundedRect({pill.x + 2.5f * unit, pill.y + 2.5f * unit, pill.width - 5 * unit, pill.height - 5 * unit}, h * 0.5f - 2.5f * unit, owner);
        // The pointer's base overlaps the pill by one pixel, which avoids a visible seam between
        // them.
        Vec2 tip[3] = {{s.x - 6 * unit, pill.yMax() - 1}, {s.x + 6 * unit, pill.yMax() - 1}, {s.x, pill.yMax() + 7 * unit}};
        list.AddConvexPolygon(tip, 3, {255, 255, 255, 235}, 1.0f);
        list.AddText(text, pill.center() + Vec2{0, 0.5f * unit}, px, {255, 255, 255, 255}, engine::TextAnchor::MiddleCenter, true);
    }

    // Title and a line of help.
    engine::TextItem title;
    title.text = "Siege Roads";
    title.position = {size.x * 0.5f, 62 * unit};
    title.pixelSize = 46 * unit;
    title.color = {255, 255, 255, 255};
    title.bold = true;
    title.outlineWidth = 3.0f * unit;
    title.outlineColor = {30, 52, 96, 255};
    // The dark panel is added before the title and the hint so that it lies behind both.
    list.AddRoundedRect({size.x * 0.08f, 22 * unit, size.x * 0.84f, 118 * unit}, 24 * unit, {18, 34, 66, 110});
    list.AddText(title);
    std::string hint;
    if (options.demo) hint = options.lang == "ru" ? "Демо: битва идёт сама" : "Demo: the battle plays itself";
    else hint = options.lang == "ru" ? "Проведите от синего здания к цели" : "Drag from a blue building to a target";
    list.AddText(hint, {size.x * 0.5f, 112 * unit}, 17 * unit, {235, 242, 255, 255});
}

}  // namespace

// Creates the battle inside the scene and connects its labels to the app.
void BuildPlaceholderBattle(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    GameObject* root = scene.CreateObject("PlaceholderBattle");
    auto* battle = root->AddComponent<PlaceholderBattle>();
    battle->options = options;
    battle->app = &app;
    battle->Build(scene);
    // The callback holds a bare pointer to a component owned by the scene, so it has to be
    // replaced or cleared before the scene is destroyed.
    app.onOverlay = [battle](engine::DrawList& list, Vec2 size) { battle->DrawOverlay(list, size); };
    if (!options.demo) app.audio().Play("Music", 0.8f);
}

// Returns a copy of the tallies so far, or nothing when the scene holds no placeholder battle.
std::optional<PlaceholderReport> PlaceholderBattleReport(engine::Scene& scene) {
    auto* battle = scene.FindObjectOfType<PlaceholderBattle>();
    if (!battle) return std::nullopt;
    return battle->report;
}

// Weak symbol: an ordinary definition of the same function linked into the program takes its place
// without a duplicate-symbol error. Without one, the placeholder battle is what gets built;
// BuildDemoScene works the same way.
__attribute__((weak)) void BuildPlayScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    BuildPlaceholderBattle(scene, app, options);
}

__attribute__((weak)) void BuildDemoScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    BuildPlaceholderBattle(scene, app, options);
}

}  // namespace app
