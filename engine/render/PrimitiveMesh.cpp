/*
 * Builds the polygon meshes of the primitive shapes at every level of detail and hands them out
 * from one shared table. Each shape function feeds corners and faces to a Builder, whose Finish
 * turns the faces outward and measures the bounds, so the shape functions need not care about
 * winding. The first call of Get builds the whole table; later calls just pick an entry from it.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {

// A convex polygon of n corners is drawn as a fan of n - 2 triangles, so the cube's six quads
// count as 12.
std::size_t PrimitiveMesh::TriangleCount() const {
    std::size_t n = 0;
    for (const Face& f : faces) n += f.count >= 3 ? f.count - 2u : 0u;
    return n;
}

namespace {

class Builder {
public:
    // Indices are 16 bits wide, which limits a mesh to 65,536 positions. The largest one built
    // here, the finest capsule, has 74.
    std::uint16_t Vertex(Vec3 p) {
        _mesh.positions.push_back(p);
        return static_cast<std::uint16_t>(_mesh.positions.size() - 1);
    }
    void Face(std::initializer_list<std::uint16_t> corners) { Face(std::vector<std::uint16_t>(corners)); }
    // Corners must run around the polygon, in either direction. The start is noted before the
    // insert, while the size of the index list still is the place where this face begins.
    void Face(const std::vector<std::uint16_t>& corners) {
        PrimitiveMesh::Face f{static_cast<std::uint16_t>(_mesh.indices.size()),
                              static_cast<std::uint16_t>(corners.size())};
        _mesh.indices.insert(_mesh.indices.end(), corners.begin(), corners.end());
        _mesh.faces.push_back(f);
    }
    // Orients every face outward (the shapes are convex around `inside`), or up when flat.
    PrimitiveMesh Finish(bool flat, Vec3 inside = {}) {
        // The normal comes from the first three corners, so these must not lie on one line. It is
        // compared with the way from `inside` to the face's centroid; if they disagree, reversing
        // the corner order flips the normal and keeps the polygon.
        PrimitiveMesh& m = _mesh;
        for (const auto& f : m.faces) {
            const Vec3& a = m.positions[m.indices[f.first]];
            const Vec3& b = m.positions[m.indices[f.first + 1u]];
            const Vec3& c = m.positions[m.indices[f.first + 2u]];
            Vec3 n = Vec3::Cross(b - a, c - a);
            Vec3 centroid{};
            for (std::uint16_t i = 0; i < f.count; ++i) centroid += m.positions[m.indices[f.first + i]];
            centroid = centroid / static_cast<float>(f.count);
            Vec3 out = flat ? Vec3::Up() : centroid - inside;
            if (Vec3::Dot(n, out) < 0) std::reverse(m.indices.begin() + f.first, m.indices.begin() + f.first + f.count);
        }
        m.doubleSided = flat;
        m.boundsMin = Vec3{kMaxFloat, kMaxFloat, kMaxFloat};
        m.boundsMax = Vec3{-kMaxFloat, -kMaxFloat, -kMaxFloat};
        for (const Vec3& p : m.positions) {
            m.boundsMin = Vec3::Min(m.boundsMin, p);
            m.boundsMax = Vec3::Max(m.boundsMax, p);
            // Measured from the origin, not the middle of the box, because objects turn about
            // their origin. The cube gets half its diagonal, about 0.866.
            m.boundingRadius = std::max(m.boundingRadius, p.Length());
        }
        // Moves the mesh out, so a Builder is good for one Finish.
        return std::move(m);
    }

private:
    PrimitiveMesh _mesh;
};

Vec3 OnCircle(int i, int n, float radius, float y) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

PrimitiveMesh Cube() {
    Builder b;
    std::uint16_t v[8];
    // The bits of the index pick the signs of x, y and z: corner 5 (binary 101) is at +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        v[i] = b.Vertex({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    b.Face({v[0], v[1], v[3], v[2]});  // -z
    b.Face({v[4], v[5], v[7], v[6]});  // +z
    b.Face({v[0], v[2], v[6], v[4]});  // -x
    b.Face({v[1], v[3], v[7], v[5]});  // +x
    b.Face({v[0], v[1], v[5], v[4]});  // -y
    b.Face({v[2], v[3], v[7], v[6]});  // +y
    return b.Finish(false);
}

PrimitiveMesh Cylinder(int n) {
    Builder b;
    std::vector<std::uint16_t> bottom, top;
    for (int i = 0; i < n; ++i) {
        bottom.push_back(b.Vertex(OnCircle(i, n, 0.5f, -0.5f)));
        top.push_back(b.Vertex(OnCircle(i, n, 0.5f, 0.5f)));
    }
    // Bottom and top corners with the same index share an angle, so each side is an upright flat
    // quad; the modulo joins the last side to the first.
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        b.Face({bottom[i], bottom[j], top[j], top[i]});
    }
    b.Face(bottom);
    b.Face(top);
    return b.Finish(false);
}

PrimitiveMesh Cone(int n) {
    Builder b;
    std::vector<std::uint16_t> base;
    for (int i = 0; i < n; ++i) base.push_back(b.Vertex(OnCircle(i, n, 0.5f, -0.5f)));
    std::uint16_t apex = b.Vertex({0, 0.5f, 0});
    for (int i = 0; i < n; ++i) b.Face({base[i], base[(i + 1) % n], apex});
    b.Face(base);
    // The reference point has to be inside the shape; this one is on the axis, 0.3 above the base.
    return b.Finish(false, {0, -0.2f, 0});
}

PrimitiveMesh Pyramid() {
    Builder b;
    std::uint16_t c[4] = {b.Vertex({-0.5f, -0.5f, -0.5f}), b.Vertex({0.5f, -0.5f, -0.5f}),
                          b.Vertex({0.5f, -0.5f, 0.5f}), b.Vertex({-0.5f, -0.5f, 0.5f})};
    std::uint16_t apex = b.Vertex({0, 0.5f, 0});
    for (int i = 0; i < 4; ++i) b.Face({c[i], c[(i + 1) % 4], apex});
    b.Face({c[0], c[1], c[2], c[3]});
    return b.Finish(false, {0, -0.2f, 0});
}

PrimitiveMesh Plane() {
    Builder b;
    std::uint16_t a = b.Vertex({-0.5f, 0, -0.5f}), c = b.Vertex({0.5f, 0, -0.5f}), d = b.Vertex({0.5f, 0, 0.5f}),
                  e = b.Vertex({-0.5f, 0, 0.5f});
    b.Face({a, c, d, e});
    return b.Finish(true);
}

PrimitiveMesh Disc(int n) {
    Builder b;
    std::vector<std::uint16_t> rim;
    for (int i = 0; i < n; ++i) rim.push_back(b.Vertex(OnCircle(i, n, 0.5f, 0)));
    b.Face(rim);
    return b.Finish(true);
}

// Icosphere of diameter 1: the icosahedron, each triangle split `levels` times.
PrimitiveMesh Sphere(int levels) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> pts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    // Scaled from the golden-ratio corners onto a sphere of radius 0.5.
    for (Vec3& p : pts) p = p.Normalized() * 0.5f;
    std::vector<std::array<int, 3>> tris = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int l = 0; l < levels; ++l) {
        // An edge belongs to two triangles, so its midpoint is remembered and shared. One split of
        // the 12 points and 20 triangles adds one point for each of the 30 edges: 42 points, 80
        // triangles.
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            // The two triangles name the edge's ends in opposite order; sorting them gives one
            // key.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            pts.push_back(((pts[static_cast<std::size_t>(a)] + pts[static_cast<std::size_t>(b)]) * 0.5f).Normalized() *
                          0.5f);
            int idx = static_cast<int>(pts.size() - 1);
            mid[key] = idx;
            return idx;
        };
        std::vector<std::array<int, 3>> next;
        for (auto& tri : tris) {
            int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
            // Three corner triangles and the middle one replace the old triangle.
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        tris.swap(next);
    }
    Builder b;
    // Added in the order of pts, so the triangles' indices hold for the mesh as well.
    for (const Vec3& p : pts) b.Vertex(p);
    for (auto& tri : tris)
        b.Face({static_cast<std::uint16_t>(tri[0]), static_cast<std::uint16_t>(tri[1]),
                static_cast<std::uint16_t>(tri[2])});
    return b.Finish(false);
}

// Diameter 0.5, height 1: a cylinder of height 0.5 between two hemispheres.
PrimitiveMesh Capsule(int n, int rings) {
    Builder b;
    const float r = 0.25f;
    // Latitude rings from the bottom pole to the top pole (the two equators are both included).
    std::vector<std::vector<std::uint16_t>> loops;
    // Starts at 1 because the pole is a single vertex added later. With two rings the angles are
    // -45 degrees and 0, the lower equator at y = -0.25.
    for (int k = 1; k <= rings; ++k) {
        float phi = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(k) / static_cast<float>(rings);
        std::vector<std::uint16_t> loop;
        for (int i = 0; i < n; ++i)
            loop.push_back(b.Vertex(OnCircle(i, n, r * std::cos(phi), -0.25f + r * std::sin(phi))));
        loops.push_back(loop);
    }
    // Mirrors the lower half: from the upper equator (angle 0) up to the last ring before the
    // pole.
    for (int k = 0; k < rings; ++k) {
        float phi = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(rings);
        std::vector<std::uint16_t> loop;
        for (int i = 0; i < n; ++i)
            loop.push_back(b.Vertex(OnCircle(i, n, r * std::cos(phi), 0.25f + r * std::sin(phi))));
        loops.push_back(loop);
    }
    std::uint16_t bottom = b.Vertex({0, -0.5f, 0}), top = b.Vertex({0, 0.5f, 0});
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        b.Face({bottom, loops.front()[static_cast<std::size_t>(j)], loops.front()[static_cast<std::size_t>(i)]});
        b.Face({top, loops.back()[static_cast<std::size_t>(i)], loops.back()[static_cast<std::size_t>(j)]});
        // Joins each ring to the next one up. The step between the two equators makes the straight
        // wall, so 2 * rings loops give 2 * rings - 1 bands.
        for (std::size_t k = 0; k + 1 < loops.size(); ++k)
            b.Face({loops[k][static_cast<std::size_t>(i)], loops[k][static_cast<std::size_t>(j)],
                    loops[k + 1][static_cast<std::size_t>(j)], loops[k + 1][static_cast<std::size_t>(i)]});
    }
    return b.Finish(false);
}

PrimitiveMesh Build(PrimitiveShape shape, int detail) {
    // Sides of round shapes by detail: a few pixels across, small (soldiers), large (buildings).
    static constexpr int kSides[3] = {6, 10, 16};
    int sides = kSides[std::clamp(detail, 0, 2)];
    switch (shape) {
        case PrimitiveShape::Cube: return Cube();
        case PrimitiveShape::Cylinder: return Cylinder(sides);
        case PrimitiveShape::Cone: return Cone(sides);
        // Detail 0 and 1 share the plain 20-sided form; detail 2 has 80 faces.
        case PrimitiveShape::Sphere: return Sphere(detail >= 2 ? 1 : 0);
        case PrimitiveShape::Pyramid: return Pyramid();
        case PrimitiveShape::Plane: return Plane();
        // A disc shows its whole rim, and gets 12, 20 or 32 sides.
        case PrimitiveShape::Disc: return Disc(sides * 2);
        case PrimitiveShape::Capsule:
            return Capsule(detail >= 2 ? 12 : detail == 1 ? 8 : 6, detail >= 2 ? 3 : detail == 1 ? 2 : 1);
    }
    return Cube();
}

}  // namespace

const PrimitiveMesh& PrimitiveMesh::Get(PrimitiveShape shape, int detail) {
    // Must equal the number of PrimitiveShape values, whose order the table follows. A value past
    // the end would be clamped by Get to the last shape.
    constexpr int kShapes = 8;
    // Built once, on first use, and unchanged afterwards, so references stay valid and a mesh's
    // address can stand for shape and detail, as the scene renderer's look keys use it.
    static const std::array<PrimitiveMesh, kShapes* kDetails> meshes = [] {
        std::array<PrimitiveMesh, kShapes * kDetails> all;
        for (int s = 0; s < kShapes; ++s)
            for (int d = 0; d < kDetails; ++d)
                all[static_cast<std::size_t>(s * kDetails + d)] = Build(static_cast<PrimitiveShape>(s), d);
        return all;
    }();
    int s = std::clamp(static_cast<int>(shape), 0, kShapes - 1);
    // Entries of one shape lie together: Sphere (3) at detail 1 is entry 3 * 3 + 1 = 10.
    return meshes[static_cast<std::size_t>(s * kDetails + std::clamp(detail, 0, kDetails - 1))];
}

}  // namespace engine
