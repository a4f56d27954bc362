#pragma once
// The scene's physics queries: box and sphere overlaps, sphere casts and ray casts filtered by
// layer mask, over every enabled collider on an active object (scene.System<PhysicsWorld>()).
//
// Broadphase: a uniform grid over the ground plane (x-z); each collider is listed in the cells
// its x-z bounds cover and the height is tested exactly afterwards. A collider that reaches
// outside the grid's rectangle, or covers more than MaxCellsPerCollider cells (the ground
// plane), goes on a short list that every query tests directly, so nothing is ever missed.
//
// Keeping up with movement: colliders watch their transforms; a change only marks the collider,
// and the next query re-reads the shapes of the marked colliders (cost linear in the number
// that moved), so a query always sees the current positions without an explicit sync.
//
// A collider leaves the queries as soon as it is disabled, its object deactivated or torn down;
// an object given to Destroy stays findable until the end of the frame, like the object itself.
//
// Results come in a stable order: overlaps in collider creation order, casts by distance and
// then creation order. The *NonAlloc variants clear and fill the caller's vector and return the
// count; once the vectors have grown to their working sizes they allocate nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class GameObject;

class PhysicsWorld final : public SceneSystem {
public:
    struct Settings {
        float CellSize = 1.0f;  // world units
        Vec2 Min{-64, -64};     // x-z corner of the rectangle the grid covers
        Vec2 Max{64, 64};
        int MaxCellsPerCollider = 64;
    };

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Rebuilds the grid with other settings. Refused with one logged error (keeping the current
    // grid) for a cell size that is not positive, an empty rectangle or too many cells.
    bool Configure(const Settings& settings);
    const Settings& settings() const { return _settings; }

    void OnFrame(Scene&, FrameStage) override {}

    // Colliders touching the axis-aligned box; with `skipGroup` not 0, none of that group.
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, LayerMask mask = LayerMask::Everything());
    int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::vector<Collider*>& results,
                           LayerMask mask = LayerMask::Everything(), std::uint32_t skipGroup = 0);
    // Colliders touching the sphere.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::Everything());
    int OverlapSphereNonAlloc(Vec3 center, float radius, std::vector<Collider*>& results,
                              LayerMask mask = LayerMask::Everything());

    // Every collider a sphere of `radius` touches while its centre moves from `origin` along
    // `direction` (any length; zero gives nothing) for up to maxDistance, nearest first.
    std::vector<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::Everything());
    std::vector<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::Everything());
    int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& results,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything());

    // The nearest collider along the ray, or none.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::Everything());
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      LayerMask mask = LayerMask::Everything());
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::Everything());
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::Everything());
    int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything());

    // Brings the grid up to date with every collider that moved. Queries do this themselves.
    void SyncTransforms();

    // Colliders taking part in queries right now.
    int ColliderCount() const { return _count; }
    // Of those, how many sit on the short list outside the grid (after the last sync).
    int OutsideGridCount() const { return static_cast<int>(_outside.size()); }

