/*
 * Rasterizes a draw list on the CPU. Draw copies the target into _work, at double size when
 * supersampling, walks the commands in order and writes the result back at the end. A clip command
 * sets the rectangle for the triangles after it; FillTriangle tests pixel centres against three
 * edge functions and blends into _work. It relies on Draw having sized _work and kept the clip
 * bounds inside it.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Pixels on an edge belong to the triangle only for top and left edges, so triangles that
// share an edge never blend it twice.
bool TopLeft(Vec2 from, Vec2 to) { return (from.y == to.y && to.x < from.x) || to.y > from.y; }
// Twice the signed area of triangle a, b, p; the sign tells which side of the line p is on. For
// (0,0), (4,0), (0,3) it is 4 * 3 - 0 = 12.
float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
}  // namespace

void SoftwareRasterizer::Draw(const DrawList& list, Image& target) {
    if (target.Empty()) return;
    int s = supersample >= 2 ? 2 : 1;
    if (s == 1) {
        _work = target;
    } else {
        // Each target pixel fills a 2x2 block, so what the target already holds takes part in
        // blending at the doubled size: pixel (5, 3) lands on columns 10-11 of rows 6-7.
        _work.width = target.width * 2;
        _work.height = target.height * 2;
        _work.pixels.resize(static_cast<std::size_t>(_work.width) * static_cast<std::size_t>(_work.height) * 4);
        auto* dst = reinterpret_cast<std::uint32_t*>(_work.pixels.data());
        const auto* src = reinterpret_cast<const std::uint32_t*>(target.pixels.data());
        for (int y = 0; y < _work.height; ++y)
            for (int x = 0; x < _work.width; ++x)
                dst[static_cast<std::size_t>(y) * static_cast<std::size_t>(_work.width) + static_cast<std::size_t>(x)] =
                    src[static_cast<std::size_t>(y / 2) * static_cast<std::size_t>(target.width) +
                        static_cast<std::size_t>(x / 2)];
    }
    int cx0 = 0, cy0 = 0, cx1 = _work.width, cy1 = _work.height;
    const DrawVertex* v = list.vertices().data();
    const DrawIndex* idx = list.indices().data();
    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Clip:
                if (cmd.clipped) {
                    // Rounds outwards, with the far bounds exclusive: at scale 2, x from 2.3 to
                    // 7.2 becomes columns 4 up to but not including 15. The clamp is what keeps
                    // FillTriangle's writes inside the buffer.
                    cx0 = std::clamp(static_cast<int>(std::floor(cmd.clip.x * s)), 0, _work.width);
                    cy0 = std::clamp(static_cast<int>(std::floor(cmd.clip.y * s)), 0, _work.height);
                    cx1 = std::clamp(static_cast<int>(std::ceil(cmd.clip.xMax() * s)), 0, _work.width);
                    cy1 = std::clamp(static_cast<int>(std::ceil(cmd.clip.yMax() * s)), 0, _work.height);
                } else {
                    cx0 = cy0 = 0;
                    cx1 = _work.width;
                    cy1 = _work.height;
                }
                break;
            case DrawCommand::Kind::Triangles:
                // Leftover indices that make no whole triangle are ignored: a count of 7 draws
                // two.
                for (std::uint32_t i = cmd.first; i + 2 < cmd.first + cmd.count; i += 3) {
                    const DrawVertex* base = v + cmd.baseVertex;
                    FillTriangle(base[idx[i]], base[idx[i + 1]], base[idx[i + 2]], static_cast<float>(s), cx0, cy0, cx1,
                                 cy1, cmd.opaque);
                }
                break;
            case DrawCommand::Kind::Text: break;
        }
    }
    if (s == 2) target = _work.Downsample2x();
    else target = _work;
}

void SoftwareRasterizer::FillTriangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc, float scale,
                                      int x0, int y0, int x1, int y1, bool opaque) {
    Vec2 a = va.position * scale, b = vb.position * scale, c = vc.position * scale;
    Color ca = va.color.ToColor(), cb = vb.color.ToColor(), cc = vc.color.ToColor();
    float area = Edge(a, b, c);
    // A triangle without area covers nothing and would make the division by area below blow up.
    if (std::fabs(area) < 1e-8f) return;
    // Both windings are drawn. Swapping two corners turns the area positive, which the inside test
    // needs, and their colours must move with them.
    if (area < 0) {
        std::swap(b, c);
        std::swap(cb, cc);
        area = -area;
    }
    int minX = std::max(x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int maxX = std::min(x1 - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int minY = std::max(y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int maxY = std::min(y1 - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    if (minX > maxX || minY > maxY) return;
    // With area > 0 in y-down screen space, the inside of each edge has a positive edge value.
    bool tl0 = TopLeft(b, c), tl1 = TopLeft(c, a), tl2 = TopLeft(a, b);
    bool flat = va.color == vb.color && vb.color == vc.color;
    // An opaque flat triangle writes its colour as it is: blending at alpha 255 gives the same bytes.
    const bool copy = opaque && flat && va.color.a == 255;
    std::uint8_t solid[4] = {va.color.r, va.color.g, va.color.b, 255};
    // Edge values step by a constant per pixel along a row.
    float dx0 = -(c.y - b.y), dx1 = -(a.y - c.y), dx2 = -(b.y - a.y);
    const float inv = 1.0f / area;
    std::uint8_t* base = _work.pixels.data();
    const std::size_t stride = static_cast<std::size_t>(_work.width) * 4;
    for (int y = minY; y <= maxY; ++y) {
        // Sampling is at pixel centres. The edge values are computed afresh for each row, so
        // rounding from the steps along x cannot build up down the triangle.
        Vec2 p{static_cast<float>(minX) + 0.5f, static_cast<float>(y) + 0.5f};
        float w0 = Edge(b, c, p), w1 = Edge(c, a, p), w2 = Edge(a, b, p);
        std::uint8_t* px = base + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(minX) * 4;
        bool entered = false;
        for (int x = minX; x <= maxX; ++x, w0 += dx0, w1 += dx1, w2 += dx2, px += 4) {
            bool inside = w0 >= 0 && w1 >= 0 && w2 >= 0 && !(w0 == 0 && !tl0) && !(w1 == 0 && !tl1) &&
                          !(w2 == 0 && !tl2);
            if (!inside) {
                if (entered) break;  // a triangle's row is one span
                continue;
            }
            entered = true;
            if (copy) {
                std::memcpy(px, solid, 4);
                continue;
            }
            float sr, sg, sb, sa;
            if (flat) {
                sr = ca.r, sg = ca.g, sb = ca.b, sa = ca.a;
            } else {
                // Each edge value belongs to the corner opposite its edge, so w0 weighs a's
                // colour. The three values add up to the area, so after scaling the weights add up
                // to 1.
                float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
                sr = ca.r * l0 + cb.r * l1 + cc.r * l2;
                sg = ca.g * l0 + cb.g * l1 + cc.g * l2;
                sb = ca.b * l0 + cb.b * l1 + cc.b * l2;
                sa = ca.a * l0 + cb.a * l1 + cc.a * l2;
            }
            if (sa <= 0) continue;
            float keep = 1.0f - sa;
            // Source-over with straight alpha; 0.5 rounds to nearest. Full red at alpha 0.5 over
            // 100 gives 127.5 + 50 + 0.5 = 178.
            px[0] = static_cast<std::uint8_t>(std::clamp(sr * 255.0f * sa + px[0] * keep + 0.5f, 0.0f, 255.0f));
            px[1] = static_cast<std::uint8_t>(std::clamp(sg * 255.0f * sa + px[1] * keep + 0.5f, 0.0f, 255.0f));
            px[2] = static_cast<std::uint8_t>(std::clamp(sb * 255.0f * sa + px[2] * keep + 0.5f, 0.0f, 255.0f));
            // Alpha is not multiplied by itself, so an opaque background stays opaque: 127.5 +
            // 127.5 + 0.5 is clamped to 255.
            px[3] = static_cast<std::uint8_t>(std::clamp(sa * 255.0f + px[3] * keep + 0.5f, 0.0f, 255.0f));
        }
    }
}

}  // namespace engine
