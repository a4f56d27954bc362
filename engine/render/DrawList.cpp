/*
 * Collects 2D shapes, texts and clip changes as commands in drawing order, with the triangles'
 * data in one shared vertex array and one index array. A shape adds its vertices first and then
 * its indices, which TrianglesReaching assigns to the last command or to a new one. A text or clip
 * command ends the current run of triangles, which keeps later shapes on top of it. Soft edges are
 * strips of geometry that fade to alpha 0. Clear empties everything before the list is filled
 * again.
 */
#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

RectF RectF::Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give size 0, not a negative one: x 0..10 and 20..30 give x0 =
    // 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void DrawList::Clear() {
    _vertices.Clear();
    _indices.Clear();
    _texts.clear();
    _commands.clear();
    // A clip pushed without its pop must not carry over into the next filling.
    _clipStack.clear();
    _opaque = false;
}

namespace {
constexpr int kCommandReach = 65536;  // vertices one command's 16-bit indices reach
}  // namespace

// Finds the command that can take triangles using vertices lowest to highest. The last one serves
// if it has the same opacity and its base reaches both ends: from base 0, vertex 65535 fits and
// 65536 starts a new command. The reference points into _commands, so it holds only until the next
// command is added.
DrawCommand& DrawList::TrianglesReaching(int lowest, int highest) {
    if (!_commands.empty()) {
        DrawCommand& last = _commands.back();
        const int base = static_cast<int>(last.baseVertex);
        if (last.kind == DrawCommand::Kind::Triangles && last.opaque == _opaque && lowest >= base &&
            highest - base < kCommandReach)
            return last;
    }
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.first = static_cast<std::uint32_t>(_indices.size());
    cmd.opaque = _opaque;
    // Basing the command on the lowest vertex keeps every index of the first triangle non-negative
    // after the subtraction.
    cmd.baseVertex = static_cast<std::uint32_t>(std::max(0, lowest));
    _commands.push_back(cmd);
    return _commands.back();
}

void DrawList::ReserveExtra(std::size_t vertices, std::size_t indices) {
    // Half as much again is reserved, so many small shapes in a row do not each cause a
    // reallocation: 100 vertices plus 20 more reserve 180.
    if (_vertices.capacity() < _vertices.size() + vertices) _vertices.Reserve((_vertices.size() + vertices) * 3 / 2);
    if (_indices.capacity() < _indices.size() + indices) _indices.Reserve((_indices.size() + indices) * 3 / 2);
}

// For callers that write the indices themselves. Their vertices must be in the list already, as
// the range is taken up to the newest one, and each index written must have the returned base
// subtracted.
DrawList::IndexRoom DrawList::AppendIndices(std::size_t count, int firstVertex) {
    const int last = std::max(firstVertex, NextVertex() - 1);
    DrawCommand& cmd = TrianglesReaching(firstVertex, last);
    cmd.count += static_cast<std::uint32_t>(count);
    cmd.vertexCount = static_cast<std::uint32_t>(std::min(last + 1 - static_cast<int>(cmd.baseVertex), kCommandReach));
    return {_indices.Grow(count), static_cast<int>(cmd.baseVertex)};
}

void DrawList::AddTriangleIndices(int a, int b, int c) {
    const int lowest = std::min({a, b, c}), highest = std::max({a, b, c});
    // Drops a triangle that names a vertex not yet added, or whose corners lie too far apart for
    // one 16-bit base to reach.
    if (lowest < 0 || highest >= NextVertex() || highest - lowest >= kCommandReach) return;
    DrawCommand& cmd = TrianglesReaching(lowest, highest);
    const int base = static_cast<int>(cmd.baseVertex);
    DrawIndex* at = _indices.Grow(3);
    // Indices are stored relative to the command: with base 70000, vertex 70002 becomes 2.
    at[0] = static_cast<DrawIndex>(a - base);
    at[1] = static_cast<DrawIndex>(b - base);
    at[2] = static_cast<DrawIndex>(c - base);
    cmd.count += 3;
    // A later triangle may use lower vertices than an earlier one, so the count must not shrink.
    cmd.vertexCount = std::max(cmd.vertexCount, static_cast<std::uint32_t>(highest + 1 - base));
}

