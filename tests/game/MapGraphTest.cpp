/*
 * Checks the level graph from its parts up to its routes: which road joins two nodes, which paths
 * lead between them and what they cost, how a road's points become a walkable curve, and how a
 * whole map is generated from number pairs. Nodes and roads come from a GraphBuilder, fresh for
 * each fixture test. Connections and roads are separate things here: connections decide which
 * paths exist, roads decide how long they are. Tests that read path lengths or travel points from
 * the graph call Initialize after adding the last node and road.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/battle/Path.h"
#include "game/battle/RoadCreator.h"
#include "game/battle/RoadCurve.h"
#include "game/flow/SkinInformation.h"
#include "game/MapGraphTestBuilder.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using graph_test::GraphBuilder;
using Korvane::InGame::MapGraph;
using Korvane::InGame::MapNode;
using Korvane::InGame::MapRoad;
using Korvane::InGame::Path;
using Korvane::InGame::RoadCreator;

class MapGraphTest : public ::testing::Test {
protected:
    // The console switch is static and would outlast the test, so TearDown turns it back on.
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    GraphBuilder g;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Unsigned change of heading at b, from 0 to 180 degrees, seen from above. The atan2 of cross and
// dot needs no normalised vectors: (0,0), (0,1), (1,1) on the ground give cross -1 and dot 0, so
// 90 degrees.
float TurnDegrees(Vec3 a, Vec3 b, Vec3 c) {
    Vec2 u{b.x - a.x, b.z - a.z}, v{c.x - b.x, c.z - b.z};
    float cross = u.x * v.y - u.y * v.x;
    return std::atan2(std::fabs(cross), Vec2::Dot(u, v)) * engine::kRad2Deg;
}

float FlatDistance(Vec3 a, Vec3 b) { return Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

TEST_F(MapGraphTest, RoadLookupTakesTheFirstRoadEitherWayRound) {
    MapNode* a = g.Node(0, 0);
    MapNode* b = g.Node(0, 8);
    g.Connect(a, b);
    MapRoad* bent = g.Road(b, a, {{3, 4}});  // authored from b to a, 5 + 5 long
    g.Road(a, b);                            // a straight duplicate, 8 long, comes second
    g.Initialize();

    EXPECT_EQ(g.graph->GetRoadBetweenNodes(a, b), bent);
    EXPECT_EQ(g.graph->GetRoadBetweenNodes(b, a), bent);
    // The first road wins even though the duplicate is shorter, so the cost is 10 and not 8.
    EXPECT_FLOAT_EQ(g.graph->GetDistanceBetweenNodes(a, b), 10.0f);
    auto paths = g.graph->GetPaths(a, b);
    // Paths follow connections, not roads, so the second road between the same nodes adds no
    // second path.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_FLOAT_EQ(paths[0].Length(), 10.0f);

    // A soldier leaving a walks the road from a's end; leaving b, as authored.
    auto fromA = bent->GetTravelPoints(a);
    auto fromB = bent->GetTravelPoints(b);
    ASSERT_EQ(fromA.size(), 3u);
    ExpectNear(fromA.front(), a->Position());
    ExpectNear(fromA[1], {3, 0, 4});
    ExpectNear(fromA.back(), b->Position());
    ExpectNear(fromB.front(), b->Position());
    ExpectNear(fromB.back(), a->Position());
}

TEST_F(MapGraphTest, PathsAreEverySimplePathInDepthFirstConnectionOrder) {
    // 0 - 1 - 3, 0 - 2 - 3, 1 - 2; 2 - 4 is connected but has no road.
    MapNode* n0 = g.Node(0, 0);
    MapNode* n1 = g.Node(-1, 1);
    MapNode* n2 = g.Node(1, 1);
    MapNode* n3 = g.Node(0, 2);
    MapNode* n4 = g.Node(2, 2);
    // The order of these calls is the order in which each node's neighbours are tried. Node 1 gets
    // 0, 2, 3, which is why 0-1-2-3 comes before 0-1-3 below; reordering the links changes the
    // expected list.
    g.Link(n0, n1);
    g.Link(n0, n2);
    g.Link(n1, n2);
    g.Link(n1, n3);
    g.Link(n2, n3);
    g.Connect(n2, n4);
    g.Initialize();

    auto paths = g.graph->GetPaths(n0, n3);
    std::vector<std::vector<int>> order;
    for (const auto& p : paths) order.push_back(g.Numbers(p.Nodes()));
    EXPECT_EQ(order, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {0, 1, 3}, {0, 2, 1, 3}, {0, 2, 3}}));
    const float s = std::sqrt(2.0f);
    // Nodes 0-1, 0-2, 1-3 and 2-3 lie a diagonal of sqrt(2) apart, and 1-2 lie 2 apart, so the
    // detour through both middle nodes costs 2 more.
    EXPECT_FLOAT_EQ(paths[1].Length(), s + s);
    EXPECT_FLOAT_EQ(paths[0].Length(), s + 2.0f + s);

    EXPECT_TRUE(g.graph->GetPaths(n0, n0).empty());
    auto toRoadless = g.graph->GetPaths(n0, n4);
    // The connection alone is enough for a path to be listed, but the absent road makes its length
    // infinite. The assertion keeps the loop below from passing on an empty list.
    ASSERT_FALSE(toRoadless.empty());
    for (const auto& p : toRoadless) EXPECT_TRUE(std::isinf(p.Length()));
}

TEST_F(MapGraphTest, MissingNodeGivesNoPathsAndAnError) {
    MapNode* a = g.Node(0, 0);
    engine::LogCapture log;
    EXPECT_TRUE(g.graph->GetPaths(a, nullptr).empty());
    EXPECT_TRUE(g.graph->GetPaths(nullptr, a).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MapGraph.GetPaths: the end node is missing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MapGraph.GetPaths: the start node is missing"));
}

TEST_F(MapGraphTest, InitializeDropsRoadsThatAreGoneAndDressesTheRest) {
    MapNode* a = g.Node(0, 0);
    MapNode* b = g.Node(3, 4);
    MapRoad* gone = g.Link(a, b);
    // Only the first call connects the nodes; this one adds a second road between them, so one is
    // left when the first is destroyed.
    MapRoad* kept = g.Road(a, b);
    auto* band = g.scene.CreateObject("Band", &kept->transform())->AddComponent<engine::MeshRenderer>();
    // Destroyed behind the graph's back: its road list still has the entry until Initialize clears
    // it out.
    g.scene.DestroyImmediate(&gone->gameObject());

    Korvane::InGame::SkinInformation skin;
    skin.LevelMaterial = engine::MakeMaterial("Meadow", {0.4f, 0.7f, 0.3f});
    g.graph->Initialize(&skin);

    ASSERT_EQ(g.graph->Roads().size(), 1u);
    EXPECT_EQ(g.graph->Roads()[0].get(), kept);
    EXPECT_FLOAT_EQ(kept->Length(), 5.0f);
    // All three material slots of the renderer under the road take the skin's level material, not
    // just the first.
    EXPECT_EQ(band->sharedMaterials, (std::vector<engine::MaterialPtr>(3, skin.LevelMaterial)));
    EXPECT_EQ(kept->RoadMaterial(), skin.LevelMaterial);
    g.graph->Initialize(nullptr);  // no skin: the look stays as it was
    EXPECT_EQ(band->sharedMaterials.size(), 3u);
}

// One road to sample, starting at the level's origin. The via points and the end are x-z
// coordinates in the level's space, and minVertexDistance is the least spacing allowed between
// walked points.
struct CurveCase {
    const char* name;
    std::vector<Vec2> via;
    Vec2 end;
    float minVertexDistance;
};

TEST_F(MapGraphTest, AutoGeneratedRoadWalksASmoothSpacedCurve) {
    const CurveCase cases[] = {
        {"gentle arc", {{1.0f, 4.0f}}, {0.0f, 8.0f}, 0.01f},
        {"s bend", {{-1.5f, 2.0f}, {1.5f, 5.0f}}, {0.0f, 7.0f}, RoadCreator::DefaultMinVertexDistance},
        {"hairpin", {{3.0f, 1.0f}, {3.0f, 2.0f}}, {0.0f, 3.0f}, RoadCreator::DefaultMinVertexDistance},
        {"shorter than the spacing", {}, {0.05f, 0.1f}, RoadCreator::DefaultMinVertexDistance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphBuilder b;
        b.level->transform().SetPosition({10, 0, -3});  // the curve must follow the level
        MapNode* start = b.Node(0, 0);
        MapNode* end = b.Node(c.end.x, c.end.y);
        MapRoad* road = b.Link(start, end, c.via);
        road->SetPaths(1.0f, c.minVertexDistance);
        b.Initialize();
        ASSERT_TRUE(road->GeneratedFromEditor());

        auto points = road->GetTravelPoints(start);
        ASSERT_GE(points.size(), 2u);
        ExpectNear(points.front(), start->Position());
        ExpectNear(points.back(), end->Position());
        bool gentle = std::string(c.name) == "gentle arc";
        if (std::string(c.name) == "shorter than the spacing") EXPECT_EQ(points.size(), 2u);
        else EXPECT_GT(points.size(), 10u);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // Two points mean that only the ends are left, and these may lie closer than the
            // spacing: in the last case they are about 0.11 apart. The factor 0.999 leaves room
            // for float rounding.
            if (points.size() > 2) {
                EXPECT_GE(FlatDistance(points[i], points[i + 1]), c.minVertexDistance * 0.999f) << i;
            }
            if (i == 0) continue;
            float turn = TurnDegrees(points[i - 1], points[i], points[i + 1]);
            // A sharper turn is only allowed where the curve bends too tightly for the spacing.
            bool tight = FlatDistance(points[i], points[i + 1]) < 2.5f * c.minVertexDistance;
            // The gentle arc must keep to the angle limit at every inner point. The other curves
            // must keep to it only where the next step is at least 2.5 spacings long, since a
            // shorter step shows that the spacing has stopped further splitting.
            if (gentle || !tight) {
                EXPECT_LE(turn, RoadCreator::MaxAngleError + 1e-3f) << i;
            }
        }
        // The authored points lie on the walk (the curve interpolates them).
        for (auto p : c.via) {
            // Travel points are in world space while the via points are relative to the level, so
            // (1, 4) has to be looked for at (11, 0, 1).
            Vec3 world = b.level->transform().TransformPoint({p.x, 0, p.y});
            float nearest = 1e9f;
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                Vec3 d = points[i + 1] - points[i];
                // Projects the point onto the segment and clamps to its ends, giving the closest
                // spot on it. The lower bound on the divisor avoids dividing by zero if two points
                // coincide.
                float t = std::clamp(Vec3::Dot(world - points[i], d) / std::max(d.SqrLength(), 1e-12f), 0.0f, 1.0f);
                nearest = std::min(nearest, FlatDistance(points[i] + d * t, world));
            }
            // The walk is made of straight pieces, so it may cut slightly past an authored point
            // between two samples.
            EXPECT_LT(nearest, 0.02f);
        }
        auto back = road->GetTravelPoints(end);
        ASSERT_EQ(back.size(), points.size());
        ExpectNear(back.front(), points.back());
        ExpectNear(back.back(), points.front());
        EXPECT_FLOAT_EQ(road->Length(), road->CalculateLength());  // the cost stays the polyline's
    }
}

TEST_F(MapGraphTest, LineupSpreadsPointsEvenlyBetweenTheEnds) {
    MapNode* a = g.Node(1, 1);
    MapNode* b = g.Node(1, 7);
    MapRoad* road = g.Link(a, b, {{5, 5}});
    // The road had three points with a bend at (5, 5). The new ones ignore it and divide the
    // straight line between the nodes: 6 units over 3 gaps puts them at z = 1, 3, 5 and 7.
    road->CreatePointsAndLineup(4);
    ASSERT_EQ(road->RoadPoints().size(), 4u);
    ASSERT_EQ(road->transform().childCount(), 4);  // the old points are gone at once
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(road->RoadPoints()[static_cast<std::size_t>(i)]->name(), "Point" + std::to_string(i + 1));
        ExpectNear(road->RoadPoints()[static_cast<std::size_t>(i)]->transform().position(),
                   {1, 0, 1.0f + 2.0f * static_cast<float>(i)});
    }
    // A single point has no gap to divide the line by; it is placed on the first node.
    road->CreatePointsAndLineup(1);
    ASSERT_EQ(road->RoadPoints().size(), 1u);
    ExpectNear(road->RoadPoints()[0]->transform().position(), a->Position());
}

TEST_F(MapGraphTest, GenerateMapBuildsNodesConnectionsAndRoads) {
    int buildingCalls = 0;
    MapGraph::GenerationHooks hooks;
    hooks.GenerateEnvironments = [&](MapGraph& graph) {
        ++buildingCalls;
        // The hook must run after the nodes are made, since buildings are placed on them.
        EXPECT_EQ(graph.Nodes().size(), 3u);
    };
    engine::LogCapture log;
    g.level->transform().SetPosition({2, 0, 2});
    // Pairs count nodes from 1. The third repeats the first the other way round, and the last
    // names a fourth node where only three exist, so it is logged and gets no road.
    g.graph->GenerateMap(3, {{1, 2}, {2, 3}, {2, 1}, {1, 4}}, hooks);

    EXPECT_EQ(g.level->transform().position(), Vec3::Zero());
    ASSERT_EQ(g.graph->Nodes().size(), 3u);
    EXPECT_EQ(g.graph->Nodes()[2]->gameObject().name(), "Node 3");
    MapNode* n1 = g.graph->Nodes()[0];
    MapNode* n2 = g.graph->Nodes()[1];
    EXPECT_EQ(n2->Connections(), (std::vector<MapNode*>{n1, g.graph->Nodes()[2]}));
    EXPECT_EQ(n1->Connections(), (std::vector<MapNode*>{n2}));  // the repeated pair adds no second link
    std::vector<std::string> roads;
    for (const auto& r : g.graph->Roads()) roads.push_back(r->gameObject().name());
    // The reversed pair still gets a road object of its own, though it adds no connection; hence
    // three roads but two connected pairs.
    EXPECT_EQ(roads, (std::vector<std::string>{"Road1-2", "Road2-3", "Road2-1"}));
    EXPECT_EQ(g.graph->Roads()[0]->Node1(), n1);
    EXPECT_TRUE(log.ContainsText("connection 1-4"));
    EXPECT_EQ(buildingCalls, 1);
    EXPECT_EQ(g.graph->ConnectedPairs().size(), 2u);

    hooks.HasLevelRuntime = [](const engine::GameObject&) { return true; };
    g.graph->GenerateMap(2, {{1, 2}}, hooks);
    // A level that already has its runtime is left as it is: two nodes were asked for, and the
    // three from before remain.
    EXPECT_EQ(g.graph->Nodes().size(), 3u);
}

TEST_F(MapGraphTest, BakeCountsEveryEdgeBetweenPathNodesOnce) {
    MapNode* a = g.Node(0, 0);
    MapNode* b = g.Node(3, 0);
    MapNode* c = g.Node(3, 4);
    g.Connect(a, b);
    g.Connect(b, c);
    g.Connect(a, c);  // a shortcut edge between two path nodes counts too
    // The length given here is only a start value that Bake replaces. With no roads in this graph,
    // edges are measured between node positions: walking a-b-c alone would give 7, and the a-c
    // edge brings it to 12.
    Path path({a, b, c}, 0.0f);
    path.Bake();
    EXPECT_FLOAT_EQ(path.Length(), 3.0f + 4.0f + 5.0f);
    // A length passed to Bake is taken as it is, in place of the sum.
    path.Bake(2.5f);
    EXPECT_FLOAT_EQ(path.Length(), 2.5f);
}

}  // namespace
