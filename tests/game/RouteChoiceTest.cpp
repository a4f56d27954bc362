#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/battle/RouteChoice.h"
#include "game/MapGraphTestBuilder.h"

namespace {

using graph_test::GraphBuilder;
using Korvane::InGame::MapNode;
using Korvane::InGame::Path;
using Korvane::InGame::RouteChoice;

constexpr int Human = 1;

// Both searches must give the same answer; returns the node numbers of it (empty: none).
std::vector<int> Route(const GraphBuilder& g, int from, int to, int player = Human) {
    const MapNode* a = g.nodes[static_cast<std::size_t>(from)];
    const MapNode* b = g.nodes[static_cast<std::size_t>(to)];
    auto fast = RouteChoice::FindRoute(*g.graph, a, b, player, g.Owners());
    auto reference = RouteChoice::FindRouteReference(*g.graph, a, b, player, g.Owners());
    EXPECT_EQ(fast.has_value(), reference.has_value());
    if (!fast || !reference) return {};
    EXPECT_EQ(fast->Nodes(), reference->Nodes());
    EXPECT_EQ(fast->Length(), reference->Length());
    return g.Numbers(fast->Nodes());
}

class RouteChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
};

// Start 0; two ways to 3 of the same length, through 1 and through 2.
struct Diamond : GraphBuilder {
    Diamond(bool throughTwoFirst = false) {
        Node(0, 0);
        Node(-1, 1);
        Node(1, 1);
        Node(0, 2);
        if (throughTwoFirst) Link(nodes[0], nodes[2]);
        Link(nodes[0], nodes[1]);
        if (!throughTwoFirst) Link(nodes[0], nodes[2]);
        Link(nodes[1], nodes[3]);
        Link(nodes[2], nodes[3]);
        Initialize();
    }
};

TEST_F(RouteChoiceTest, EqualLengthsGoToTheFirstInConnectionOrder) {
    Diamond byOne;
    EXPECT_EQ(Route(byOne, 0, 3), (std::vector<int>{0, 1, 3}));
    Diamond byTwo(true);
    EXPECT_EQ(Route(byTwo, 0, 3), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Route(byOne, 3, 3), std::vector<int>{});  // start equals end: no route
}

