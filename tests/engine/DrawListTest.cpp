#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/MaterialSlots.h"
#include "engine/render/SoftwareRasterizer.h"

using namespace engine;

namespace {

// Where the k-th added triangle's corners go: each corner tells which triangle it belongs to.
Vec2 CornerOf(int triangle, int corner) { return {static_cast<float>(triangle), static_cast<float>(corner)}; }

// Two-byte indices count from their command's first vertex: a frame of more vertices than
// they reach is split into commands, and every corner still names the vertex it was given,
// whether the triangles come one by one or in bulk, opaque or blended.
TEST(DrawList, CornersPastTwoByteIndicesStillNameTheirVertices) {
    DrawList list;
    constexpr int kTriangles = 60000;  // 180,000 vertices in three runs of one opacity
    auto opaque = [](int t) { return t % 50000 < 25000; };
    for (int t = 0; t < kTriangles; ++t) {
        list.SetOpaque(opaque(t));
        if (t % 2 == 0) {
            list.AddTriangle(CornerOf(t, 0), CornerOf(t, 1), CornerOf(t, 2), {1, 2, 3, 255});
        } else {
            const int first = list.NextVertex();
            DrawVertex* v = list.AppendVertices(3);
            for (int c = 0; c < 3; ++c) v[c] = {CornerOf(t, c), {1, 2, 3, 255}};
            const DrawList::IndexRoom room = list.AppendIndices(3, first);
            for (int c = 0; c < 3; ++c) room.at[c] = static_cast<DrawIndex>(first + c - room.base);
        }
    }
    ASSERT_EQ(list.TriangleCount(), static_cast<std::size_t>(kTriangles));
    int t = 0;
    for (const DrawCommand& cmd : list.commands()) {
        ASSERT_EQ(cmd.kind, DrawCommand::Kind::Triangles);
        EXPECT_LE(cmd.vertexCount, 65536u);
        EXPECT_LE(cmd.baseVertex + cmd.vertexCount, list.vertices().size());
        EXPECT_EQ(cmd.opaque, opaque(t)) << "triangle " << t;
        for (std::size_t i = 0; i < cmd.count; ++i) {
            EXPECT_LT(list.indices()[cmd.first + i], cmd.vertexCount);
            const Vec2 want = CornerOf(t + static_cast<int>(i / 3), static_cast<int>(i % 3));
            ASSERT_EQ(list.Corner(cmd, i).position, want) << "index " << cmd.first + i;
        }
        t += static_cast<int>(cmd.count / 3);
    }
    EXPECT_EQ(t, kTriangles);
    EXPECT_EQ(list.commands().size(), 5u) << "two runs of 75,000 vertices take two commands each";
}

// Indices no vertex answers to, or a triangle wider than one command reaches, are left out
// instead of drawing something else.
TEST(DrawList, TrianglesNamingNoVertexOrReachingTooFarAreLeftOut) {
    DrawList list;
    for (int i = 0; i < 70000; ++i) list.AddVertex({static_cast<float>(i), 0}, {});
    list.AddTriangleIndices(-1, 0, 1);
    list.AddTriangleIndices(0, 1, 70000);
    list.AddTriangleIndices(0, 1, 69999);
    EXPECT_EQ(list.TriangleCount(), 0u);
    list.AddTriangleIndices(69997, 69998, 69999);
    ASSERT_EQ(list.TriangleCount(), 1u);
    EXPECT_EQ(list.Corner(list.commands().back(), 2).position, (Vec2{69999, 0}));
}

// The rasterizer finds each command's vertices from its first one: a shape drawn after more
// vertices than two bytes count lands where it was put.
TEST(SoftwareRasterizerTest, DrawsShapesPastTheFirst65536Vertices) {
    DrawList list;
    for (int i = 0; i < 30000; ++i) list.AddTriangle({-5, -5}, {-4, -5}, {-5, -4}, {255, 0, 0, 255});  // off the image
    list.AddRect({4, 4, 8, 8}, {0, 200, 0, 255});
    ASSERT_GT(list.commands().back().baseVertex, 0u);
    Image image(16, 16, {0, 0, 0, 255});
    SoftwareRasterizer().Draw(list, image);
    EXPECT_EQ(image.At(8, 8), Color8(0, 200, 0, 255));
    EXPECT_EQ(image.At(1, 1), Color8(0, 0, 0, 255));
}

// The first material kept beside the list follows every way the list changes.
TEST(MaterialSlots, FirstFollowsTheList) {
    const MaterialPtr a = MakeMaterial("a", {1, 0, 0, 1}), b = MakeMaterial("b", {0, 1, 0, 1});
    MaterialSlots slots;
    EXPECT_EQ(slots.first(), nullptr);
    slots = std::vector<MaterialPtr>{a, b};
    EXPECT_EQ(slots.first(), a.get());
    slots.assign(3, b);
    EXPECT_EQ(slots.first(), b.get());
    EXPECT_EQ(slots, (std::vector<MaterialPtr>(3, b)));
    MaterialSlots copy = slots;
    slots.clear();
    EXPECT_EQ(slots.first(), nullptr);
    EXPECT_EQ(copy.first(), b.get());
    MaterialSlots moved = std::move(copy);
    EXPECT_EQ(moved.first(), b.get());
    EXPECT_EQ(copy.first(), copy.empty() ? nullptr : copy.front().get());  // NOLINT(bugprone-use-after-move)
    copy = moved;
    EXPECT_EQ(copy.first(), b.get());
    moved = MaterialSlots(std::vector<MaterialPtr>{a});
    EXPECT_EQ(moved.first(), a.get());
}

}  // namespace
