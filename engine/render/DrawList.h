#pragma once
// What a frame draws, independent of any backend: screen-space coloured triangles, text
// items and clip rectangles, in drawing order. Screen coordinates are pixels of the output
// with the origin at the top-left corner and y pointing down (the same space as touches).
// The scene renderer fills it from the scene, the interface draws on top, and a backend
// (SDL_Renderer, the software rasterizer) turns it into pixels.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A colour as backends take it: 8 bits per channel, straight (not premultiplied) alpha.
struct Color8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color8() = default;
    constexpr Color8(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color8&) const = default;
    static Color8 From(Color c) {
        auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr Color8 WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

// Laid out like SDL_Vertex (position, colour, texture coordinate) so the SDL backend can
// hand the array over without converting it.
struct DrawVertex {
    Vec2 position;
    Color8 color;
    Vec2 uv;
};

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectF&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    static RectF Intersect(const RectF& a, const RectF& b);
};

// Where a text item's position sits on its box.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextItem {
    std::string text;      // UTF-8; '\n' starts a new line
    Vec2 position;         // the anchor point, screen pixels
    float pixelSize = 16;  // font size in pixels
    Color8 color;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    bool italic = false;     // slanted (rich-text <i>)
    float outlineWidth = 0;  // pixels; 0 draws no outline
    Color8 outlineColor{0, 0, 0, 255};
    float wrapWidth = 0;  // pixels; 0 never wraps
};

struct DrawCommand {
    enum class Kind : std::uint8_t { Triangles, Text, Clip };
    Kind kind = Kind::Triangles;
    std::uint32_t first = 0;  // Triangles: first entry of indices(); Text: entry of texts()
    std::uint32_t count = 0;  // Triangles: number of indices (three per triangle)
    bool opaque = false;      // Triangles: every pixel is fully covered (alpha 255): no blending needed
    bool clipped = false;     // Clip: false lifts clipping
    RectF clip;               // Clip: the rectangle everything after it is cut to
};

// Walks i = 0, 1, ... and yields make(i): lets a vector construct generated vertices in place.
template <typename Make>
struct VertexMaker {
    using iterator_category = std::forward_iterator_tag;
    using value_type = DrawVertex;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = DrawVertex;
    Make* make;
    std::size_t i;
    DrawVertex operator*() const { return (*make)(i); }
    VertexMaker& operator++() {
        ++i;
        return *this;
    }
    VertexMaker operator++(int) {
        VertexMaker m = *this;
        ++i;
        return m;
    }
    bool operator==(const VertexMaker& o) const { return i == o.i; }
};

class DrawList {
public:
    // Empties the list and keeps its storage (no allocation in steady state).
    void Clear();

    // --- triangles ---------------------------------------------------------------------
    // Index the next added vertex will get.
    int NextVertex() const { return static_cast<int>(_vertices.size()); }
    void AddVertex(Vec2 position, Color8 color, Vec2 uv = {}) { _vertices.push_back({position, color, uv}); }
    void AddTriangleIndices(int a, int b, int c);
    void ReserveExtra(std::size_t vertices, std::size_t indices);
    // Triangles added from now on are opaque (every vertex alpha 255), so backends may draw
    // them without blending; they go into commands of their own. Off by default and after Clear.
    void SetOpaque(bool opaque) { _opaque = opaque; }
    // Bulk writing for hot paths: room for `count` more vertices or indices, to be filled in
    // by the caller (indices are absolute vertex numbers, three per triangle).
    DrawVertex* AppendVertices(std::size_t count);
    // `count` more vertices, the i-th made by make(i): written once, where AppendVertices first
    // fills its room with default vertices.
    template <typename Make>
    void AddVertices(std::size_t count, Make&& make) {
        using Maker = VertexMaker<std::remove_reference_t<Make>>;
        _vertices.insert(_vertices.end(), Maker{&make, 0}, Maker{&make, count});
    }
    int* AppendIndices(std::size_t count);

    void AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color8 color);
    void AddTriangle(Vec2 a, Color8 ca, Vec2 b, Color8 cb, Vec2 c, Color8 cc);
    // Turns every vertex from `firstVertex` on by `radians` (clockwise on the screen) around
    // `pivot`: a picture drawn upright and then spun.
    void RotateVertices(int firstVertex, Vec2 pivot, float radians);
    // A convex polygon filled with one colour. With feather > 0 its outline gets a fringe of
    // that many pixels fading to transparent: cheap anti-aliased edges.
    void AddConvexPolygon(const Vec2* points, int count, Color8 color, float feather = 0.0f);
    void AddRect(const RectF& rect, Color8 color);
    void AddRectGradient(const RectF& rect, Color8 top, Color8 bottom);
    void AddRoundedRect(const RectF& rect, float radius, Color8 color, float feather = 1.0f);
    void AddCircle(Vec2 center, float radius, Color8 color, int segments = 0, float feather = 1.0f);
    void AddRing(Vec2 center, float radius, float thickness, Color8 color, int segments = 0, float feather = 1.0f);
    // A band of `width` pixels along the points, mitred at the joins.
    void AddPolyline(const Vec2* points, int count, float width, Color8 color, bool closed = false,
                     float feather = 1.0f);
    void AddPolyline(const std::vector<Vec2>& points, float width, Color8 color, bool closed = false,
                     float feather = 1.0f) {
        AddPolyline(points.data(), static_cast<int>(points.size()), width, color, closed, feather);
    }

    // --- text --------------------------------------------------------------------------
    void AddText(TextItem item);
    void AddText(std::string text, Vec2 position, float pixelSize, Color8 color,
                 TextAnchor anchor = TextAnchor::MiddleCenter, bool bold = false);

    // --- clipping ----------------------------------------------------------------------
    // Cuts everything drawn until the matching PopClip to the rectangle (intersected with the
    // clip already in force).
    void PushClip(const RectF& rect);
    void PopClip();

    // --- reading (backends, tests) -----------------------------------------------------
    const std::vector<DrawVertex>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }
    const std::vector<TextItem>& texts() const { return _texts; }
    const std::vector<DrawCommand>& commands() const { return _commands; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    bool Empty() const { return _commands.empty(); }

private:
    void EmitClip();
    void StartTriangles();

    std::vector<DrawVertex> _vertices;
    std::vector<int> _indices;
    std::vector<TextItem> _texts;
    std::vector<DrawCommand> _commands;
    std::vector<RectF> _clipStack;
    std::vector<Vec2> _scratch;  // edge normals of the polygon being added
    std::vector<Vec2> _ring;     // outline of the circle being added
    bool _opaque = false;
};

}  // namespace engine