TEST_F(RouteChoiceTest, BuildingsOfOthersCloseTheWayButNotTheDestination) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> owners;  // node, owner
        std::vector<int> route;
    };
    const Case cases[] = {
        {"no buildings", {}, {0, 1, 3}},
        {"own building on the way", {{0, Human}, {1, Human}}, {0, 1, 3}},
        {"neutral building on the way", {{1, 0}}, {0, 2, 3}},
        {"opponent on the way", {{1, 2}}, {0, 2, 3}},
        {"destination held by the opponent", {{3, 2}}, {0, 1, 3}},
        {"every way held, neutral and opponent", {{1, 0}, {2, 3}}, {}},
        {"the start itself held by someone else", {{0, 2}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Diamond g;
        for (auto [node, owner] : c.owners) g.owners[g.nodes[static_cast<std::size_t>(node)]] = owner;
        EXPECT_EQ(Route(g, 0, 3), c.route);
    }
}

TEST_F(RouteChoiceTest, EarlierOfTwoRoadsDecidesTheLength) {
    GraphBuilder g;
    g.Node(0, 0);
    g.Node(0, 2);
    g.Node(2, 1);
    g.Connect(g.nodes[0], g.nodes[1]);
    g.Road(g.nodes[1], g.nodes[0], {{-4, 1}});  // first and long, authored backwards
    g.Road(g.nodes[0], g.nodes[1]);             // short, but second
    g.Link(g.nodes[0], g.nodes[2]);
    g.Link(g.nodes[2], g.nodes[1]);
    g.Initialize();
    EXPECT_EQ(Route(g, 0, 1), (std::vector<int>{0, 2, 1}));
}

TEST_F(RouteChoiceTest, ConnectionWithoutRoadIsNeverTaken) {
    GraphBuilder g;
    g.Node(0, 0);
    g.Node(0, 1);
    g.Node(5, 5);
    g.Connect(g.nodes[0], g.nodes[1]);  // the only way, but no road
    g.Link(g.nodes[0], g.nodes[2]);
    g.Initialize();
    EXPECT_EQ(Route(g, 0, 1), std::vector<int>{});
    g.Link(g.nodes[2], g.nodes[1]);  // a long way round with roads
    g.Initialize();
    EXPECT_EQ(Route(g, 0, 1), (std::vector<int>{0, 2, 1}));
}

TEST_F(RouteChoiceTest, MissingNodeGivesNoRouteAndAnError) {
    Diamond g;
    engine::LogCapture log;
    EXPECT_FALSE(RouteChoice::FindRoute(*g.graph, g.nodes[0], nullptr, Human, g.Owners()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RouteChoice: the end node is missing"));
}

// Random levels: connected graphs with extra edges, one-way links, links without roads,
// duplicate and backwards roads, zero-length roads, bends, and owners of every kind. Half of
// them are lattices of unit roads, where equally long rivals (and so the tie rule) abound.
std::unique_ptr<GraphBuilder> RandomLevel(engine::Random& rng) {
    auto g = std::make_unique<GraphBuilder>();
    const int n = rng.Range(5, 15);
    const bool lattice = rng.Range(0, 2) == 0;
    const int width = rng.Range(3, 5);
    auto spot = [&] { return static_cast<float>(rng.Range(-2, 3)); };
    for (int i = 0; i < n; ++i) {
        if (lattice) {
            g->Node(static_cast<float>(i % width), static_cast<float>(i / width));
        } else if (i > 0 && rng.Range(0, 12) == 0) {
            g->Node(g->nodes.back()->Position().x, g->nodes.back()->Position().z);  // a zero-length road to come
        } else {
            g->Node(spot(), spot());
        }
    }
    auto road = [&](MapNode* a, MapNode* b) {
        int kind = rng.Range(0, 10);
        if (kind == 0) return;  // no road
        bool backwards = rng.Range(0, 2) == 0;
        std::vector<engine::Vec2> via;
        if (kind == 1) via.push_back({spot(), spot()});
        g->Road(backwards ? b : a, backwards ? a : b, via);
        if (kind == 2) g->Road(a, b, {{0.0f, 0.0f}});  // a duplicate, found second
    };
    auto link = [&](int a, int b) {
        MapNode* na = g->nodes[static_cast<std::size_t>(a)];
        MapNode* nb = g->nodes[static_cast<std::size_t>(b)];
        int way = rng.Range(0, 8);
        if (way != 1) na->AddConnection(nb);
        if (way != 2) nb->AddConnection(na);
        road(na, nb);
    };
    // An earlier node to join node i to: any in a free graph, the left or upper one in a lattice.
    auto earlier = [&](int i) {
        if (!lattice) return rng.Range(0, i);
        bool left = i % width > 0, up = i >= width;
        return (left && (!up || rng.Range(0, 2) == 0)) ? i - 1 : i - width;
    };
    for (int i = 1; i < n; ++i) {
        int tree = earlier(i);
        link(tree, i);
        // Most other lattice neighbours are joined too, which makes the cycles.
        if (lattice && i % width > 0 && tree != i - 1 && rng.Range(0, 4) > 0) link(i - 1, i);
        if (lattice && i >= width && tree != i - width && rng.Range(0, 4) > 0) link(i - width, i);
    }
    const int extra = lattice ? 0 : rng.Range(0, n);
    for (int e = 0; e < extra; ++e) {
        int a = rng.Range(0, n), b = rng.Range(0, n);
        if (a != b) link(a, b);
    }
    for (auto* node : g->nodes) {
        int kind = rng.Range(0, 8);
        if (kind == 0) g->owners[node] = 0;                     // neutral
        else if (kind == 1) g->owners[node] = rng.Range(2, 4);  // an opponent
        else if (kind <= 4) g->owners[node] = Human;
        // else: no building
    }
    g->Initialize();
    return g;
}

TEST_F(RouteChoiceTest, PrunedSearchMatchesTheFullEnumerationOnRandomLevels) {
    engine::Random rng(20240611);
    int routes = 0, ties = 0, compared = 0;
    for (int level = 0; level < 2000; ++level) {
        std::unique_ptr<GraphBuilder> g = RandomLevel(rng);
        const int n = static_cast<int>(g->nodes.size());
        for (int q = 0; q < 6; ++q) {
            const MapNode* from = g->nodes[static_cast<std::size_t>(rng.Range(0, n))];
            const MapNode* to = g->nodes[static_cast<std::size_t>(rng.Range(0, n))];
            int player = rng.Range(0, 4) == 0 ? rng.Range(2, 4) : Human;
            auto fast = RouteChoice::FindRoute(*g->graph, from, to, player, g->Owners());
            auto reference = RouteChoice::FindRouteReference(*g->graph, from, to, player, g->Owners());
            ++compared;
            ASSERT_EQ(fast.has_value(), reference.has_value()) << "level " << level << " query " << q;
            if (!fast) continue;
            ++routes;
            ASSERT_EQ(fast->Nodes(), reference->Nodes()) << "level " << level << " query " << q;
            float a = fast->Length(), b = reference->Length();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof(float)), 0) << "level " << level << " query " << q;
            // How often the answer had to beat an equally long rival.
            int equal = 0;
            for (const auto& p : g->graph->GetPaths(const_cast<MapNode*>(from), to))
                if (p.Length() == reference->Length() && RouteChoice::IsOpen(p, player, g->Owners())) ++equal;
            if (equal > 1) ++ties;
        }
    }
    EXPECT_EQ(compared, 12000);
    // The generator must actually exercise routes and ties, not just empty answers.
    EXPECT_GT(routes, 3000);
    EXPECT_GT(ties, 150);
    std::printf("%d routes, %d with equally long rivals\n", routes, ties);
}

}  // namespace
