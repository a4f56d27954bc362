/*
 * Turns a scene's enabled renderers into flat screen triangles for one camera. Render gathers view
 * and light in a Frame, Collect culls each renderer and records an item plus an entry in the list
 * of its kind, the items are sorted far to near within layer and order, and the Emit methods write
 * them out in that sequence. Under an orthographic view a mesh's shaded faces are kept as a look,
 * shared by equal objects and slid to each one's place. Setting `plain` takes the direct route
 * instead: no looks, no cached world maps and a comparison sort.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

using Xform = SceneRenderer::Xform;

// Tells which per-frame list an item's data index refers to. Shadows have a kind of their own
// because they are made alongside a mesh and sorted separately from it.
enum ItemKind : std::uint8_t { kMesh, kSprite, kLine, kParticles, kShadow };

Vec3 Apply(const Xform& x, Vec3 v) { return x.c0 * v.x + x.c1 * v.y + x.c2 * v.z + x.t; }
// Leaves out the translation: for directions, and for the corners of looks, which are moved into
// place later.
Vec3 ApplyDir(const Xform& x, Vec3 v) { return x.c0 * v.x + x.c1 * v.y + x.c2 * v.z; }
// The result applies b first, then a, so Compose(worldToView, world) takes object points straight
// to view space.
Xform Compose(const Xform& a, const Xform& b) {
    return {ApplyDir(a, b.c0), ApplyDir(a, b.c1), ApplyDir(a, b.c2), Apply(a, b.t)};
}
// The columns are the rotated axes, each already stretched: a point is scaled, then turned, then
// moved.
Xform TRS(Vec3 p, Quat q, Vec3 s) { return {q * Vec3{s.x, 0, 0}, q * Vec3{0, s.y, 0}, q * Vec3{0, 0, s.z}, p}; }
// Negative when the map mirrors: a scale of (-1, 1, 1) gives -1. The mesh code uses the sign to
// keep normals pointing outward.
float Det(const Xform& x) { return Vec3::Dot(x.c0, Vec3::Cross(x.c1, x.c2)); }

// The exact object-to-world map (a chain of parents with non-uniform scales included),
// composed from the root down as the transforms' own cached maps are: the same sums in the
// same order, so both give the same bits and sort items with equal depths alike.
Xform WorldOf(const Transform& t) {
    // Filled from the object upward, so the root ends up last and the loop below runs backwards.
    // The walk stops after 64 levels.
    const Transform* chain[64];
    int n = 0;
    for (const Transform* p = &t; p && n < 64; p = p->parent()) chain[n++] = p;
    Xform a = TRS(chain[n - 1]->localPosition(), chain[n - 1]->localRotation(), chain[n - 1]->localScale());
    for (int i = n - 2; i >= 0; --i)
        a = Compose(a, TRS(chain[i]->localPosition(), chain[i]->localRotation(), chain[i]->localScale()));
    return a;
}

// The longest axis bounds how far the map stretches an unsheared shape: a scale of (1, 3, 2) gives
// 3. Comparing squares leaves a single root to take.
float MaxAxis(const Xform& x) { return std::sqrt(std::max({x.c0.SqrLength(), x.c1.SqrLength(), x.c2.SqrLength()})); }

Color8 Pack(float r, float g, float b, float a) { return Color8::From(Color{r, g, b, a}); }

Xform FromMatrix(const Transform::Matrix& m) { return {m.c0, m.c1, m.c2, m.t}; }

// Corners of a look moved to where its object stands and onto the screen, four at a time:
// x' = cx + (x + tx) * ax, y' = cy - (y + ty) * ay, the colour copied. Returns how many it
// wrote; the caller does the rest one by one, with the same sums.
std::size_t SlideCorners(const DrawVertex* from, std::size_t n, DrawVertex* to, float tx, float ty, float cx, float cy,
                         float ax, float ay) {
#if defined(__SSE2__)
    // Two floats and a four-byte colour: four corners are 48 bytes, exactly three registers.
    // Another layout would put the masks below on the wrong lanes.
    static_assert(sizeof(DrawVertex) == 12);
    // Four corners fill three registers: x y c x | y c x y | c x y c. A colour's bits are no
    // float, so its lanes are masked out of the arithmetic and put back as they were.
    // cy - s * ay is computed as cy + s * -ay: the same bits.
    const __m128 m0 = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, -1));
    const __m128 m1 = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, -1));
    const __m128 m2 = _mm_castsi128_ps(_mm_setr_epi32(0, -1, -1, 0));
    const __m128 t0 = _mm_setr_ps(tx, ty, 0, tx), t1 = _mm_setr_ps(ty, 0, tx, ty), t2 = _mm_setr_ps(0, tx, ty, 0);
    const __m128 a0 = _mm_setr_ps(ax, -ay, 0, ax), a1 = _mm_setr_ps(-ay, 0, ax, -ay), a2 = _mm_setr_ps(0, ax, -ay, 0);
    const __m128 c0 = _mm_setr_ps(cx, cy, 0, cx), c1 = _mm_setr_ps(cy, 0, cx, cy), c2 = _mm_setr_ps(0, cx, cy, 0);
    const float* src = reinterpret_cast<const float*>(from);
    float* dst = reinterpret_cast<float*>(to);
    // The first mask zeroes the colour lanes so that their bits do not enter the sums as odd
    // floats; the last step takes those lanes unchanged from the input.
    auto slide = [](__m128 v, __m128 m, __m128 t, __m128 a, __m128 c) {
        const __m128 moved = _mm_add_ps(c, _mm_mul_ps(_mm_add_ps(_mm_and_ps(v, m), t), a));
        return _mm_or_ps(_mm_and_ps(moved, m), _mm_andnot_ps(m, v));
    };
    std::size_t i = 0;
    // Takes whole groups of four: for 10 corners it writes 8 and returns 8, and the caller does
    // the last two. Loads and stores are the unaligned kind, as a corner may start at any multiple
    // of 12 bytes.
    for (; i + 4 <= n; i += 4, src += 12, dst += 12) {
        const __m128 v0 = _mm_loadu_ps(src), v1 = _mm_loadu_ps(src + 4), v2 = _mm_loadu_ps(src + 8);
        _mm_storeu_ps(dst, slide(v0, m0, t0, a0, c0));
        _mm_storeu_ps(dst + 4, slide(v1, m1, t1, a1, c1));
        _mm_storeu_ps(dst + 8, slide(v2, m2, t2, a2, c2));
    }
    return i;
#else
    (void)from, (void)n, (void)to, (void)tx, (void)ty, (void)cx, (void)cy, (void)ax, (void)ay;
    return 0;
#endif
}

}  // namespace

namespace {
// How a primitive mesh is coloured: its material, tint and the frame's light.
struct MeshPaint {
    Color base, emission;
    bool unlit;
};

// Without a material a mesh is white, lit and without emission. The renderer's tint multiplies the
// base colour and its alpha but leaves the emission alone.
MeshPaint PaintOf(const MeshRenderer& mr) {
    const Material* mat = mr.sharedMaterials.first();
    Color base = mat ? mat->color : Color{1, 1, 1, 1};
    base = {base.r * mr.color.r, base.g * mr.color.g, base.b * mr.color.b, base.a * mr.color.a};
    return {base, mat ? mat->emission : Color{0, 0, 0, 0}, mat && mat->unlit};
}

// One face's flat colour from its outward normal (any length, not zero) in view space.
struct FaceShader {
    // Products that are the same for all faces of an object are formed once here: emission scaled
    // by its own alpha, and base colour times light colour.
    float er, eg, eb, lr, lg, lb, alpha, ambient, diffuse;
    Vec3 light;
    Color8 flat;
    bool unlit;
    FaceShader(const MeshPaint& p, Color lightColor, Vec3 lightView, float ambient_, float diffuse_)
        : er(p.emission.r * p.emission.a),
          eg(p.emission.g * p.emission.a),
          eb(p.emission.b * p.emission.a),
          lr(p.base.r * lightColor.r),
          lg(p.base.g * lightColor.g),
          lb(p.base.b * lightColor.b),
          alpha(p.base.a),
          ambient(ambient_),
          diffuse(diffuse_),
          light(lightView),
          flat(Color8::From(p.base)),
          unlit(p.unlit) {}
    // The light vector is its direction of travel, so a face turned towards it has a negative dot
    // product. Dividing by the length here spares normalising the normal first; len2 must be above
    // zero. With ambient 0.48 and diffuse 0.52, a face square to the light gets the factor 1 and
    // one turned away 0.48.
    Color8 operator()(Vec3 nrm, float len2) const {
        if (unlit) return flat;
        float lambert = std::max(0.0f, -Vec3::Dot(nrm, light)) / std::sqrt(len2);
        float k = ambient + diffuse * lambert;
        return Pack(lr * k + er, lg * k + eg, lb * k + eb, alpha);
    }
};
}  // namespace

// Everything about the view that the emitters need, fixed for one frame.
struct SceneRenderer::Frame {
    const Camera* camera = nullptr;
    bool ortho = true;
    Xform worldToView;
    Vec2 half;  // half extent of the view (at depth 1 for perspective)
    // Middle of the output in pixels, then pixels per view unit across and down.
    float cx = 0, cy = 0, ax = 0, ay = 0;
    float nearZ = 0.3f, farZ = 1000;
    Vec3 lightView;  // direction of travel, view space
    Vec3 lightWorld;
    Color lightColor{1, 1, 1, 1};
    float ambient = 0.48f, diffuse = 0.52f;

    // Screen y grows downward, hence the minus. In perspective the depth is kept above zero, so a
    // point at or behind the eye neither divides by zero nor comes out mirrored.
    Vec2 Project(Vec3 v) const {
        if (ortho) return {cx + v.x * ax, cy - v.y * ay};
        float z = std::max(v.z, 1e-4f);
        return {cx + v.x / z * ax, cy - v.y / z * ay};
    }
    // Whether a unit plane seen through `x` (object to view) covers the whole output.
    bool Covers(const Xform& x) const {
        const Vec3 corners[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
        Vec2 q[4];
        for (int i = 0; i < 4; ++i) {
            Vec3 v = Apply(x, corners[i]);
            if (!ortho && v.z < nearZ) return false;
            q[i] = Project(v);
        }
        // The output's corners pushed out by one pixel, so a plane that ends just at the border
        // does not count as covering it.
        const Vec2 screen[4] = {{-1, -1}, {2 * cx + 1, -1}, {2 * cx + 1, 2 * cy + 1}, {-1, 2 * cy + 1}};
        // A point is inside a convex outline when it lies on the same side of every edge. The
        // first cross product sets the sign that all sixteen must share, which works for either
        // winding; zero, a corner on an edge or a collapsed plane, counts as not covered.
        float side = 0;
        for (int i = 0; i < 4; ++i) {
            Vec2 a = q[i], b = q[(i + 1) % 4];
            for (const Vec2& p : screen) {
                float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                if (c == 0 || (side != 0 && (c > 0) != (side > 0))) return false;
                side = c;
            }
        }
        return true;
    }
    // In perspective one unit shrinks with depth. The vertical scale stands for both directions.
    float PixelsPerUnit(float depth) const { return ortho ? ay : ay / std::max(depth, 1e-4f); }
    bool Visible(Vec3 c, float r) const {
        // The sphere is dropped when it lies wholly before the near plane or beyond the far one;
        // the sideways tests follow.
        if (c.z + r < nearZ || c.z - r > farZ) return false;
        if (ortho) return std::fabs(c.x) - r < half.x && std::fabs(c.y) - r < half.y;
        if (c.z - r < nearZ) return false;  // crossing the near plane: not worth clipping
        // At depth z the view reaches half * z to each side. The slanted side planes call for the
        // radius times sqrt(1 + half * half); 1 + half is never less and needs no root, so a few
        // spheres just outside pass. For half 0.75 that is 1.75 instead of 1.25.
        return std::fabs(c.x) - r * (1 + half.x) < half.x * c.z && std::fabs(c.y) - r * (1 + half.y) < half.y * c.z;
    }
};

bool SceneRenderer::Render(Scene& scene, int width, int height, DrawList& out) {
    Camera* camera = Camera::Main(scene);
    if (!camera) {
        // Reset here as well, so a frame without a camera does not report the counts of the one
        // before.
        _stats = {};
        return false;
    }
    // Must come first: the other overload reads the output size back from the camera.
    camera->SetPixelSize(width, height);
    Render(scene, *camera, out);
    return true;
}

void SceneRenderer::Render(Scene& scene, Camera& camera, DrawList& out) {
    _stats = {};
    // The list may already hold triangles, and the statistics count just those added here.
    std::size_t trianglesBefore = out.TriangleCount();
    Frame f;
    f.camera = &camera;
    f.ortho = camera.orthographic;
    const Transform& ct = camera.transform();
    Quat inv = ct.rotation().Inverse();
    // The columns are the world's axes as the camera sees them, and the translation is the world's
    // origin in view space; the camera looks along +z.
    f.worldToView = {inv * Vec3::Right(), inv * Vec3::Up(), inv * Vec3::Forward(), inv * (-ct.position())};
    f.half = camera.HalfExtent();
    float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
    f.cx = w * 0.5f;
    f.cy = h * 0.5f;
    // For an output 800 pixels wide and a half extent of 10 units, this is 40 pixels a unit.
    f.ax = w * 0.5f / f.half.x;
    f.ay = h * 0.5f / f.half.y;
    f.nearZ = camera.nearClipPlane;
    f.farZ = camera.farClipPlane;

    RenderRegistry& registry = scene.System<RenderRegistry>();
    f.lightWorld = Light::DefaultDirection();
    // The first registered light counts and the rest are passed over. Without one the default
    // direction and the Frame's own colour and shares stay in force.
    for (Light* light : registry.lights()) {
        f.lightWorld = light->transform().forward().Normalized();
        f.lightColor = Color{light->color.r * light->intensity, light->color.g * light->intensity,
                             light->color.b * light->intensity, 1};
        f.ambient = std::clamp(light->ambient, 0.0f, 1.0f);
        // The two shares add up to one, so a face square to the light shows its full colour
        // whatever the ambient part is.
        f.diffuse = 1.0f - f.ambient;
        break;
    }
    f.lightView = ApplyDir(f.worldToView, f.lightWorld);

    if (!plain) {
        ++_frameNumber;
        // All that looks depend on besides their own key. The camera's position is left out on
        // purpose: a look holds no translation, so a camera that just pans keeps the looks, while
        // one that turns drops them.
        LookFrame lf{f.worldToView.c0, f.worldToView.c1, f.worldToView.c2, f.lightView, f.lightColor, f.ambient};
        if (!(lf == _lookFrame)) {
            // Another view or light: every kept look is out of date.
            ClearLooks();
            _lookFrame = lf;
        }
    }

    // The items point into the lists below by index, so all are emptied together. Clearing keeps
    // the memory, and a steady scene soon stops allocating.
    _items.clear();
    _meshes.clear();
    _sprites.clear();
    _lines.clear();
    _effects.clear();
    _shadows.clear();
    _groundCovers = false;
    const std::vector<Renderer*>& renderers = registry.renderers();
    for (std::size_t i = 0, n = renderers.size(); i < n; ++i) {
        // Thousands of renderers, their objects and materials live all over the heap: ask for
        // the ones a few places ahead while this one is looked at.
        // In steps, each reading only what the one before brought in: the renderer, then its
        // object and transform, then the transform's parents one by one (a soldier's pieces
        // hang three deep under it, and a moved soldier's world maps are refreshed through them).
        if (i + 40 < n) {
            // Three requests for 128 bytes, because the object need not start on a cache line and
            // the range may then touch a third one.
            const char* ahead = reinterpret_cast<const char*>(renderers[i + 40]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 127);  // what drawing reads lies in its first 128 bytes
        }
        if (i + 24 < n) Prefetch(*renderers[i + 24]);
        // One renderer is visited at three distances: its parent 16 places ahead, the grandparent
        // at 12 and the next one up at 8. Each step reads the parent pointer from the transform
        // requested four places earlier, so that it has had time to arrive.
        for (std::size_t up = 1, at = i + 16; up <= 3 && at > i; ++up, at -= 4)
            if (at < n) {
                const Transform* t = &renderers[at]->gameObject().transform();
                for (std::size_t k = 0; k < up && t; ++k) t = t->parent();
                if (t) PrefetchTransform(*t);
            }
        // The slot is a hint that may be out of date, so it is checked against the size before an
        // address is formed; a wrong one costs a useless fetch.
        if (i + 8 < n && renderers[i + 8]->kind() == RendererKind::Mesh) {
            // The look it was drawn with last frame, which it most likely keeps.
            const std::uint32_t slot = static_cast<const MeshRenderer*>(renderers[i + 8])->lookSlot;
            if (slot < _looks.size()) {
                const char* look = reinterpret_cast<const char*>(&_looks[slot]);
                __builtin_prefetch(look);
                __builtin_prefetch(look + sizeof(Look) - 1);
            }
        }
        Collect(f, renderers[i]);
    }

    // The background only where nothing opaque will cover it.
    if (clearBackground && !_groundCovers) {
        // Written before any item, so everything else lies over it. The colour is made fully
        // opaque to match the flag.
        out.SetOpaque(true);
        out.AddRect({0, 0, w, h}, Color8::From(camera.backgroundColor.WithAlpha(1)));
        out.SetOpaque(false);
    }

    // Meshes set the opaque flag themselves from their colour. The other kinds can have
    // see-through parts, such as soft rims, and are written with the flag off.
    auto emit = [&](const Item& it) {
        if (it.kind != kMesh) out.SetOpaque(false);
        switch (it.kind) {
            case kMesh: {
                EmitMesh(f, _meshes[it.data], out);
                break;
            }
            case kSprite: {
                const SpriteEntry& e = _sprites[it.data];
                EmitSprite(f, *e.renderer, e.x, e.pixelRadius, out);
                break;
            }
            case kLine: EmitLine(f, *_lines[it.data], out); break;
            case kParticles: EmitParticles(f, *_effects[it.data], out); break;
            case kShadow: EmitShadow(f, it.data, out); break;
            default: break;
        }
    };
    if (plain) {
        // The creation number makes the order complete, so items at equal depth do not swap from
        // frame to frame. A shadow shares number and depth with its mesh but differs in pass.
        std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.pass != b.pass) return a.pass < b.pass;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;  // far first
            return a.seq < b.seq;
        });
        for (const Item& it : _items) emit(it);
    } else {
        // Leaves the items where they are and fills _order with their indices.
        SortItems();
        // Depth order jumps around the per-kind buffers: fetch a few items ahead.
        for (std::size_t k = 0, n = _order.size(); k < n; ++k) {
            // Three steps that build on each other: the item 16 places ahead, its mesh entry at 8
            // and the look named by that entry at 4.
            if (k + 16 < n) __builtin_prefetch(&_items[_order[k + 16]]);
            if (k + 8 < n) {
                const Item& ahead = _items[_order[k + 8]];
                if (ahead.kind == kMesh) {
                    const char* entry = reinterpret_cast<const char*>(&_meshes[ahead.data]);
                    __builtin_prefetch(entry);
                    __builtin_prefetch(entry + sizeof(MeshEntry) - 1);
                }
            }
            if (k + 4 < n) {
                const Item& ahead = _items[_order[k + 4]];
                if (ahead.kind == kMesh && _meshes[ahead.data].look != kNoLook)
                    __builtin_prefetch(&_looks[_meshes[ahead.data].look]);
            }
            emit(_items[_order[k]]);
        }
        // Comes after the last emit, because until then the mesh entries refer to looks by slot.
        DropOldLooks();
    }
    // Whoever writes to the list next starts with the flag off.
    out.SetOpaque(false);
    _stats.triangles = out.TriangleCount() - trianglesBefore;
}

namespace {
// A float's bits as an unsigned number that orders like the float (negative zero as zero).
std::uint32_t OrderedBits(float v) {
    // Positive floats already order like their bits and get the top bit set to stand above the
    // negatives; negatives order backwards and are inverted. So -1 becomes 0x407FFFFF, 1 becomes
    // 0xBF800000 and 2 becomes 0xC0000000. Adding zero turns negative zero into zero.
    std::uint32_t u = std::bit_cast<std::uint32_t>(v + 0.0f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
}  // namespace

// The order of the plain comparison sort (layer, pass, order, far first, then creation),
// reached with a radix sort over a 48-bit key: rank of (layer, pass, order) among those
// present, then depth. Equal keys, which only repeat depths give, are settled by creation.
void SceneRenderer::SortItems() {
    const std::size_t n = _items.size();
    _order.resize(n);
    _keys.resize(n);
    // Packs layer, pass and sorting order so that one unsigned comparison ranks them. Flipping the
    // top bit makes signed orders compare correctly: -1 becomes 0x7FFFFFFF, just below 0 at
    // 0x80000000. The pass has a single bit and must be 0 or 1.
    auto group = [](const Item& it) {
        return (static_cast<std::uint64_t>(it.layer) << 33) | (static_cast<std::uint64_t>(it.pass) << 32) |
               (static_cast<std::uint32_t>(it.order) ^ 0x80000000u);
    };
    _groups.clear();
    // Gathers the distinct groups with a linear search, which is cheap as long as there are few.
    // More than 4096 would not fit the 12 bits planned for the rank, so counting stops there.
    for (const Item& it : _items) {
        std::uint64_t g = group(it);
        if (std::find(_groups.begin(), _groups.end(), g) == _groups.end()) {
            _groups.push_back(g);
            if (_groups.size() > 4096) break;
        }
    }
    // The comparison must stay the same as the one in Render's plain path, or the two modes would
    // draw in different orders.
    if (_groups.size() > 4096) {  // a scene of thousands of sorting orders: compare instead
        for (std::uint32_t i = 0; i < n; ++i) _order[i] = i;
        std::sort(_order.begin(), _order.end(), [this](std::uint32_t ia, std::uint32_t ib) {
            const Item& a = _items[ia];
            const Item& b = _items[ib];
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.pass != b.pass) return a.pass < b.pass;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.seq < b.seq;
        });
        return;
    }
    // Once sorted, a group's position is its rank. Groups in use might be 5, 900 and 70000; they
    // become 0, 1 and 2, which keeps the key short.
    std::sort(_groups.begin(), _groups.end());
    std::uint64_t all = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Item& it = _items[i];
        std::uint64_t g = group(it);
        std::uint64_t rank =
            static_cast<std::uint64_t>(std::lower_bound(_groups.begin(), _groups.end(), g) - _groups.begin());
        // The rank sits above the 32 depth bits. The depth is inverted because the sort runs
        // upward and the farthest item has to come first.
        _keys[i] = (rank << 32) | ~OrderedBits(it.depth);
        _order[i] = static_cast<std::uint32_t>(i);
        all |= _keys[i];
    }
    _keysTmp.resize(n);
    _orderTmp.resize(n);
    constexpr int kBits = 12;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    std::uint32_t count[kBuckets];
    // Sorts by 12 bits at a time from the lowest up. The OR of all keys shows when the remaining
    // digits are zero everywhere: with up to 16 groups the keys fit in 36 bits and three passes do
    // instead of four.
    for (int shift = 0; shift < 48 && (all >> shift) != 0; shift += kBits) {
        std::memset(count, 0, sizeof count);
        for (std::size_t i = 0; i < n; ++i) ++count[(_keys[i] >> shift) & (kBuckets - 1)];
        // Turns the counts into start positions: counts 3, 0, 2 become 0, 3, 3.
        std::uint32_t sum = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            std::uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        // Goes through the items in their present order, so equal digits keep the order of the
        // earlier passes; without that the lower digits' work would be lost.
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t at = count[(_keys[i] >> shift) & (kBuckets - 1)]++;
            _keysTmp[at] = _keys[i];
            _orderTmp[at] = _order[i];
        }
        _keys.swap(_keysTmp);
        _order.swap(_orderTmp);
    }
    // Finds runs of equal keys and orders each by creation, which the key itself does not hold.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && _keys[j] == _keys[i]) ++j;
        if (j - i > 1)
            std::sort(_order.begin() + static_cast<std::ptrdiff_t>(i), _order.begin() + static_cast<std::ptrdiff_t>(j),
                      [this](std::uint32_t a, std::uint32_t b) { return _items[a].seq < _items[b].seq; });
        i = j;
    }
}

// Mixes in every part of the key. Two keys with the same hash do no harm, since FindLook compares
// the whole key before it accepts a look.
std::uint32_t SceneRenderer::HashOf(const LookKey& k) {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.mesh) * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](float v) { h = (h ^ std::bit_cast<std::uint32_t>(v)) * 0x100000001B3ull; };
    for (const Vec3& c : {k.c0, k.c1, k.c2}) {
        mix(c.x);
        mix(c.y);
        mix(c.z);
    }
    for (const Color& c : {k.base, k.emission}) {
        mix(c.r);
        mix(c.g);
        mix(c.b);
        mix(c.a);
    }
    // Multiplying carries differences upward, while the table uses the low bits, so the high bits
    // are folded down at the end.
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h ^ (h >> 32) ^ (k.unlit ? 1u : 0u));
}

// Open addressing with linear steps. The table size is a power of two, so the mask replaces a
// division, and at most half the table is filled, so the walk is sure to meet an empty entry. The
// stored hash is compared first to avoid most full key comparisons.
std::uint32_t SceneRenderer::FindLook(const LookKey& key, std::uint32_t hash) const {
    if (_lookTable.empty()) return kNoLook;
    const std::size_t mask = _lookTable.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const LookEntry& e = _lookTable[i];
        if (e.look == kNoLook) return kNoLook;
        if (e.hash == hash && _looks[e.look].key == key) return e.look;
    }
}

void SceneRenderer::IndexLook(std::uint32_t look) {
    // With 1024 entries the 513th look makes the table grow to 2048. All entries are then placed
    // anew because their home positions depend on the size; those nested calls do not grow it
    // again, as the count restarts at zero.
    if ((_lookCount + 1) * 2 > _lookTable.size()) {
        // Kept at most half full, so probes stay short.
        std::vector<LookEntry> old = std::move(_lookTable);
        _lookTable.assign(std::max<std::size_t>(1024, old.size() * 2), LookEntry{0, kNoLook});
        _lookCount = 0;
        for (const LookEntry& e : old)
            if (e.look != kNoLook) IndexLook(e.look);
    }
    const std::size_t mask = _lookTable.size() - 1;
    std::size_t i = _looks[look].hash & mask;
    while (_lookTable[i].look != kNoLook) i = (i + 1) & mask;
    _lookTable[i] = {_looks[look].hash, look};
    ++_lookCount;
}

void SceneRenderer::UnindexLook(std::uint32_t look) {
    // The look must be in the table, or the search for it would not end.
    const std::size_t mask = _lookTable.size() - 1;
    std::size_t i = _looks[look].hash & mask;
    while (_lookTable[i].look != look) i = (i + 1) & mask;
    // Close the gap: entries after it that probed past it move back, so no probe stops early.
    for (std::size_t j = (i + 1) & mask; _lookTable[j].look != kNoLook; j = (j + 1) & mask) {
        const std::size_t home = _lookTable[j].hash & mask;
        // An entry may fill the gap if its home is not between the gap and its present place. With
        // the gap at 5, an entry at 6 whose home is 5 moves back, while one whose home is 6 stays.
        // The second form covers a walk that wrapped past the end: gap 1023, entry at 0 with home
        // 1023 moves.
        const bool passes = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (passes) {
            _lookTable[i] = _lookTable[j];
            i = j;
        }
    }
    // The gap has moved along with the entries; where it ends up becomes empty.
    _lookTable[i].look = kNoLook;
    --_lookCount;
}

// Empties the table but keeps its size. Slots still noted in renderers are then out of date, which
// LookOf catches by comparing keys.
void SceneRenderer::ClearLooks() {
    std::fill(_lookTable.begin(), _lookTable.end(), LookEntry{0, kNoLook});
    _lookCount = 0;
    _looks.clear();
    _freeLooks.clear();
}

std::uint32_t SceneRenderer::LookOf(Frame& f, const MeshRenderer& mr, const LookKey& key, const Xform& x) {
    // Tries the cheapest way first: the slot of the last draw, if it is still in use and its key
    // matches. A standing object costs one key comparison here and no hash.
    std::uint32_t slot = mr.lookSlot;
    if (slot < _looks.size() && _looks[slot].live && _looks[slot].key == key) {
        _looks[slot].lastFrame = _frameNumber;
        return slot;
    }
    // The object turned, changed colour or detail, or is new. Another object may already have this
    // look, so the table is asked before one is built.
    const std::uint32_t hash = HashOf(key);
    slot = FindLook(key, hash);
    if (slot == kNoLook) {
        if (!_freeLooks.empty()) {
            slot = _freeLooks.back();
            _freeLooks.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(_looks.size());
            _looks.emplace_back();
        }
        // Taken after emplace_back, which may move the whole array.
        Look& look = _looks[slot];
        look.key = key;
        look.hash = hash;
        look.live = true;
        BuildLook(f, key, x, look);
        // Needs the slot's hash in place, as IndexLook reads it from the look.
        IndexLook(slot);
    }
    mr.lookSlot = slot;
    _looks[slot].lastFrame = _frameNumber;
    return slot;
}

// Looks nobody drew for a while go, so turning soldiers do not pile up the ones they passed.
// An eighth of them is looked at each frame, so no frame pays for the whole crowd's.
void SceneRenderer::DropOldLooks() {
    constexpr std::uint32_t kKeepFrames = 8;
    const std::size_t n = _looks.size();
    // Goes round the looks in eighths, rounded up so that a round takes eight frames at most: 100
    // looks give steps of 13.
    if (_dropFrom >= n) _dropFrom = 0;
    const std::size_t end = std::min(n, _dropFrom + (n + kKeepFrames - 1) / kKeepFrames);
    for (std::size_t at = std::exchange(_dropFrom, end); at < end; ++at) {
        const auto i = static_cast<std::uint32_t>(at);
        Look& look = _looks[i];
        // A look drawn in frame 100 may go from frame 108 on. Looks used in the current frame have
        // an age of zero and stay.
        if (!look.live || _frameNumber - look.lastFrame < kKeepFrames) continue;
        // The table entry goes first, before the slot is offered for reuse. The emptied vectors
        // keep their memory for the next look placed there.
        UnindexLook(i);
        look.live = false;
        look.vertices.clear();
        look.indices.clear();
        _freeLooks.push_back(i);
    }
}

void SceneRenderer::Prefetch(const Renderer& r) {
    const GameObject& go = r.gameObject();
    __builtin_prefetch(reinterpret_cast<const char*>(&go) + 0x40);  // the active flags
    PrefetchTransform(go.transform());
}

void SceneRenderer::PrefetchTransform(const Transform& t) {
    const char* at = reinterpret_cast<const char*>(&t);
    // One request for each 64 bytes, plus the last byte, since a transform that does not start on
    // a cache line reaches into one more.
    for (std::size_t k = 0; k < sizeof(Transform); k += 64) __builtin_prefetch(at + k);
    __builtin_prefetch(at + sizeof(Transform) - 1);  // the world map, last
}

// Sets fields one at a time instead of copying the struct, to avoid the stall described in
// Collect.
void SceneRenderer::PushItem(const Item& item) {
    Item& at = _items.emplace_back();
    at.layer = item.layer;
    at.pass = item.pass;
    at.order = item.order;
    at.depth = item.depth;
    at.seq = item.seq;
    at.data = item.data;
    at.kind = item.kind;
}

void SceneRenderer::Collect(Frame& f, Renderer* r) {
    ++_stats.renderers;
    const GameObject& go = r->gameObject();
    if (!go.activeInHierarchy()) return;
    // Pass 1 is for everything but shadows. The creation id settles ties in depth.
    Item item{static_cast<std::uint8_t>(r->sortingLayer), 1, r->sortingOrder, 0, r->InstanceId(), 0, 0};
    switch (r->kind()) {
        case RendererKind::Mesh: {
            auto* mr = static_cast<const MeshRenderer*>(r);
            const Material* m = mr->sharedMaterials.first();
            float alpha = (m ? m->color.a : 1.0f) * mr->color.a;
            // An alpha of 0.002 is about half a step out of 255, too faint to show.
            if (alpha <= 0.002f) return;
            Xform world = plain ? WorldOf(go.transform()) : FromMatrix(go.transform().worldMatrix());
            Xform view = Compose(f.worldToView, world);
            float radius = PrimitiveMesh::Get(mr->shape).boundingRadius * MaxAxis(view);
            if (!f.Visible(view.t, radius)) return;
            // Only an unlifted plane in the ground layer that is opaque in 8 bits as well can
            // stand in for the background. The first one found to cover the output settles it, and
            // later ones are not tested.
            if (!_groundCovers && r->sortingLayer == SortingLayer::Ground && mr->shape == PrimitiveShape::Plane &&
                alpha >= 1.0f && Color8::From(Color{0, 0, 0, alpha}).a == 255)
                _groundCovers = f.Covers(view);
            float pixelRadius = radius * f.PixelsPerUnit(view.t.z);
            // Half the height of the shape's world-space box.
            float ey = 0.5f * (std::fabs(world.c0.y) + std::fabs(world.c1.y) + std::fabs(world.c2.y));
            item.kind = kMesh;
            if (mr->shape == PrimitiveShape::Plane || mr->shape == PrimitiveShape::Disc) {
                // Flat shapes lie under what stands on them: sorted by their farthest edge.
                item.depth = view.t.z + 0.5f * (std::fabs(view.c0.z) + std::fabs(view.c2.z));
            } else {
                // Standing shapes sort by their foot rather than their middle: a soldier just in
                // front of a tall tower is nearer than the tower's foot, but not nearer than the
                // tower's middle, which stands high and so close to a camera looking down.
                item.depth = view.t.z - f.worldToView.c1.z * ey;
            }
            // The index the entry will have, read before it is appended.
            item.data = static_cast<std::uint32_t>(_meshes.size());
            std::uint32_t look = kNoLook;
            bool opaque = false;
            // Looks work for orthographic views alone: in perspective the visible faces and their
            // outlines change with the object's place.
            if (!plain && f.ortho) {
                // Looked up now, while the renderer is at hand: drawing goes in depth order.
                const MeshPaint paint = PaintOf(*mr);
                const PrimitiveMesh* mesh = &PrimitiveMesh::Get(mr->shape, DetailOf(pixelRadius));
                // The mesh address stands for shape and detail, and the three axes for rotation
                // and scale. The translation is not part of the key, so equal objects in different
                // places share one look.
                look = LookOf(f, *mr, LookKey{mesh, view.c0, view.c1, view.c2, paint.base, paint.emission, paint.unlit},
                              view);
                opaque = Color8::From(paint.base).a == 255;
            }
            // Written field by field where they stay: a copy of a half-written local would read
            // back what was just stored in other widths, which stalls.
            MeshEntry& entry = _meshes.emplace_back();
            entry.renderer = mr;
            entry.x = view;
            entry.pixelRadius = pixelRadius;
            entry.look = look;
            entry.opaque = opaque;
            PushItem(item);
            ++_stats.drawn;
            if (shadows && mr->castShadow && r->sortingLayer == SortingLayer::Objects &&
                mr->shape != PrimitiveShape::Plane && mr->shape != PrimitiveShape::Disc) {
                // Shadows only for shapes standing on the ground.
                float bottom = world.t.y - ey, top = world.t.y + ey;
                // The foot may be up to 0.08 above the shadow plane. A unit cube centred 0.5 above
                // it reaches from 0 to 1 and gets a shadow; one centred at 1 has its foot at 0.5
                // and gets none. The second test drops shapes that hardly rise above the plane.
                if (bottom <= shadowPlaneHeight + 0.08f && top > shadowPlaneHeight + 0.05f) {
                    float ex = 0.5f * (std::fabs(world.c0.x) + std::fabs(world.c1.x) + std::fabs(world.c2.x));
                    float ez = 0.5f * (std::fabs(world.c0.z) + std::fabs(world.c1.z) + std::fabs(world.c2.z));
                    float height = top - shadowPlaneHeight;
                    // Keeps a light near the horizon from throwing the shadow far off, as the
                    // offset is divided by this.
                    float lift = std::max(0.2f, std::fabs(f.lightWorld.y));
                    // Taller shapes move their shadow further, but no more than 0.6 of the wider
                    // half extent, so it stays under the shape. For a unit cube that is min(0.22,
                    // 0.3) = 0.22.
                    float shift = std::min(height * 0.22f, std::max(ex, ez) * 0.6f);
                    Vec3 c{world.t.x + f.lightWorld.x / lift * shift, shadowPlaneHeight,
                           world.t.z + f.lightWorld.z / lift * shift};
                    // Takes over depth and creation number from the mesh. Pass 0 puts it before
                    // every pass 1 item of the layer, so no shadow falls across an object, even
                    // one farther away.
                    Item s = item;
                    s.kind = kShadow;
                    s.layer = static_cast<std::uint8_t>(SortingLayer::Objects);
                    s.pass = 0;
                    s.order = 0;
                    s.data = static_cast<std::uint32_t>(_shadows.size());
                    // Wider than the shape's box, because the rim fades to clear and part of the
                    // shadow has to show around the foot.
                    _shadows.push_back({c, ex * 1.18f, ez * 1.18f});
                    PushItem(s);
                    ++_stats.shadows;
                }
            }
            break;
        }
        case RendererKind::Sprite: {
            auto* sr = static_cast<const SpriteRenderer*>(r);
            if (sr->color.a <= 0.002f) return;
            Xform view =
                Compose(f.worldToView, plain ? WorldOf(go.transform()) : FromMatrix(go.transform().worldMatrix()));
            // Slightly more than the square root of two: a square reaches that much farther at its
            // corners than at its sides.
            float radius = 0.5f * std::max(std::fabs(sr->size.x), std::fabs(sr->size.y)) * 1.42f * MaxAxis(view);
            if (!f.Visible(view.t, radius)) return;
            item.kind = kSprite;
            item.depth = view.t.z;
            item.data = static_cast<std::uint32_t>(_sprites.size());
            _sprites.push_back({sr, view, radius * f.PixelsPerUnit(view.t.z)});
            _items.push_back(item);
            ++_stats.drawn;
            break;
        }
        case RendererKind::Line: {
            auto* lr = static_cast<const LineRenderer*>(r);
            if (lr->points.size() < 2 || lr->color.a <= 0.002f) return;
            // Lines sort by the average of their points. Transforming the average gives the same
            // as averaging the transformed points, so one transform is enough.
            Vec3 sum{};
            for (const Vec3& p : lr->points) sum += p;
            Vec3 c = sum / static_cast<float>(lr->points.size());
            if (!lr->useWorldSpace) c = go.transform().TransformPoint(c);
            item.kind = kLine;
            item.depth = Apply(f.worldToView, c).z;
            item.data = static_cast<std::uint32_t>(_lines.size());
            _lines.push_back(lr);
            _items.push_back(item);
            ++_stats.drawn;
            break;
        }
        case RendererKind::Particles: {
            auto* pe = static_cast<const ParticleEffect*>(r);
            if (pe->particles().empty()) return;
            item.kind = kParticles;
            // The whole effect sorts as one item by its object's position; its particles are drawn
            // in list order.
            item.depth = Apply(f.worldToView, go.transform().position()).z;
            item.data = static_cast<std::uint32_t>(_effects.size());
            _effects.push_back(pe);
            _items.push_back(item);
            ++_stats.drawn;
            break;
        }
    }
}

// Compares the size on screen with two limits: below the tiny one detail 0, below the small one
// detail 1, otherwise 2.
int SceneRenderer::DetailOf(float pixelRadius) const {
    return pixelRadius < tinyBelowPixels ? 0 : pixelRadius < smallBelowPixels ? 1 : 2;
}

void SceneRenderer::EmitMesh(Frame& f, const MeshEntry& e, DrawList& out) {
    if (e.look != kNoLook) {
        // The look slides with the object: only where its origin lands is new.
        const Look& look = _looks[e.look];
        // Empty when no face turns towards the camera or all of them have no area.
        if (look.indices.empty()) return;
        out.SetOpaque(e.opaque);
        // The same sums in the same order as projecting each corner afresh.
        const Vec3 t = e.x.t;
        const float cx = f.cx, cy = f.cy, ax = f.ax, ay = f.ay;
        const int first = out.NextVertex();
        const DrawVertex* lv = look.vertices.data();
        const std::size_t n = look.vertices.size();
        DrawVertex* v = out.AppendVertices(n);
        std::size_t i = SlideCorners(lv, n, v, t.x, t.y, cx, cy, ax, ay);
        // The corners left over by SlideCorners: up to three with SSE2, all of them without it.
        for (; i < n; ++i)
            v[i] = {{cx + (lv[i].position.x + t.x) * ax, cy - (lv[i].position.y + t.y) * ay}, lv[i].color};
        const DrawList::IndexRoom room = out.AppendIndices(look.indices.size(), first);
        // The look's indices start at zero, while the list counts from room.base. If the new
        // corners start at 1000 and the base is 900, each index is raised by 100.
        const auto shift = static_cast<DrawIndex>(first - room.base);
        const DrawIndex* li = look.indices.data();
        for (std::size_t i = 0, n = look.indices.size(); i < n; ++i) room.at[i] = static_cast<DrawIndex>(li[i] + shift);
        return;
    }
    const MeshRenderer& mr = *e.renderer;
    const Xform& x = e.x;
    // From here on the mesh is projected afresh, for perspective views and for `plain`.
    const PrimitiveMesh& mesh = PrimitiveMesh::Get(mr.shape, DetailOf(e.pixelRadius));
    const MeshPaint paint = PaintOf(mr);
    out.SetOpaque(Color8::From(paint.base).a == 255);

    std::size_t n = mesh.positions.size();
    _view.resize(n);
    _screen.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 v = Apply(x, mesh.positions[i]);
        _view[i] = v;
        _screen[i] = f.Project(v);
    }
    float handed = Det(x) < 0 ? -1.0f : 1.0f;  // mirrored objects turn their faces inside out
    const FaceShader shade(paint, f.lightColor, f.lightView, f.ambient, f.diffuse);
    // First the faces that face the camera and their shades, then everything written at once.
    _faces.clear();
    std::size_t vertexCount = 0, indexCount = 0;
    const std::uint16_t* idx = mesh.indices.data();
    for (std::size_t fi = 0; fi < mesh.faces.size(); ++fi) {
        const PrimitiveMesh::Face& face = mesh.faces[fi];
        const std::uint16_t* corner = idx + face.first;
        const Vec3& a = _view[corner[0]];
        Vec3 nrm = Vec3::Cross(_view[corner[1]] - a, _view[corner[2]] - a) * handed;
        // The camera looks along +z, so under an orthographic view a face shows when its normal
        // has a negative z. In perspective the line of sight differs from face to face, so the
        // normal is compared with the way from the eye to the face.
        bool front = f.ortho ? nrm.z < 0 : Vec3::Dot(nrm, a) < 0;
        if (!front) {
            // A double-sided face seen from behind is kept with its normal turned round, so it is
            // lit as the side the viewer sees.
            if (!mesh.doubleSided) continue;
            nrm = -nrm;
        }
        float len2 = nrm.SqrLength();
        // A face without area has no usable normal, and the shader would divide by zero.
        if (len2 < 1e-30f) continue;
        _faces.push_back({static_cast<std::uint32_t>(fi), shade(nrm, len2)});
        // Each face brings its own corners, even where faces meet, because a corner carries the
        // flat colour of one face. A quad adds 4 vertices and 6 indices.
        vertexCount += face.count;
        indexCount += static_cast<std::size_t>(face.count - 2) * 3;
    }
    if (_faces.empty()) return;
    const int start = out.NextVertex();
    // Room is taken for exactly the counts summed above, and the loops below write through raw
    // pointers; a change to one has to be made in the other.
    DrawVertex* v = out.AppendVertices(vertexCount);
    const DrawList::IndexRoom room = out.AppendIndices(indexCount, start);
    DrawIndex* ix = room.at;
    int first = start - room.base;
    for (const VisibleFace& vf : _faces) {
        const PrimitiveMesh::Face& face = mesh.faces[vf.face];
        const std::uint16_t* corner = idx + face.first;
        for (std::uint16_t k = 0; k < face.count; ++k) *v++ = {_screen[corner[k]], vf.color};
        // A fan from the face's first corner: a quad gives (0, 1, 2) and (0, 2, 3).
        for (int k = 1; k + 1 < face.count; ++k) {
            *ix++ = static_cast<DrawIndex>(first);
            *ix++ = static_cast<DrawIndex>(first + k);
            *ix++ = static_cast<DrawIndex>(first + k + 1);
        }
        first += face.count;
    }
}

// The same faces as EmitMesh's under an orthographic view, without the translation: which
// faces show, and their shades, do not depend on where the object stands.
void SceneRenderer::BuildLook(Frame& f, const LookKey& key, const Xform& x, Look& look) {
    // Must choose and shade faces just as EmitMesh does, or an object would change its appearance
    // between the two ways of drawing.
    const PrimitiveMesh& mesh = *static_cast<const PrimitiveMesh*>(key.mesh);
    look.vertices.clear();
    look.indices.clear();
    const std::size_t n = mesh.positions.size();
    _view.resize(n);
    for (std::size_t i = 0; i < n; ++i) _view[i] = ApplyDir(x, mesh.positions[i]);
    const float handed = Det(x) < 0 ? -1.0f : 1.0f;
    const FaceShader shade(MeshPaint{key.base, key.emission, key.unlit}, f.lightColor, f.lightView, f.ambient,
                           f.diffuse);
    const std::uint16_t* idx = mesh.indices.data();
    for (const PrimitiveMesh::Face& face : mesh.faces) {
        const std::uint16_t* corner = idx + face.first;
        const Vec3& a = _view[corner[0]];
        Vec3 nrm = Vec3::Cross(_view[corner[1]] - a, _view[corner[2]] - a) * handed;
        // Written as a negation so that a normal that is not a number counts as not facing the
        // camera.
        if (!(nrm.z < 0)) {
            if (!mesh.doubleSided) continue;
            nrm = -nrm;
        }
        float len2 = nrm.SqrLength();
        if (len2 < 1e-30f) continue;
        const Color8 col = shade(nrm, len2);
        // Indices count from the look's own first corner; EmitMesh shifts them when it copies the
        // look.
        const int first = static_cast<int>(look.vertices.size());
        for (std::uint16_t k = 0; k < face.count; ++k) {
            const Vec3& p = _view[corner[k]];
            look.vertices.push_back({Vec2{p.x, p.y}, col});  // view space, before the translation
        }
        for (int k = 1; k + 1 < face.count; ++k) {
            look.indices.push_back(static_cast<DrawIndex>(first));
            look.indices.push_back(static_cast<DrawIndex>(first + k));
            look.indices.push_back(static_cast<DrawIndex>(first + k + 1));
        }
    }
}

namespace {
// Outline of a sprite shape in its own plane: x across, y along the sprite's forward (+z).
void SpriteOutline(SpriteShape shape, int segments, std::vector<Vec2>& pts) {
    // All outlines fit a square of side 1 around the origin. For a ring this is just the outer
    // rim, and EmitSprite derives the inner one.
    pts.clear();
    switch (shape) {
        case SpriteShape::Circle:
        case SpriteShape::Ring:
            for (int i = 0; i < segments; ++i) {
                float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
                pts.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
            }
            break;
        case SpriteShape::Square: pts = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}; break;
        // Four points of the shaft, then three of the head. EmitSprite relies on this split.
        case SpriteShape::Arrow:
            // Shaft then head, pointing along +y.
            pts = {{-0.16f, -0.5f}, {0.16f, -0.5f}, {0.16f, 0.05f}, {-0.16f, 0.05f},
                   {-0.42f, 0.05f}, {0.42f, 0.05f}, {0.0f, 0.5f}};
            break;
        case SpriteShape::Star:
            // Ten points in steps of 36 degrees, starting at the top and switching between the
            // tips at 0.5 and the notches at 0.2.
            for (int i = 0; i < 10; ++i) {
                float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
                float r = (i % 2 == 0) ? 0.5f : 0.2f;
                pts.push_back({r * std::cos(a), r * std::sin(a)});
            }
            break;
    }
}
}  // namespace

void SceneRenderer::EmitSprite(Frame& f, const SpriteRenderer& sr, const Xform& x, float pixelRadius, DrawList& out) {
    Color8 col = Color8::From(sr.color);
    // Rounder with size: a radius of 50 pixels gives 40 segments, and the limits hold tiny and
    // huge ones to 12 and 72.
    int segments = std::clamp(static_cast<int>(pixelRadius * 0.8f), 12, 72);
    std::vector<Vec2>& outline = _outline;
    SpriteOutline(sr.shape, segments, outline);
    Vec3 across, along;  // view-space directions of the sprite's x and forward
    // A sprite that faces the camera ignores its object's rotation and lies along the screen's
    // axes, scaled by the longest axis. Others lie in their object's x-z plane.
    if (sr.faceCamera) {
        float s = MaxAxis(x);
        across = Vec3{s * sr.size.x, 0, 0};
        along = Vec3{0, s * sr.size.y, 0};
    } else {
        across = x.c0 * sr.size.x;
        along = x.c2 * sr.size.y;
    }
    auto project = [&](Vec2 p, float scale = 1.0f) {
        return f.Project(x.t + across * (p.x * scale) + along * (p.y * scale));
    };
    _screen.resize(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) _screen[i] = project(outline[i]);
    switch (sr.shape) {
        case SpriteShape::Circle:
        case SpriteShape::Square:
            out.AddConvexPolygon(_screen.data(), static_cast<int>(_screen.size()), col, 1.0f);
            break;
        case SpriteShape::Ring: {
            // The thickness is a share of the diameter: 0.1 puts the inner rim at 0.8 of the outer
            // one, and 0.5 fills the ring completely.
            float inner = std::max(0.0f, 1.0f - 2.0f * std::clamp(sr.ringThickness, 0.0f, 0.5f));
            int first = out.NextVertex();
            int m = static_cast<int>(outline.size());
            // Outer and inner corners alternate, so rim point i has its outer corner at first + 2i
            // and its inner one right after. Two triangles then join each pair to the next.
            for (int i = 0; i < m; ++i) {
                out.AddVertex(_screen[static_cast<std::size_t>(i)], col);
                out.AddVertex(project(outline[static_cast<std::size_t>(i)], inner), col);
            }
            for (int i = 0; i < m; ++i) {
                int j = (i + 1) % m;
                out.AddTriangleIndices(first + 2 * i, first + 2 * j, first + 2 * j + 1);
                out.AddTriangleIndices(first + 2 * i, first + 2 * j + 1, first + 2 * i + 1);
            }
            break;
        }
        // The arrow as a whole is not convex, so shaft and head go out as two polygons that are.
        case SpriteShape::Arrow:
            out.AddConvexPolygon(_screen.data(), 4, col, 0.0f);
            out.AddConvexPolygon(_screen.data() + 4, 3, col, 0.0f);
            break;
        // The star is not convex either, but each rim point can be seen from its centre, so a fan
        // from there fills it.
        case SpriteShape::Star: {
            int first = out.NextVertex();
            out.AddVertex(f.Project(x.t), col);
            for (const Vec2& p : _screen) out.AddVertex(p, col);
            int m = static_cast<int>(_screen.size());
            for (int i = 0; i < m; ++i) out.AddTriangleIndices(first, first + 1 + i, first + 1 + (i + 1) % m);
            break;
        }
    }
}

void SceneRenderer::EmitLine(Frame& f, const LineRenderer& lr, DrawList& out) {
    const std::size_t n = lr.points.size();
    _world.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        _world[i] = lr.useWorldSpace ? lr.points[i] : lr.gameObject().transform().TransformPoint(lr.points[i]);
    // Drop repeated points: they have no direction.
    std::size_t m = 1;
    // Compares with the last point kept, not the last one seen, so a run of tiny steps adds up to
    // a new point in the end. The limit is a distance of 0.00001.
    for (std::size_t i = 1; i < n; ++i)
        if ((_world[i] - _world[m - 1]).SqrLength() > 1e-10f) _world[m++] = _world[i];
    if (m < 2) return;
    // A loop needs three points; with two it would run back over itself and is drawn open.
    bool closed = lr.loop && m > 2;
    std::size_t segs = closed ? m : m - 1;
    // The sideways direction within the ground plane; height is dropped, so the band lies flat. A
    // segment along +x gives (0, 0, 1). The modulo supplies the closing segment of a loop.
    auto sideOf = [&](std::size_t s) {
        Vec3 d = _world[(s + 1) % m] - _world[s];
        d.y = 0;
        d = d.Normalized();
        return Vec3{-d.z, 0, d.x};
    };
    Color8 col = Color8::From(lr.color);
    Color8 clear = col.WithAlpha(0);
    float half = lr.width * 0.5f;
    float soft = std::max(0.0f, lr.softEdge);
    // Corners across the band at each point: clear, solid, solid, clear with a soft edge, or just
    // the two solid ones.
    int per = soft > 0 ? 4 : 2;
    int first = out.NextVertex();
    out.ReserveExtra(m * static_cast<std::size_t>(per), segs * static_cast<std::size_t>(per - 1) * 6);
    for (std::size_t i = 0; i < m; ++i) {
        Vec3 side;
        if (!closed && i == 0) side = sideOf(0);
        else if (!closed && i == m - 1) side = sideOf(m - 2);
        else {
            // Sides of the segments before and after the point; at the first point of a loop the
            // one before is the closing segment.
            Vec3 a = sideOf((i + segs - 1) % segs), b = sideOf(i % segs);
            float d = 1.0f + Vec3::Dot(a, b);
            // Dividing by 1 + a.b stretches the joint so that the band keeps its width: straight
            // on it gives a itself, and at a right angle a length of about 1.41. Near a full turn
            // back the divisor goes to zero, so there the length is set to 2.
            side = d > 0.25f ? (a + b) / d : (a + b).Normalized() * 2.0f;  // mitre, limited at hairpins
        }
        Vec3 p = _world[i];
        if (per == 4) {
            out.AddVertex(f.Project(Apply(f.worldToView, p - side * (half + soft))), clear);
            out.AddVertex(f.Project(Apply(f.worldToView, p - side * half)), col);
            out.AddVertex(f.Project(Apply(f.worldToView, p + side * half)), col);
            out.AddVertex(f.Project(Apply(f.worldToView, p + side * (half + soft))), clear);
        } else {
            out.AddVertex(f.Project(Apply(f.worldToView, p - side * half)), col);
            out.AddVertex(f.Project(Apply(f.worldToView, p + side * half)), col);
        }
    }
    for (std::size_t s = 0; s < segs; ++s) {
        int i = static_cast<int>(s), j = static_cast<int>((s + 1) % m);
        // One strip between neighbouring corners across, so three with a soft edge and one
        // without, each of two triangles.
        for (int l = 0; l + 1 < per; ++l) {
            int a0 = first + i * per + l, a1 = a0 + 1, b0 = first + j * per + l, b1 = b0 + 1;
            out.AddTriangleIndices(a0, a1, b1);
            out.AddTriangleIndices(a0, b1, b0);
        }
    }
    if (closed || !lr.roundCaps) return;
    // Half discs at the two ends, with the same soft fringe.
    const int steps = 8;
    for (int end = 0; end < 2; ++end) {
        Vec3 p = end == 0 ? _world[0] : _world[m - 1];
        Vec3 side = end == 0 ? sideOf(0) : sideOf(m - 2);
        Vec3 dir = Vec3::Cross(side, Vec3::Up()) * (end == 0 ? -1.0f : 1.0f);  // outwards from the line
        // Makes sure the cap bulges away from the line, whichever way the cross product came out.
        if (Vec3::Dot(dir, end == 0 ? _world[0] - _world[1] : _world[m - 1] - _world[m - 2]) < 0) dir = -dir;
        // A fan from the first rim corner, so the cap meets the band along one shared edge
        // (a centre vertex would sit on the band's edge and leave cracks).
        int c = out.NextVertex();
        // Sweeps half a circle from one side of the band over the outward direction to the other:
        // nine rim points, 22.5 degrees apart.
        for (int k = 0; k <= steps; ++k) {
            float a = kPi * static_cast<float>(k) / static_cast<float>(steps);
            Vec3 radial = side * std::cos(a) + dir * std::sin(a);
            out.AddVertex(f.Project(Apply(f.worldToView, p + radial * half)), col);
            if (per == 4) out.AddVertex(f.Project(Apply(f.worldToView, p + radial * (half + soft))), clear);
        }
        // With a soft edge solid and clear corners alternate, so the next solid one is two places
        // on.
        int stride = per == 4 ? 2 : 1;
        for (int k = 1; k + 1 <= steps; ++k) out.AddTriangleIndices(c, c + k * stride, c + (k + 1) * stride);
        if (per == 4)
            for (int k = 0; k < steps; ++k) {
                // The fringe: two triangles from each solid rim step to the clear corners outside
                // it.
                int a = c + k * stride, b = c + (k + 1) * stride;
                out.AddTriangleIndices(a, a + 1, b + 1);
                out.AddTriangleIndices(a, b + 1, b);
            }
    }
}

void SceneRenderer::EmitParticles(Frame& f, const ParticleEffect& pe, DrawList& out) {
    ParticleShape shape = pe.settings.shape;
    for (const ParticleEffect::Particle& p : pe.particles()) {
        Vec3 v = Apply(f.worldToView, p.position);
        if (v.z < f.nearZ) continue;
        float size = pe.SizeOf(p);
        // Half the size in pixels at the particle's depth. Anything under half a pixel across is
        // skipped below.
        float r = 0.5f * size * f.PixelsPerUnit(v.z);
        if (r < 0.25f) continue;
        Color c = pe.ColorOf(p);
        if (c.a <= 0.004f) continue;
        Color8 col = Color8::From(c);
        Vec2 s = f.Project(v);
        float rot = p.rotation * kDeg2Rad;
        switch (shape) {
            // Vertex 0 is the centre; then each segment has a solid corner at 55 percent of the
            // radius and a clear one at the full radius. That makes three triangles a segment, one
            // for the middle and two for the fade.
            case ParticleShape::Circle: {
                // A soft puff: solid in the middle, fading out over the outer part.
                int segs = std::clamp(static_cast<int>(r * 0.8f), 6, 20);
                Color8 rim = col.WithAlpha(0);
                int first = out.NextVertex();
                out.AddVertex(s, col);
                for (int k = 0; k < segs; ++k) {
                    float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segs);
                    Vec2 d{std::cos(a), std::sin(a)};
                    out.AddVertex(s + d * (r * 0.55f), col);
                    out.AddVertex(s + d * r, rim);
                }
                for (int k = 0; k < segs; ++k) {
                    int a = first + 1 + 2 * k, b = first + 1 + 2 * ((k + 1) % segs);
                    out.AddTriangleIndices(first, a, b);
                    out.AddTriangleIndices(a, a + 1, b + 1);
                    out.AddTriangleIndices(a, b + 1, b);
                }
                break;
            }
            case ParticleShape::Square: {
                // Confetti: a spinning card, narrower as it turns edge-on.
                float cr = std::cos(rot), sr = std::sin(rot);
                float flip = 0.35f + 0.65f * std::fabs(std::cos(rot * 0.7f));
                // The card's half axes on screen. The flip factor runs between 0.35 and 1, so the
                // card narrows but never vanishes.
                Vec2 ux{cr * r, sr * r}, uy{-sr * r * flip, cr * r * flip};
                Vec2 q[4] = {s - ux - uy, s + ux - uy, s + ux + uy, s - ux + uy};
                out.AddConvexPolygon(q, 4, col, 0.0f);
                break;
            }
            case ParticleShape::Star: {
                int first = out.NextVertex();
                out.AddVertex(s, col);
                // Four points: eight rim corners 45 degrees apart, with every second one drawn in
                // to 0.35 of the radius.
                for (int k = 0; k < 8; ++k) {
                    float a = rot + kPi * static_cast<float>(k) / 4.0f;
                    float rr = (k % 2 == 0) ? r : r * 0.35f;
                    out.AddVertex({s.x + std::cos(a) * rr, s.y + std::sin(a) * rr}, col);
                }
                for (int k = 0; k < 8; ++k) out.AddTriangleIndices(first, first + 1 + k, first + 1 + (k + 1) % 8);
                break;
            }
            case ParticleShape::Spark: {
                // The tail is where the particle would have been 0.06 s ago at its present
                // velocity: at 5 units a second, 0.3 units back.
                Vec2 tail = f.Project(Apply(f.worldToView, p.position - p.velocity * 0.06f));
                Vec2 d = s - tail;
                float len = d.Length();
                // A spark that hardly moves on screen has no direction to divide out, and takes a
                // level one.
                Vec2 dir = len > 1e-3f ? d / len : Vec2{1, 0};
                Vec2 nrm{-dir.y * r * 0.5f, dir.x * r * 0.5f};
                Vec2 q[4] = {tail - nrm, s - nrm + dir * r, s + nrm + dir * r, tail + nrm};
                out.AddConvexPolygon(q, 4, col, 0.0f);
                break;
            }
        }
    }
}

// Circles are kept by segment count and filled on first use. The reference holds until a call with
// a larger count makes the outer vector grow.
const std::vector<Vec2>& SceneRenderer::UnitCircle(int segments) {
    if (_circles.size() <= static_cast<std::size_t>(segments)) _circles.resize(static_cast<std::size_t>(segments) + 1);
    std::vector<Vec2>& c = _circles[static_cast<std::size_t>(segments)];
    if (c.empty())
        for (int k = 0; k < segments; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            c.push_back({std::cos(a), std::sin(a)});
        }
    return c;
}

void SceneRenderer::EmitShadow(Frame& f, std::uint32_t index, DrawList& out) {
    const ShadowEntry& s = _shadows[index];
    Color8 dark = Pack(0, 0, 0, shadowOpacity);
    Color8 clear = Pack(0, 0, 0, 0);
    const Vec3 middle = Apply(f.worldToView, s.center);
    float pixelRadius = std::max(s.rx, s.rz) * f.PixelsPerUnit(middle.z);
    // A radius of 40 pixels gives 16 segments, within the limits of 8 and 28.
    int segs = std::clamp(static_cast<int>(pixelRadius * 0.4f), 8, 28);
    bool core = pixelRadius > 30;  // big shadows get a solid core, small ones are just a soft dot
    const int stride = core ? 2 : 1;
    const int first = out.NextVertex();
    // One corner for the middle and one or two for each segment; the loops below must write
    // exactly this many.
    DrawVertex* v = out.AppendVertices(static_cast<std::size_t>(1 + segs * stride));
    *v++ = {f.Project(middle), dark};
    const std::vector<Vec2>& circle = UnitCircle(segs);
    if (f.ortho && !plain) {
        // The rim as view-space steps from the middle: a few products a corner instead of a
        // whole map, the same places up to float rounding.
        const Vec3 across = f.worldToView.c0 * s.rx, along = f.worldToView.c2 * s.rz;
        for (int k = 0; k < segs; ++k) {
            const Vec2 cs = circle[static_cast<std::size_t>(k)];
            const float dx = across.x * cs.x + along.x * cs.y, dy = across.y * cs.x + along.y * cs.y;
            // The solid core reaches 62 percent of the way out, and the colour fades from there to
            // the clear rim. Without a core it fades from the middle.
            if (core) *v++ = {{f.cx + (middle.x + dx * 0.62f) * f.ax, f.cy - (middle.y + dy * 0.62f) * f.ay}, dark};
            *v++ = {{f.cx + (middle.x + dx) * f.ax, f.cy - (middle.y + dy) * f.ay}, clear};
        }
    } else {
        for (int k = 0; k < segs; ++k) {
            const Vec2 cs = circle[static_cast<std::size_t>(k)];
            Vec3 dir{cs.x * s.rx, 0, cs.y * s.rz};
            if (core) *v++ = {f.Project(Apply(f.worldToView, s.center + dir * 0.62f)), dark};
            *v++ = {f.Project(Apply(f.worldToView, s.center + dir)), clear};
        }
    }
    // Each segment has one triangle at the middle and, with a core, two more for the fading rim: 9
    // indices or 3.
    const DrawList::IndexRoom room = out.AppendIndices(static_cast<std::size_t>(segs * (core ? 9 : 3)), first);
    DrawIndex* ix = room.at;
    const int mid = first - room.base;
    for (int k = 0; k < segs; ++k) {
        const auto a = static_cast<DrawIndex>(mid + 1 + k * stride);
        // The modulo closes the circle by joining the last segment to the first corner.
        const auto b = static_cast<DrawIndex>(mid + 1 + ((k + 1) % segs) * stride);
        *ix++ = static_cast<DrawIndex>(mid), *ix++ = a, *ix++ = b;
        if (core) {
            *ix++ = a, *ix++ = static_cast<DrawIndex>(a + 1), *ix++ = static_cast<DrawIndex>(b + 1);
            *ix++ = a, *ix++ = static_cast<DrawIndex>(b + 1), *ix++ = b;
        }
    }
}

}  // namespace engine
