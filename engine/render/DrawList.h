#pragma once
// What a frame draws, independent of any backend: screen-space coloured triangles, text
// items and clip rectangles, in drawing order. Screen coordinates are pixels of the output
// with the origin at the top-left corner and y pointing down (the same space as touches).
// The scene renderer fills it from the scene, the interface draws on top, and a backend
// (SDL_Renderer, the software rasterizer) turns it into pixels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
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

// A corner: where it lands and its colour, 12 bytes. Nothing the draw list holds is textured,
// so a corner carries no texture coordinate; the SDL backend hands positions and colours over
// as two strided arrays.
struct DrawVertex {
    Vec2 position;
    Color8 color;
};

// Indices count from their command's first vertex (DrawCommand::baseVertex): two bytes each.
using DrawIndex = std::uint16_t;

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
    // Triangles: the vertex index 0 stands for, and how many vertices from there on its
    // indices may reach (at most 65,536).
    std::uint32_t baseVertex = 0;
    std::uint32_t vertexCount = 0;
    bool opaque = false;   // Triangles: every pixel is fully covered (alpha 255): no blending needed
    bool clipped = false;  // Clip: false lifts clipping
    RectF clip;            // Clip: the rectangle everything after it is cut to
};

class DrawList {
public:
    // Empties the list and keeps its storage (no allocation in steady state).
    void Clear();

    // --- triangles ---------------------------------------------------------------------
    // Index the next added vertex will get.
    int NextVertex() const { return static_cast<int>(_vertices.size()); }
    void AddVertex(Vec2 position, Color8 color) { *_vertices.Grow(1) = {position, color}; }
    // Corners are absolute vertex numbers. A command reaches 65,536 vertices from its first:
    // a triangle spanning more than that (a shape of more corners) is left out.
    void AddTriangleIndices(int a, int b, int c);
    void ReserveExtra(std::size_t vertices, std::size_t indices);
    // Triangles added from now on are opaque (every vertex alpha 255), so backends may draw
    // them without blending; they go into commands of their own. Off by default and after Clear.
    void SetOpaque(bool opaque) { _opaque = opaque; }
    // Bulk writing for hot paths: room for `count` more vertices, to be filled in by the caller
    // (the room is not cleared first).
    DrawVertex* AppendVertices(std::size_t count) { return _vertices.Grow(count); }
    // Room for `count` more indices of triangles whose corners are vertices from `firstVertex`
    // up to the last one added (at most 65,536 of them). Each entry is written as its
    // vertex number minus `base`.
    struct IndexRoom {
        DrawIndex* at;
        int base;
    };
    IndexRoom AppendIndices(std::size_t count, int firstVertex);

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
    std::span<const DrawVertex> vertices() const { return {_vertices.data(), _vertices.size()}; }
    std::span<const DrawIndex> indices() const { return {_indices.data(), _indices.size()}; }
    // The vertex the i-th index of a triangles command names.
    const DrawVertex& Corner(const DrawCommand& cmd, std::size_t i) const {
        return _vertices.data()[cmd.baseVertex + _indices.data()[cmd.first + i]];
    }
    const std::vector<TextItem>& texts() const { return _texts; }
    const std::vector<DrawCommand>& commands() const { return _commands; }
    std::size_t TriangleCount() const { return _indices.size() / 3; }
    bool Empty() const { return _commands.empty(); }

private:
    // Growable room for plain values that are written right after they are asked for: growing
    // neither clears the new room nor, once the list has seen its biggest frame, allocates.
    template <typename T>
    class Storage {
    public:
        Storage() = default;
        Storage(const Storage& o) { *this = o; }
        Storage& operator=(const Storage& o) {
            if (this != &o) {
                _size = 0;
                std::copy(o.data(), o.data() + o._size, Grow(o._size));
            }
            return *this;
        }
        Storage(Storage&& o) noexcept : _data(std::move(o._data)), _size(o._size), _capacity(o._capacity) {
            o._size = o._capacity = 0;
        }
        Storage& operator=(Storage&& o) noexcept {
            _data = std::move(o._data);
            _size = o._size;
            _capacity = o._capacity;
            o._size = o._capacity = 0;
            return *this;
        }
        T* Grow(std::size_t count) {
            if (_size + count > _capacity) Reserve(std::max(_size + count, _capacity * 3 / 2));
            T* at = _data.get() + _size;
            _size += count;
            return at;
        }
        void Reserve(std::size_t capacity) {
            if (capacity <= _capacity) return;
            std::unique_ptr<T[]> bigger(new T[capacity]);
            if (_size) std::copy(_data.get(), _data.get() + _size, bigger.get());
            _data = std::move(bigger);
            _capacity = capacity;
        }
        void Clear() { _size = 0; }
        T* data() { return _data.get(); }
        const T* data() const { return _data.get(); }
        std::size_t size() const { return _size; }
        std::size_t capacity() const { return _capacity; }

    private:
        std::unique_ptr<T[]> _data;
        std::size_t _size = 0, _capacity = 0;
    };
    static_assert(std::is_trivially_copyable_v<DrawVertex>);

    void EmitClip();
    // Makes the last command a triangles command of the current opacity whose indices reach
    // vertices `lowest` to `highest`.
    DrawCommand& TrianglesReaching(int lowest, int highest);

    Storage<DrawVertex> _vertices;
    Storage<DrawIndex> _indices;
    std::vector<TextItem> _texts;
    std::vector<DrawCommand> _commands;
    std::vector<RectF> _clipStack;
    std::vector<Vec2> _scratch;  // edge normals of the polygon being added
    std::vector<Vec2> _ring;     // outline of the circle being added
    bool _opaque = false;
};

}  // namespace engine