void DrawList::AddTriangle(Vec2 a, Vec2 b, Vec2 c, Color8 color) { AddTriangle(a, color, b, color, c, color); }

void DrawList::AddTriangle(Vec2 a, Color8 ca, Vec2 b, Color8 cb, Vec2 c, Color8 cc) {
    int base = NextVertex();
    AddVertex(a, ca);
    AddVertex(b, cb);
    AddVertex(c, cc);
    AddTriangleIndices(base, base + 1, base + 2);
}

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Outward offset direction at vertex i of a closed outline, scaled like a mitre so that
// edges move by exactly one unit (clamped at sharp corners).
Vec2 MitreAt(Vec2 prevNormal, Vec2 nextNormal) {
    Vec2 dm = (prevNormal + nextNormal) * 0.5f;
    float d2 = dm.SqrLength();
    // At a square corner the normals (1,0) and (0,1) average to (0.5,0.5), d2 is 0.5, and doubling
    // gives (1,1): one unit for both edges. The limit of 4 takes effect once the normals are more
    // than 120 degrees apart; exactly opposite ones leave a near-zero offset.
    if (d2 > 1e-6f) dm = dm * std::min(1.0f / d2, 4.0f);
    return dm;
}
}  // namespace

// Fills the outline as a fan from its first point, so it must be convex; either winding works.
// With a feather each point becomes an inner and an outer vertex, and a ring of quads fades
// between them.
void DrawList::AddConvexPolygon(const Vec2* points, int count, Color8 color, float feather) {
    if (count < 3 || color.a == 0) return;
    // Enough for the feathered form: the fan takes 3(n - 2) indices and the rim 6n, together just
    // under 9n.
    ReserveExtra(static_cast<std::size_t>(count) * 2, static_cast<std::size_t>(count) * 9);
    int base = NextVertex();
    if (feather <= 0) {
        for (int i = 0; i < count; ++i) AddVertex(points[i], color);
        for (int i = 1; i + 1 < count; ++i) AddTriangleIndices(base, base + i, base + i + 1);
        return;
    }
    float area = 0;
    for (int i = 0; i < count; ++i) area += Cross(points[i], points[(i + 1) % count]);
    // The sign of the area tells the winding, and with it which side of an edge is outside.
    float side = area >= 0 ? 1.0f : -1.0f;
    _scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Vec2 d = (points[(i + 1) % count] - points[i]).Normalized();
        _scratch[static_cast<std::size_t>(i)] = Vec2{d.y, -d.x} * side;  // outward normal of edge i
    }
    float h = feather * 0.5f;
    Color8 clear = color.WithAlpha(0);
    for (int i = 0; i < count; ++i) {
        Vec2 dm =
            MitreAt(_scratch[static_cast<std::size_t>((i + count - 1) % count)], _scratch[static_cast<std::size_t>(i)]);
        // The fade straddles the true outline, half inside and half outside, so the shape keeps
        // its apparent size. Inner vertices land on even offsets from base and outer ones on odd
        // offsets, which the loops below rely on.
        AddVertex(points[i] - dm * h, color);
        AddVertex(points[i] + dm * h, clear);
    }
    for (int i = 1; i + 1 < count; ++i) AddTriangleIndices(base, base + 2 * i, base + 2 * (i + 1));
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        int in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        AddTriangleIndices(in0, out0, out1);
        AddTriangleIndices(in0, out1, in1);
    }
}

