/*
 * Answers overlap and cast queries over a flat x-z grid whose cells list the colliders touching
 * them. Registering, moving or reshaping a collider only marks its slot dirty; the next query
 * calls SyncTransforms, which re-bins the dirty slots before anything is read. Colliders that
 * leave the grid rectangle or cover too many cells go to the _outside list, which every query
 * scans in full. Candidates are filtered by layer, then tested exactly and sorted, so results
 * don't depend on cell order. Queries share scratch buffers and a stamp counter, so one must
 * finish before the next starts on the same world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Colliders are listed with this much slack around their bounds, so a ray that the grid walk
// places in a neighbouring cell through rounding still finds them.
constexpr float kBinMargin = 1e-3f;
// Checked together with the limit per side: a strip of 1 by 40,000 cells is far below this total
// but still too long.
constexpr long long kMaxCells = 4'000'000;
constexpr double kMaxCellsPerSide = 32'767;  // cell numbers are kept in 16 bits

bool Finite(const Bounds& b) {
    return std::isfinite(b.Min.x) && std::isfinite(b.Min.y) && std::isfinite(b.Min.z) && std::isfinite(b.Max.x) &&
           std::isfinite(b.Max.y) && std::isfinite(b.Max.z);
}

// Points off the grid land in the border cell. With min 0, invCell 0.5 and n 10, v = 7 gives cell
// 3, v = -4 gives 0 and v = 50 gives 9. The comparisons are made in float, before the cast,
// because converting a float too large for an int is undefined.
int ClampedCell(float v, float min, float invCell, int n) {
    float f = (v - min) * invCell;
    if (!(f >= 0.0f)) return 0;  // also NaN
    if (f >= static_cast<float>(n - 1)) return n - 1;
    return static_cast<int>(f);  // the floor, as f is not negative
}

}  // namespace

// Lays out the grid from the default settings, so colliders can register without a call to
// Configure.
PhysicsWorld::PhysicsWorld(Scene&) { Rebuild(); }

PhysicsWorld::~PhysicsWorld() {
    // Colliders that outlive the world (a scene torn down in an unusual order) must not call back.
    for (Proxy& p : _proxies)
        if (p.alive && p.collider) p.collider->DetachFromWorld();
}

// Checks everything before storing anything, so a refused call leaves the settings and the grid as
// they were. Settings.Min and Max are two-dimensional: their y is the world's z.
bool PhysicsWorld::Configure(const Settings& settings) {
    auto refuse = [](const std::string& why) {
        Log::Error("PhysicsWorld.Configure: " + why + "; keeping the current grid");
        return false;
    };
    // Written as a negated comparison so that NaN is refused too.
    if (!(settings.CellSize > 0.0f) || !std::isfinite(settings.CellSize))
        return refuse("cell size must be a positive number (got " + std::to_string(settings.CellSize) + ")");
    if (!(settings.Min.x < settings.Max.x) || !(settings.Min.y < settings.Max.y) || !std::isfinite(settings.Min.x) ||
        !std::isfinite(settings.Min.y) || !std::isfinite(settings.Max.x) || !std::isfinite(settings.Max.y))
        return refuse("the grid rectangle must have Min below Max on both axes");
    // Worked out in double, so the product of two large sides can be compared with the limit
    // without integer overflow. A 1000 by 1000 rectangle with cells of 0.5 gives 2000 * 2000 =
    // 4,000,000 cells, which is just allowed.
    double nx = std::ceil((static_cast<double>(settings.Max.x) - settings.Min.x) / settings.CellSize);
    double nz = std::ceil((static_cast<double>(settings.Max.y) - settings.Min.y) / settings.CellSize);
    if (nx * nz > static_cast<double>(kMaxCells))
        return refuse("the grid would have " + std::to_string(static_cast<long long>(nx * nz)) + " cells (at most " +
                      std::to_string(kMaxCells) + ")");
    if (nx > kMaxCellsPerSide || nz > kMaxCellsPerSide)
        return refuse("the grid would have more than " + std::to_string(kMaxCellsPerSide) + " cells on a side");
    if (settings.MaxCellsPerCollider < 1) return refuse("MaxCellsPerCollider must be at least 1");
    _settings = settings;
    Rebuild();
    return true;
}

// Empties the grid and marks each live collider dirty, so the cells are filled again by the next
// query and not here.
void PhysicsWorld::Rebuild() {
    const Settings& s = _settings;
    _invCell = 1.0f / s.CellSize;
    // Rounds up so that a partial cell at the far edge is kept: a width of 100 with cells of 8
    // gives 12.5, so 13 cells.
    _nx = std::max(1, static_cast<int>(std::ceil((s.Max.x - s.Min.x) * _invCell)));
    _nz = std::max(1, static_cast<int>(std::ceil((s.Max.y - s.Min.y) * _invCell)));
    _cells.assign(static_cast<std::size_t>(_nx) * static_cast<std::size_t>(_nz), {});
    _cellLayers.assign(_cells.size(), 0);
    _outside.clear();
    _gridCount = 0;
    // An inverted range stands for an empty grid: the first collider listed replaces both ends
    // through min and max.
    _gridMinY = kInfinity;
    _gridMaxY = -kInfinity;
    for (std::uint32_t i = 0; i < _proxies.size(); ++i) {
        Proxy& p = _proxies[i];
        p.x0 = p.z0 = 0;
        // x1 below x0 means listed in no cell. Unlist relies on it to leave the cells and
        // _gridCount alone, as the cells were just emptied above.
        p.x1 = p.z1 = -1;
        p.outside = false;
        if (p.alive) MarkDirtySlot(i);
    }
}

int PhysicsWorld::CellX(float x) const { return ClampedCell(x, _settings.Min.x, _invCell, _nx); }
int PhysicsWorld::CellZ(float z) const { return ClampedCell(z, _settings.Min.y, _invCell, _nz); }

// Takes a free slot or grows the arrays. _proxies, _hot, _warm and _dirtyFlag share one index and
// must grow together. The shape and layer bit are not read here: localDirty makes the first Rebin
// fetch them.
void PhysicsWorld::Register(Collider* c) {
    if (c->_world == this) return;
    std::uint32_t index;
    if (!_freeProxies.empty()) {
        index = _freeProxies.back();
        _freeProxies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_proxies.size());
        _proxies.emplace_back();
        _hot.emplace_back();
        _warm.emplace_back();
        _dirtyFlag.push_back(0);
    }
    // Taken only after the arrays have grown, since emplace_back may move the elements and leave
    // an earlier reference dangling.
    Proxy& p = _proxies[index];
    p = Proxy{};
    p.collider = c;
    p.transform = &c->transform();
    p.localDirty = true;
    p.order = c->InstanceId();
    _hot[index] = Hot{};
    _hot[index].group = c->group();
    Warm& w = _warm[index];
    w = Warm{};
    w.collider = c;
    w.order = p.order;
    p.alive = true;
    MarkDirtySlot(index);
    c->_world = this;
    c->_proxy = index;
    ++_count;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->_world != this || c->_proxy >= _proxies.size()) return;
    std::uint32_t index = c->_proxy;
    // Must come before the proxy is reset, because the proxy's cell range tells Unlist which cells
    // hold the entry.
    Unlist(index);
    _proxies[index] = Proxy{};
    _dirtyFlag[index] = 0;  // a listing left in _dirty is skipped
    _freeProxies.push_back(index);
    c->_world = nullptr;
    c->_proxy = Collider::kNoProxy;
    --_count;
}

// Cheap enough to call for each move: the work is put off to the next query, however often the
// collider moved before it.
void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->_world != this || c->_proxy >= _proxies.size()) return;
    MarkDirtySlot(c->_proxy);
}

// Besides the shape, localDirty makes Rebin read the GameObject's layer again. A plain MarkDirty
// picks up neither.
void PhysicsWorld::MarkShapeChanged(Collider* c) {
    if (c->_world != this || c->_proxy >= _proxies.size()) return;
    _proxies[c->_proxy].localDirty = true;
    MarkDirty(c);
}

// The group is copied into _hot and into the entry of each cell, so all copies are changed at
// once, without a re-bin. An outside collider has only the copy in _hot.
void PhysicsWorld::GroupChanged(Collider* c) {
    if (c->_world != this || c->_proxy >= _proxies.size()) return;
    const std::uint32_t group = c->group();
    _hot[c->_proxy].group = group;
    ForEachEntry(c->_proxy, [group](CellEntry& e) { e.group = group; });
}

std::vector<PhysicsWorld::CellEntry>::iterator PhysicsWorld::FindEntry(std::vector<CellEntry>& cell,
                                                                       std::uint32_t index) {
    return std::find_if(cell.begin(), cell.end(), [index](const CellEntry& e) { return e.index == index; });
}

// Visits the entry of one collider in each cell it is listed in. The change may edit the entry but
// must not add or remove entries, as the iterator points into the cell's vector.
template <class Change>
void PhysicsWorld::ForEachEntry(std::uint32_t index, Change&& change) {
    const Proxy& p = _proxies[index];
    if (p.outside) return;
    for (int z = p.z0; z <= p.z1; ++z)
        for (int x = p.x0; x <= p.x1; ++x) {
            auto& cell =
                _cells[static_cast<std::size_t>(z) * static_cast<std::size_t>(_nx) + static_cast<std::size_t>(x)];
            auto it = FindEntry(cell, index);
            if (it != cell.end()) change(*it);
        }
}

void PhysicsWorld::SyncTransforms() {
    if (_dirty.empty()) return;
    for (std::size_t i = 0; i < _dirty.size(); ++i) {
        // Moved colliders' transforms are scattered on the heap: ask for the next ones early.
        if (i + 16 < _dirty.size()) {
            __builtin_prefetch(&_proxies[_dirty[i + 16]], 1);
            __builtin_prefetch(&_hot[_dirty[i + 16]], 1);  // written by the re-bin
        }
        if (i + 8 < _dirty.size()) {
            // An unregistered slot has no transform: nothing to fetch.
            if (const Transform* transform = _proxies[_dirty[i + 8]].transform) transform->Prefetch();
        }
        // A slot can be freed and reused while its first listing is still in _dirty. The first
        // listing reached re-bins it and clears the flag, and the second is then skipped.
        std::uint32_t index = _dirty[i];
        Proxy& p = _proxies[index];
        if (!_dirtyFlag[index]) continue;  // unregistered, or listed twice after a slot was reused
        _dirtyFlag[index] = 0;
        if (!p.alive) continue;
        Rebin(index);
    }
    _dirty.clear();
}

// Takes a collider out of wherever it is listed, and does nothing for one that is listed nowhere.
// Afterwards the proxy is again in the state for no cells and not outside.
void PhysicsWorld::Unlist(std::uint32_t index) {
    Proxy& p = _proxies[index];
    if (p.outside) {
        auto it = std::find(_outside.begin(), _outside.end(), index);
        if (it != _outside.end()) _outside.erase(it);
        p.outside = false;
        return;
    }
    if (p.x1 < p.x0) return;
    for (int z = p.z0; z <= p.z1; ++z)
        for (int x = p.x0; x <= p.x1; ++x) {
            const std::size_t c =
                static_cast<std::size_t>(z) * static_cast<std::size_t>(_nx) + static_cast<std::size_t>(x);
            auto& cell = _cells[c];
            auto it = FindEntry(cell, index);
            // Moves the last entry into the gap, so nothing is shifted. This changes the order
            // within the cell, which is harmless because queries sort their results.
            if (it != cell.end()) {
                *it = cell.back();
                cell.pop_back();
                // A cell's layer bits are cleared only when it empties, since other entries may
                // share a bit. Stale bits can cost a needless scan but never hide a collider.
                if (cell.empty()) _cellLayers[c] = 0;
            }
        }
    p.x0 = p.z0 = 0;
    p.x1 = p.z1 = -1;
    // The height range shrinks only when the last collider leaves the grid; until then it may be
    // taller than what the grid holds.
    if (--_gridCount == 0) {
        _gridMinY = kInfinity;
        _gridMaxY = -kInfinity;
    }
}

// Brings the cached shape up to date and moves the collider to the cells it now covers. There are
// three ways out: to or still in _outside, same cells as before, or unlisted and listed afresh.
void PhysicsWorld::Rebin(std::uint32_t index) {
    Proxy& p = _proxies[index];
    bool layerChanged = false;
    if (p.localDirty) {
        p.localDirty = false;
        p.local = p.collider->Local();
        _warm[index].kind = p.local.kind;
        const std::uint32_t bit = LayerMask::Bit(p.transform->gameObject().layer());
        // Remembered because the entries hold their own copy of the bit, which the shortcut for
        // unchanged cells would otherwise leave old.
        layerChanged = bit != _hot[index].layerBit;
        _hot[index].layerBit = bit;
    }
    const ColliderShape shape = Collider::Place(p.local, *p.transform);
    if (shape.Kind == ShapeKind::Sphere) {
        p.sphereCenter = shape.Center;
        p.sphereRadius = shape.Radius;
    }
    const Bounds& b = shape.Box;
    // Stored before the early returns below, as queries read the box from here even when the
    // listing doesn't change.
    _hot[index].box = b;
    const Settings& s = _settings;
    // With cells of 8 starting at 0, a box from x = 8.0005 to 9 is widened to 7.9995 and 9.001, so
    // it is listed in cells 0 and 1.
    float minX = b.Min.x - kBinMargin, maxX = b.Max.x + kBinMargin;
    float minZ = b.Min.z - kBinMargin, maxZ = b.Max.z + kBinMargin;
    // A collider that only partly sticks out counts as outside as a whole. Casts clip their ray to
    // the grid rectangle, so they could miss the part beyond it if it were listed in cells.
    bool outside = !Finite(b) || !(minX >= s.Min.x && maxX < s.Max.x && minZ >= s.Min.y && maxZ < s.Max.y);
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    if (!outside) {
        x0 = CellX(minX);
        x1 = CellX(maxX);
        z0 = CellZ(minZ);
        z1 = CellZ(maxZ);
        // Bounds the cost of moving a large collider: one covering 5 by 3 cells needs 15 entries,
        // so with a limit of 12 it goes to _outside.
        long long cells = static_cast<long long>(x1 - x0 + 1) * static_cast<long long>(z1 - z0 + 1);
        outside = cells > s.MaxCellsPerCollider;
    }
    if (outside) {
        // Already in _outside, and its box and layer bit in _hot are fresh, so there is nothing to
        // move.
        if (p.outside) return;
        Unlist(index);
        p.outside = true;
        _outside.push_back(index);
        return;
    }
    if (!p.outside && p.x0 == x0 && p.x1 == x1 && p.z0 == z0 && p.z1 == z1) {
        // Same cells (the common case for a walking soldier); only the height range may grow.
        if (layerChanged) {
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    _cellLayers[static_cast<std::size_t>(z) * static_cast<std::size_t>(_nx) +
                                static_cast<std::size_t>(x)] |= _hot[index].layerBit;
            const std::uint32_t bit = _hot[index].layerBit;
            ForEachEntry(index, [bit](CellEntry& e) { e.layerBit = bit; });
        }
        _gridMinY = std::min(_gridMinY, b.Min.y);
        _gridMaxY = std::max(_gridMaxY, b.Max.y);
        return;
    }
    Unlist(index);
    // Each entry carries the collider's first cell, which lets overlap queries drop repeats
    // without a lookup in _proxies.
    const CellEntry entry{index, _hot[index].layerBit, _hot[index].group, static_cast<std::int16_t>(x0),
                          static_cast<std::int16_t>(z0)};
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t c =
                static_cast<std::size_t>(z) * static_cast<std::size_t>(_nx) + static_cast<std::size_t>(x);
            _cells[c].push_back(entry);
            _cellLayers[c] |= entry.layerBit;
        }
    // The casts fit, because Configure allows at most 32,767 cells on a side.
    p.x0 = static_cast<std::int16_t>(x0);
    p.x1 = static_cast<std::int16_t>(x1);
    p.z0 = static_cast<std::int16_t>(z0);
    p.z1 = static_cast<std::int16_t>(z1);
    ++_gridCount;
    _gridMinY = std::min(_gridMinY, b.Min.y);
    _gridMaxY = std::max(_gridMaxY, b.Max.y);
}

// Puts the world-space shape together from cached values without touching the Transform, so it is
// current only after SyncTransforms.
ColliderShape PhysicsWorld::ShapeOf(std::uint32_t index) const {
    const Proxy& p = _proxies[index];
    ColliderShape s;
    s.Kind = p.local.kind;
    s.Box = _hot[index].box;
    if (s.Kind == ShapeKind::Sphere) {
        s.Center = p.sphereCenter;
        s.Radius = p.sphereRadius;
    } else {
        s.Center = s.Box.Center();
    }
    return s;
}

// ---- overlaps ----

template <class Exact>
int PhysicsWorld::CollectOverlaps(const Bounds& q, LayerMask mask, std::uint32_t skipGroup, bool boxQuery,
                                  const Exact& exact, std::vector<Collider*>& out) {
    // A box found by a box query has passed the exact test with its bounds already.
    out.clear();
    if (mask.Value == 0 || _count == 0) return 0;
    SyncTransforms();
    _found.clear();
    const Settings& s = _settings;
    // Skips only the cells when the query lies off the grid; _outside is still searched below. A
    // query partly off the grid is clamped to the border cells.
    if (_gridCount > 0 && !(q.Max.x < s.Min.x || q.Min.x > s.Max.x || q.Max.z < s.Min.y || q.Min.z > s.Max.y)) {
        int qx0 = CellX(q.Min.x), qx1 = CellX(q.Max.x);
        int qz0 = CellZ(q.Min.z), qz1 = CellZ(q.Max.z);
        for (int z = qz0; z <= qz1; ++z) {
            const std::size_t rowStart = static_cast<std::size_t>(z) * static_cast<std::size_t>(_nx);
            const std::vector<CellEntry>* row = &_cells[rowStart];
            const std::uint32_t* rowLayers = &_cellLayers[rowStart];
            for (int x = qx0; x <= qx1; ++x) {
                // The cell's combined layer bits let a whole cell be passed over without reading
                // its entries.
                if (!(rowLayers[x] & mask.Value)) continue;
                for (const CellEntry& e : row[x]) {
                    // A collider spanning several cells is looked at only in the first cell
                    // the query and the collider share.
                    if (!(e.layerBit & mask.Value) || (skipGroup != 0 && e.group == skipGroup)) continue;
                    // With query cells 2 to 5 and a collider in cells 1 to 3, max(1, 2) = 2, so it
                    // is taken at x = 2 and skipped at x = 3. The same holds for z, which leaves
                    // exactly one cell.
                    if (std::max<int>(e.x0, qx0) != x || std::max<int>(e.z0, qz0) != z) continue;
                    const std::uint32_t index = e.index;
                    if (!_hot[index].box.Intersects(q)) continue;
                    const Warm& w = _warm[index];
                    if (!(boxQuery && w.kind == ShapeKind::Box) && !exact(ShapeOf(index))) continue;
                    _found.push_back({w.order, w.collider});
                }
            }
        }
    }
    // Each of these is listed once, so no first-cell test is needed.
    for (std::uint32_t index : _outside) {
        const Hot& h = _hot[index];
        if (!(h.layerBit & mask.Value) || !h.box.Intersects(q) || (skipGroup != 0 && h.group == skipGroup)) continue;
        const Warm& w = _warm[index];
        if (!(boxQuery && w.kind == ShapeKind::Box) && !exact(ShapeOf(index))) continue;
        _found.push_back({w.order, w.collider});
    }
    // The order is the InstanceId taken at registration, so results stay in the same order however
    // the colliders are spread over cells.
    std::sort(_found.begin(), _found.end(), [](const Found& a, const Found& b) { return a.order < b.order; });
    for (const Found& f : _found) out.push_back(f.collider);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::vector<Collider*>& results, LayerMask mask,
                                     std::uint32_t skipGroup) {
    Bounds q = Bounds::FromCenterExtents(center, halfExtents);
    return CollectOverlaps(
        q, mask, skipGroup, true, [&q](const ColliderShape& s) { return s.OverlapsBox(q); }, results);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, LayerMask mask) {
    std::vector<Collider*> out;
    OverlapBoxNonAlloc(center, halfExtents, out, mask);
    return out;
}

// The query box is the sphere's bounding box, so its corners bring in false candidates. For radius
// 1 at the origin, a box whose nearest point is (0.9, 0.9, 0) passes the bounds test but fails the
// exact one, as 1.62 is more than 1.
int PhysicsWorld::OverlapSphereNonAlloc(Vec3 center, float radius, std::vector<Collider*>& results, LayerMask mask) {
    radius = std::fabs(radius);
    Bounds q = Bounds::FromCenterExtents(center, {radius, radius, radius});
    return CollectOverlaps(
        q, mask, 0, false, [&](const ColliderShape& s) { return s.OverlapsSphere(center, radius); }, results);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, mask);
    return out;
}

// ---- casts ----

template <class Visit>
void PhysicsWorld::TraverseGrid(Vec3 o, Vec3 d, float radius, float maxDistance, const float* best, Visit&& visit) {
    if (_gridCount == 0) return;
    auto visitCell = [&](int x, int z) {
        for (const CellEntry& e :
             _cells[static_cast<std::size_t>(z) * static_cast<std::size_t>(_nx) + static_cast<std::size_t>(x)])
            visit(e.index);
    };
    // A sphere wider than the grid: every cell.
    if (radius * _invCell > static_cast<float>(std::max(_nx, _nz))) {
        for (int z = 0; z < _nz; ++z)
            for (int x = 0; x < _nx; ++x) visitCell(x, z);
        return;
    }
    // Clip the ray to the grid's rectangle and to the height range of what it holds, both grown
    // by the sphere's radius.
    const Settings& s = _settings;
    float pad = radius + kBinMargin;
    float t0 = 0.0f;
    float t1 = maxDistance;
    // Narrows t0..t1 to the stretch where one coordinate lies between lo and hi, and returns false
    // when nothing is left. A ray almost parallel to the slab is not divided by its tiny
    // component: it is either inside all along or never.
    auto clip = [&](float oa, float da, float lo, float hi) {
        if (std::fabs(da) < 1e-12f) return oa >= lo && oa <= hi;
        float ta = (lo - oa) / da;
        float tb = (hi - oa) / da;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 <= t1;
    };
    if (!clip(o.x, d.x, s.Min.x - pad, s.Max.x + pad)) return;
    if (!clip(o.z, d.z, s.Min.y - pad, s.Max.y + pad)) return;
    if (!clip(o.y, d.y, _gridMinY - pad, _gridMaxY + pad)) return;

    // The sphere's reach in whole cells, rounded up: radius 3 with cells of 2 gives 1.5, so k = 2
    // and blocks of 5 by 5 cells.
    int k = radius > 0.0f ? static_cast<int>(std::ceil(radius * _invCell)) : 0;
    Vec3 start = o + d * t0;
    if (k > 0) {
        // A wide sphere: when the cells around its whole track are fewer than the walk below
        // would look at, look at each of them once instead.
        Vec3 end = o + d * t1;
        int x0 = CellX(std::min(start.x, end.x) - pad), x1 = CellX(std::max(start.x, end.x) + pad);
        int z0 = CellZ(std::min(start.z, end.z) - pad), z1 = CellZ(std::max(start.z, end.z) + pad);
        long long rect = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
        long long steps = static_cast<long long>(x1 - x0 + z1 - z0 + 1);
        // With k = 1, a track spanning 4 by 4 cells has 16 cells against 7 * 9 = 63 for the walk,
        // so the rectangle is used. One spanning 100 by 100 has 10,000 against 199 * 9 = 1791, so
        // it is walked.
        if (rect <= steps * (2 * k + 1) * (2 * k + 1)) {
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) visitCell(x, z);
            return;
        }
    }
    // Walk the cells the centre's x-z track crosses (Amanatides-Woo), visiting each with the
    // cells within the sphere's radius around it.
    float fx = std::floor((start.x - s.Min.x) * _invCell);
    float fz = std::floor((start.z - s.Min.y) * _invCell);
    int ix = static_cast<int>(std::clamp(fx, static_cast<float>(-k - 2), static_cast<float>(_nx + k + 1)));
    int iz = static_cast<int>(std::clamp(fz, static_cast<float>(-k - 2), static_cast<float>(_nz + k + 1)));
    int stepX = d.x > 0.0f ? 1 : (d.x < 0.0f ? -1 : 0);
    int stepZ = d.z > 0.0f ? 1 : (d.z < 0.0f ? -1 : 0);
    float cell = s.CellSize;
    float tMaxX = kInfinity, tDeltaX = kInfinity, tMaxZ = kInfinity, tDeltaZ = kInfinity;
    if (stepX != 0) {
        // Distances are measured from the origin o, not from start, so they compare directly with
        // t1 and *best. With Min.x 0, cells of 2, ix = 1, o.x = 3 and d.x = 1, the next border is
        // x = 4, at distance 1.
        tMaxX = (s.Min.x + static_cast<float>(stepX > 0 ? ix + 1 : ix) * cell - o.x) / d.x;
        tDeltaX = cell / std::fabs(d.x);
    }
    if (stepZ != 0) {
        tMaxZ = (s.Min.y + static_cast<float>(stepZ > 0 ? iz + 1 : iz) * cell - o.z) / d.z;
        tDeltaZ = cell / std::fabs(d.z);
    }
    int guard = 2 * (_nx + _nz + 4 * k + 16);
    while (true) {
        int xa = std::max(ix - k, 0), xb = std::min(ix + k, _nx - 1);
        int za = std::max(iz - k, 0), zb = std::min(iz + k, _nz - 1);
        for (int z = za; z <= zb; ++z)
            for (int x = xa; x <= xb; ++x) visitCell(x, z);
        float exit = std::min(tMaxX, tMaxZ);
        // Stops when the next border lies at or past the clipped end. A vertical ray has both
        // borders at infinity, so it ends after its one column.
        if (!(exit < t1)) break;
        // Strictly less: a hit exactly at the border may tie with one in the next cell, and the
        // tie is settled by order.
        if (best && *best < exit) break;
        if (tMaxX < tMaxZ) {
            ix += stepX;
            tMaxX += tDeltaX;
        } else {
            iz += stepZ;
            tMaxZ += tDeltaZ;
        }
        if (--guard <= 0) break;
    }
}

void PhysicsWorld::CollectCasts(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                bool nearestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    // Distances are along the unit direction: (0, 0, 5) with maxDistance 10 reaches 10 units, not
    // 50.
    Vec3 d = direction.Normalized();
    if (mask.Value == 0 || _count == 0 || d.SqrLength() == 0.0f || !(maxDistance >= 0.0f) || std::isnan(radius)) return;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return;
    radius = std::fabs(radius);
    SyncTransforms();
    // A new stamp marks all proxies as unseen without touching them. When the counter wraps to 0,
    // old stamps could match again, so they are all cleared and counting restarts at 1.
    if (++_stamp == 0) {
        for (Proxy& p : _proxies) p.stamp = 0;
        _stamp = 1;
    }
    _foundHits.clear();
    float best = kInfinity;
    std::uint64_t bestOrder = 0;
    auto consider = [&](std::uint32_t index) {
        Proxy& p = _proxies[index];
        // A collider listed in several cells is swept only once per cast.
        if (p.stamp == _stamp) return;
        p.stamp = _stamp;
        if (!(_hot[index].layerBit & mask.Value)) return;
        RaycastHit hit;
        // For the nearest hit the sweep is cut at the best distance so far, so each hit shortens
        // the later ones.
        if (!ShapeOf(index).Sweep(origin, d, radius, nearestOnly ? std::min(maxDistance, best) : maxDistance, hit))
            return;
        hit.Collider = p.collider;
        if (nearestOnly) {
            // On equal distance the lower order wins, so the answer doesn't depend on which cell
            // was visited first.
            if (hit.Distance > best || (hit.Distance == best && p.order > bestOrder)) return;
            best = hit.Distance;
            bestOrder = p.order;
            _foundHits.clear();
        }
        _foundHits.push_back({hit.Distance, p.order, hit});
    };
    // Done before the grid, so a near hit here can already cut the walk short.
    for (std::uint32_t index : _outside) consider(index);
    TraverseGrid(origin, d, radius, maxDistance, nearestOnly ? &best : nullptr, consider);
    std::sort(_foundHits.begin(), _foundHits.end(), [](const FoundHit& a, const FoundHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    for (const FoundHit& f : _foundHits) out.push_back(f.hit);
}

int PhysicsWorld::SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& results,
                                     float maxDistance, LayerMask mask) {
    CollectCasts(origin, radius, direction, maxDistance, mask, false, results);
    return static_cast<int>(results.size());
}

std::vector<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                 LayerMask mask) {
    std::vector<RaycastHit> out;
    CollectCasts(origin, radius, direction, maxDistance, mask, false, out);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask) {
    return SphereCast(ray.origin, radius, ray.direction, maxDistance, mask);
}

// Uses the member _nearest as its buffer, so repeated rays reuse its memory. The hit is copied
// out, so a later Raycast doesn't change it.
std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    CollectCasts(origin, 0.0f, direction, maxDistance, mask, true, _nearest);
    if (_nearest.empty()) return std::nullopt;
    return _nearest.front();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask);
}

int PhysicsWorld::RaycastNonAlloc(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results, float maxDistance,
                                  LayerMask mask) {
    CollectCasts(origin, 0.0f, direction, maxDistance, mask, false, results);
    return static_cast<int>(results.size());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> out;
    CollectCasts(origin, 0.0f, direction, maxDistance, mask, false, out);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, mask);
}

}  // namespace engine