private:
    friend class Collider;
    // One registered collider as the grid sees it. The first cache line holds what a re-bin
    // of a moved collider reads and writes, so thousands of walkers cost a line each.
    struct alignas(64) Proxy {
        const Transform* transform = nullptr;
        Collider::LocalShape local;                     // as of the last sync
        std::int16_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // grid cells it is listed in (empty: none)
        bool alive = false;
        bool localDirty = false;  // shape fields or layer changed: read them again
        bool outside = false;     // on the short list instead of the grid
        Vec3 sphereCenter{};      // a sphere's world centre and radius as of the last sync
        float sphereRadius = 0;   // (a box is all in its bounds, kept in Hot)
        // Below: what only casts read.
        Collider* collider = nullptr;
        std::uint64_t order = 0;  // creation order of the collider
        std::uint32_t stamp = 0;  // last cast that looked at it
    };
    // What an overlap scan reads of each candidate its cell entry lets through, packed two to a
    // cache line (the layer bit also serves the short list and casts)...
    struct alignas(32) Hot {
        Bounds box;
        std::uint32_t layerBit = 0;  // LayerMask::Bit of its object's layer
        std::uint32_t group = 0;     // Collider::group
    };
    // ...and what it reads of those whose bounds touch the query.
    struct Warm {
        Collider* collider = nullptr;
        std::uint64_t order = 0;
        ShapeKind kind = ShapeKind::Box;
    };
    struct Found {
        std::uint64_t order;
        Collider* collider;
    };
    struct FoundHit {
        float distance;
        std::uint64_t order;
        RaycastHit hit;
    };

    void Register(Collider* c);
    void Unregister(Collider* c);
    void MarkDirty(Collider* c);
    void MarkDirtySlot(std::uint32_t index) {
        if (_dirtyFlag[index]) return;
        _dirtyFlag[index] = 1;
        _dirty.push_back(index);
    }
    static void OnMoved(void* world, std::uint32_t index) { static_cast<PhysicsWorld*>(world)->MarkDirtySlot(index); }
    void MarkShapeChanged(Collider* c);
    void GroupChanged(Collider* c);

    void Rebin(std::uint32_t index);
    // The world shape of a slot as of the last sync, for the exact tests.
    ColliderShape ShapeOf(std::uint32_t index) const;
    void Unlist(std::uint32_t index);
    // Calls `change` on each cell entry of a slot listed in the grid.
    template <class Change>
    void ForEachEntry(std::uint32_t index, Change&& change);
    void Rebuild();
    int CellX(float x) const;
    int CellZ(float z) const;

    template <class Exact>
    int CollectOverlaps(const Bounds& query, LayerMask mask, std::uint32_t skipGroup, bool boxQuery, const Exact& exact,
                        std::vector<Collider*>& out);
    void CollectCasts(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask, bool nearestOnly,
                      std::vector<RaycastHit>& out);
    template <class Visit>
    void TraverseGrid(Vec3 origin, Vec3 direction, float radius, float maxDistance, const float* best, Visit&& visit);

    Settings _settings;
    int _nx = 0, _nz = 0;
    float _invCell = 1.0f;
    // One collider listed in a cell, with what a query tests before reading anything of the
    // collider itself: a soldier's contact query passes over the many friends around it
    // without touching their records.
    struct CellEntry {
        std::uint32_t index = 0;      // the collider's slot
        std::uint32_t layerBit = 0;   // as in Hot
        std::uint32_t group = 0;      // as in Hot
        std::int16_t x0 = 0, z0 = 0;  // first grid cell the collider is listed in
    };
    std::vector<std::vector<CellEntry>> _cells;  // z-major: cell (x, z) at z * _nx + x
    // A slot's entry in one cell's list, or the list's end.
    static std::vector<CellEntry>::iterator FindEntry(std::vector<CellEntry>& cell, std::uint32_t index);
    // Same index: every layer bit of what a cell lists, and maybe some of what it listed
    // (cleared when it empties), so a query skips cells with nothing on its layers (a
    // building query need not look through the soldiers of a crowded lane).
    std::vector<std::uint32_t> _cellLayers;
    std::vector<std::uint32_t> _outside;  // colliders not in the grid
    std::vector<Proxy> _proxies;
    std::vector<Hot> _hot;    // same index as _proxies
    std::vector<Warm> _warm;  // same index as _proxies
    std::vector<std::uint32_t> _freeProxies;
    std::vector<std::uint32_t> _dirty;     // slots to re-bin before the next query
    std::vector<std::uint8_t> _dirtyFlag;  // same index as _proxies: listed in _dirty
    int _count = 0;
    int _gridCount = 0;
    float _gridMinY = kInfinity, _gridMaxY = -kInfinity;  // height range of the grid's colliders (only grows)
    std::uint32_t _stamp = 0;
    std::vector<Found> _found;
    std::vector<FoundHit> _foundHits;
    std::vector<RaycastHit> _nearest;
};

}  // namespace engine