// Turns every vertex from firstVertex to the end, so call it right after adding the shape and
// before adding others. As y points down, positive angles turn clockwise on screen.
void DrawList::RotateVertices(int firstVertex, Vec2 pivot, float radians) {
    if (radians == 0) return;
    const float c = std::cos(radians), s = std::sin(radians);
    DrawVertex* v = _vertices.data();
    for (std::size_t i = static_cast<std::size_t>(std::max(0, firstVertex)); i < _vertices.size(); ++i) {
        Vec2 d = v[i].position - pivot;
        v[i].position = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
}

void DrawList::AddRect(const RectF& r, Color8 color) {
    Vec2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    AddConvexPolygon(p, 4, color, 0.0f);
}

// Built by hand because AddConvexPolygon takes a single colour; the blend comes from interpolating
// between the corners.
void DrawList::AddRectGradient(const RectF& r, Color8 top, Color8 bottom) {
    int base = NextVertex();
    AddVertex({r.x, r.y}, top);
    AddVertex({r.xMax(), r.y}, top);
    AddVertex({r.xMax(), r.yMax()}, bottom);
    AddVertex({r.x, r.yMax()}, bottom);
    AddTriangleIndices(base, base + 1, base + 2);
    AddTriangleIndices(base, base + 2, base + 3);
}

void DrawList::AddRoundedRect(const RectF& r, float radius, Color8 color, float feather) {
    // At most half the shorter side, or opposite corners would overlap: a 100 x 40 rectangle asked
    // for 30 gets 20.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius < 0.5f) {
        Vec2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        AddConvexPolygon(p, 4, color, feather);
        return;
    }
    // Larger corners get more steps: radius 20 gives 10 steps, so 11 points a corner and 44 in
    // all.
    int steps = std::clamp(static_cast<int>(radius * 0.5f), 3, 16);
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(steps + 1) * 4);
    const Vec2 centers[4] = {{r.xMax() - radius, r.y + radius},
                             {r.xMax() - radius, r.yMax() - radius},
                             {r.x + radius, r.yMax() - radius},
                             {r.x + radius, r.y + radius}};
    // Quarter arcs from the top-right corner onwards, each starting at the angle where the
    // previous one ended, so the points form one continuous outline. The straight sides are simply
    // the gaps between arcs.
    for (int c = 0; c < 4; ++c) {
        float start = -kPi * 0.5f + c * kPi * 0.5f;
        for (int s = 0; s <= steps; ++s) {
            float a = start + (kPi * 0.5f) * static_cast<float>(s) / static_cast<float>(steps);
            pts.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    AddConvexPolygon(pts.data(), static_cast<int>(pts.size()), color, feather);
}

namespace {
// Radius 50 gives 45 segments; small circles keep 12 and large ones stop at 96.
int AutoSegments(float radius) { return std::clamp(static_cast<int>(radius * 0.9f), 12, 96); }
}  // namespace

void DrawList::AddCircle(Vec2 center, float radius, Color8 color, int segments, float feather) {
    if (radius <= 0) return;
    if (segments <= 0) segments = AutoSegments(radius);
    // Must be a different buffer from _scratch, which AddConvexPolygon overwrites while it is
    // still reading these points.
    _ring.resize(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        _ring[static_cast<std::size_t>(i)] = center + Vec2{std::cos(a), std::sin(a)} * radius;
    }
    AddConvexPolygon(_ring.data(), segments, color, feather);
}

void DrawList::AddRing(Vec2 center, float radius, float thickness, Color8 color, int segments, float feather) {
    if (radius <= 0 || thickness <= 0 || color.a == 0) return;
    if (segments <= 0) segments = AutoSegments(radius);
    // A thickness beyond the radius closes the hole and leaves a full disc.
    float inner = std::max(0.0f, radius - thickness);
    float h = std::max(0.0f, feather) * 0.5f;
    // Four loops from the inside out: fading in, solid, solid, fading out.
    const float radii[4] = {std::max(0.0f, inner - h), inner + h, radius - h, radius + h};
    const std::uint8_t alpha[4] = {0, color.a, color.a, 0};
    int loops = feather > 0 ? 4 : 2;
    int base = NextVertex();
    // With 45 segments and a feather this is 180 vertices and 45 * 3 * 6 = 810 indices.
    ReserveExtra(static_cast<std::size_t>(segments * loops), static_cast<std::size_t>(segments * (loops - 1) * 6));
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 dir{std::cos(a), std::sin(a)};
        if (loops == 4) {
            for (int l = 0; l < 4; ++l) AddVertex(center + dir * radii[l], color.WithAlpha(alpha[l]));
        } else {
            AddVertex(center + dir * inner, color);
            AddVertex(center + dir * radius, color);
        }
    }
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        for (int l = 0; l + 1 < loops; ++l) {
            // Vertices are stored direction by direction, so loop l of direction i is at i * loops
            // + l; j wraps to 0 to close the ring.
            int a0 = base + i * loops + l, a1 = a0 + 1;
            int b0 = base + j * loops + l, b1 = b0 + 1;
            AddTriangleIndices(a0, a1, b1);
            AddTriangleIndices(a0, b1, b0);
        }
    }
}

