#pragma once
// Turns what a scene holds into a draw list as one camera sees it: every enabled renderer
// on an active object (meshes, sprites, lines, particle effects), culled to the view,
// ordered painter-style (sorting layer, sorting order, then back to front by view depth)
// and tessellated into screen-space triangles. Primitive shapes are flat shaded by the
// scene's Light (or a fixed light from above and in front); shapes standing on the ground
// get a soft round shadow.
//
// One SceneRenderer is meant to live as long as the window: it keeps its scratch buffers,
// so steady-state frames do not allocate. Under an orthographic camera it also keeps how
// each shape looks from the camera (its visible faces, shaded, in view space) for
// as long as the shape keeps its turn, scale and colour: a soldier that walks only slides
// its look, and a crowd facing one way shares one look a piece.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Scene;
class Camera;
class Transform;
class Renderer;
class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
class ParticleEffect;

struct RenderStats {
    int renderers = 0;  // enabled renderers looked at
    int drawn = 0;      // of those, inside the view
    int shadows = 0;
    std::size_t triangles = 0;
};

class SceneRenderer {
public:
    // Draws the scene through its main camera onto an output of width x height pixels (the
    // camera's pixel size is set to it). Without an enabled camera nothing is drawn and the
    // result is false.
    bool Render(Scene& scene, int width, int height, DrawList& out);
    // Draws through the given camera at its current pixel size. Appends to `out`.
    void Render(Scene& scene, Camera& camera, DrawList& out);

    bool clearBackground = true;  // fill the output with the camera's background colour first
    bool shadows = true;
    float shadowPlaneHeight = 0.0f;  // the ground the blob shadows lie on
    float shadowOpacity = 0.22f;
    // Shapes whose radius on screen is smaller than these use coarser meshes.
    float tinyBelowPixels = 6.0f;
    float smallBelowPixels = 26.0f;
    // The straightforward path: world maps composed along each parent chain, every corner projected
    // before back faces are dropped, every item sorted by comparison, nothing kept between
    // frames. The fast path must draw what this draws (up to float rounding); tests and the
    // benchmark hold one against the other.
    bool plain = false;

    const RenderStats& stats() const { return _stats; }

    // Internal: one thing to draw, with its sort key.
    struct Item {
        std::uint8_t layer;
        std::uint8_t pass;  // 0 shadows, 1 everything else
        int order;
        float depth;
        std::uint64_t seq;
        std::uint32_t data;  // index into the per-kind buffers
        std::uint8_t kind;
    };
    struct Xform {  // object-to-view affine map: columns and translation
        Vec3 c0, c1, c2, t;
    };

    // One primitive mesh seen one way: what decides its visible faces and their colours.
    struct LookKey {
        const void* mesh;
        Vec3 c0, c1, c2;  // object-to-view linear part
        Color base, emission;
        bool unlit;
        bool operator==(const LookKey& o) const {
            return mesh == o.mesh && c0 == o.c0 && c1 == o.c1 && c2 == o.c2 && base == o.base &&
                   emission == o.emission && unlit == o.unlit;
        }
    };

private:
    struct Frame;
    struct MeshEntry {
        const MeshRenderer* renderer;
        Xform x;
        float pixelRadius;
        std::uint32_t look;  // index into _looks, or kNoLook: tessellated when drawn
        bool opaque;
    };
    static constexpr std::uint32_t kNoLook = ~0u;
    static std::uint32_t HashOf(const LookKey& k);
    // Its visible faces as triangles: corners in view space without the object's translation
    // (x and y; an orthographic view drops z), indices relative to the first corner.
    struct Look {
        std::vector<DrawVertex> vertices;  // what drawing reads first, in one cache line
        std::vector<DrawIndex> indices;
        std::uint32_t lastFrame = 0;
        std::uint32_t hash = 0;
        bool live = false;
        LookKey key;
    };
    // Which look has which key: open addressing over a power-of-two table, probing onwards.
    // An entry holds its key's hash, so a probe reads no look that cannot match.
    struct LookEntry {
        std::uint32_t hash;
        std::uint32_t look;  // kNoLook: empty
    };
    std::uint32_t FindLook(const LookKey& key, std::uint32_t hash) const;
    void IndexLook(std::uint32_t look);
    void UnindexLook(std::uint32_t look);
    void ClearLooks();
    // What every look depends on besides its key; a change drops them all.
    struct LookFrame {
        Vec3 c0, c1, c2, light;
        Color lightColor;
        float ambient = 0;
        bool operator==(const LookFrame&) const = default;
    };
    std::uint32_t LookOf(Frame& f, const MeshRenderer& mr, const LookKey& key, const Xform& x);
    void BuildLook(Frame& f, const LookKey& key, const Xform& x, Look& look);
    void DropOldLooks();
    void SortItems();
    const std::vector<Vec2>& UnitCircle(int segments);

    void Collect(Frame& f, Renderer* r);
    void PushItem(const Item& item);
    static void Prefetch(const Renderer& r);
    static void PrefetchTransform(const Transform& t);
    void EmitMesh(Frame& f, const MeshEntry& e, DrawList& out);
    int DetailOf(float pixelRadius) const;
    void EmitSprite(Frame& f, const SpriteRenderer& sr, const Xform& x, float pixelRadius, DrawList& out);
    void EmitLine(Frame& f, const LineRenderer& lr, DrawList& out);
    void EmitParticles(Frame& f, const ParticleEffect& pe, DrawList& out);
    void EmitShadow(Frame& f, std::uint32_t index, DrawList& out);

    struct SpriteEntry {
        const SpriteRenderer* renderer;
        Xform x;
        float pixelRadius;
    };
    struct ShadowEntry {
        Vec3 center;
        float rx, rz;
    };

    std::vector<Item> _items;
    std::vector<MeshEntry> _meshes;
    std::vector<SpriteEntry> _sprites;
    std::vector<const LineRenderer*> _lines;
    std::vector<const ParticleEffect*> _effects;
    std::vector<ShadowEntry> _shadows;
    std::vector<Vec3> _view;
    std::vector<Vec2> _screen;
    std::vector<Vec3> _world;
    std::vector<Vec2> _outline;
    struct VisibleFace {
        std::uint32_t face;
        Color8 color;
    };
    std::vector<VisibleFace> _faces;
    RenderStats _stats;
    bool _groundCovers = false;  // an opaque ground plane hides the whole output: no clear needed

    std::vector<std::uint64_t> _keys, _keysTmp;
    std::vector<std::uint32_t> _order, _orderTmp;
    std::vector<std::uint64_t> _groups;

    std::vector<Look> _looks;
    std::vector<std::uint32_t> _freeLooks;
    std::vector<LookEntry> _lookTable;
    std::size_t _lookCount = 0;  // entries in use
    std::size_t _dropFrom = 0;   // where the next look for DropOldLooks to look at is
    LookFrame _lookFrame;
    std::uint32_t _frameNumber = 0;
    std::vector<std::vector<Vec2>> _circles;  // by segment count
};

}  // namespace engine