// Draws the line as one strip, with 2 vertices across it at each point, or 4 with a feather.
// Neighbouring segments share the vertices at their joint. Only the long sides fade; the ends of
// an open line are cut square.
void DrawList::AddPolyline(const Vec2* points, int count, float width, Color8 color, bool closed, float feather) {
    if (count < 2 || width <= 0 || color.a == 0) return;
    int segs = closed ? count : count - 1;
    std::vector<Vec2> normals(static_cast<std::size_t>(segs));
    for (int i = 0; i < segs; ++i) {
        Vec2 d = (points[(i + 1) % count] - points[i]).Normalized();
        normals[static_cast<std::size_t>(i)] = {-d.y, d.x};
    }
    float h = width * 0.5f;
    float f = std::max(0.0f, feather);
    int per = f > 0 ? 4 : 2;
    int base = NextVertex();
    ReserveExtra(static_cast<std::size_t>(count * per), static_cast<std::size_t>(segs * (per - 1) * 6));
    Color8 clear = color.WithAlpha(0);
    for (int i = 0; i < count; ++i) {
        Vec2 n;
        if (closed) {
            // The wrap gives point 0 the last segment as its predecessor, so the closing joint is
            // mitred like the others.
            n = MitreAt(normals[static_cast<std::size_t>((i + segs - 1) % segs)],
                        normals[static_cast<std::size_t>(i % segs)]);
        } else if (i == 0) {
            n = normals.front();
        } else if (i == count - 1) {
            n = normals.back();
        } else {
            n = MitreAt(normals[static_cast<std::size_t>(i - 1)], normals[static_cast<std::size_t>(i)]);
        }
        Vec2 p = points[i];
        if (per == 4) {
            // A line thinner than its feather would otherwise have its solid edges cross: width 1
            // and feather 2 give inner 0 and outer 1.5.
            float inner = std::max(0.0f, h - f * 0.5f), outer = h + f * 0.5f;
            AddVertex(p - n * outer, clear);
            AddVertex(p - n * inner, color);
            AddVertex(p + n * inner, color);
            AddVertex(p + n * outer, clear);
        } else {
            AddVertex(p - n * h, color);
            AddVertex(p + n * h, color);
        }
    }
    for (int i = 0; i < segs; ++i) {
        // Wraps only for a closed line; an open one has a segment fewer than points.
        int j = (i + 1) % count;
        for (int l = 0; l + 1 < per; ++l) {
            int a0 = base + i * per + l, a1 = a0 + 1;
            int b0 = base + j * per + l, b1 = b0 + 1;
            AddTriangleIndices(a0, a1, b1);
            AddTriangleIndices(a0, b1, b0);
        }
    }
}

void DrawList::AddText(TextItem item) {
    // Leaving before a command is added also lets the triangles on either side share one.
    if (item.text.empty() || item.color.a == 0 || item.pixelSize <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.first = static_cast<std::uint32_t>(_texts.size());
    cmd.count = 1;
    _texts.push_back(std::move(item));
    _commands.push_back(cmd);
}

void DrawList::AddText(std::string text, Vec2 position, float pixelSize, Color8 color, TextAnchor anchor, bool bold) {
    TextItem item;
    item.text = std::move(text);
    item.position = position;
    item.pixelSize = pixelSize;
    item.color = color;
    item.anchor = anchor;
    item.bold = bold;
    AddText(std::move(item));
}

void DrawList::PushClip(const RectF& rect) {
    // A nested clip can only narrow the outer one: 50..150 inside 0..100 leaves 50..100.
    _clipStack.push_back(_clipStack.empty() ? rect : RectF::Intersect(_clipStack.back(), rect));
    EmitClip();
}

void DrawList::PopClip() {
    // A pop without a push changes nothing and adds no command.
    if (_clipStack.empty()) return;
    _clipStack.pop_back();
    EmitClip();
}

void DrawList::EmitClip() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Clip;
    // With the stack empty the command turns clipping off.
    cmd.clipped = !_clipStack.empty();
    if (cmd.clipped) cmd.clip = _clipStack.back();
    // A clip change with nothing drawn since the last one replaces it.
    if (!_commands.empty() && _commands.back().kind == DrawCommand::Kind::Clip) _commands.back() = cmd;
    else _commands.push_back(cmd);
}

}  // namespace engine
