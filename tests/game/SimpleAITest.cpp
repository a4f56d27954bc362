// The computer opponent in real matches: who plays, when a building first moves, which
// target it picks, when it reinforces, and the cool-down that lets one opponent move at a time.
#include <map>

#include "MatchTestScene.h"
#include "game/opponents/SimpleAI.h"
#include "game/opponents/SimpleAiSettings.h"

namespace match_test {
namespace {

using Korvane::Data::SimpleAiSettings;
using Korvane::InGame::SimpleAI;

// A level drawn freely: nodes at positions with their links, buildings on nodes. A node
// without links stands apart (a human building that keeps the match going but that no one
// can reach).
struct Node {
    double x, z;
    std::vector<int> links;
};
struct Env {
    int node, owner, capacity;
    const char* type = "Castle";
    bool locked = false;  // notAllowToSendUnits
};

nlohmann::json Level(const std::vector<Node>& nodes, const std::vector<Env>& envs) {
    nlohmann::json n = nlohmann::json::array(), roads = nlohmann::json::array(), e = nlohmann::json::array();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        n.push_back({{"position", {nodes[i].x, nodes[i].z}}, {"connections", nodes[i].links}});
        for (int j : nodes[i].links)
            if (static_cast<int>(i) < j) roads.push_back({{"node1", i}, {"node2", j}});
    }
    for (const Env& env : envs)
        e.push_back({{"type", env.type},
                     {"node", env.node},
                     {"playerIdOnStart", env.owner},
                     {"capacityOnStart", env.capacity},
                     {"notAllowToSendUnits", env.locked}});
    return {{"format", 1}, {"levelNumber", 1}, {"mapName", "AI Test"},
            {"nodes", n},  {"roads", roads},   {"environments", e}};
}

struct Move {
    double time;
    int owner;
    int to;
};

class SimpleAITest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        game->UpdateAI = true;
        settings->PlayerUnitsSpeed = settings->EnemiesUnitsSpeed = 4.0f;
        UseAi(R"({"DelayBeforeFirstUnitsCapturing": 0.5, "MinMaxTimeForWaitingUntilCapturing": [0.5, 1.0]})");
        moves.clear();
        engine::EventHub::Instance().Subscribe(Korvane::InGame::InGameEvents::FollowersStarted, [this](int owner) {
            // The deciding building of each owner is known to the test; its newest batch is the move.
            auto it = sender.find(owner);
            if (it == sender.end()) return;
            const auto& batches = map->UnitsInfo()[static_cast<std::size_t>(it->second)].UnitsToNodes;
            moves.push_back(
                {scene->time().time, owner, batches.back().EnvironmentNode->EnvironmentBase->EnvironmentId()});
        });
    }
    void UseAi(const std::string& text) {
        const auto json = nlohmann::json::parse(text);
        gameplay->SetDefaultAiSettings(std::make_shared<const SimpleAiSettings>(
            SimpleAiSettings::FromJson(engine::JsonView(json, "test-ai.json"))));
    }
    SimpleAI& Ai(std::size_t index) { return dynamic_cast<SimpleAI&>(*gameplay->Ais().at(index)); }
    std::vector<int> AiIds() const {
        std::vector<int> ids;
        for (const auto& ai : gameplay->Ais()) ids.push_back(ai->PlayerId());
        return ids;
    }
    std::vector<int> Targets() const {
        std::vector<int> out;
        for (const Move& m : moves) out.push_back(m.to);
        return out;
    }
    // Plays until `count` moves were made (or the time runs out).
    void RunUntilMoves(std::size_t count, double limit = 60.0) {
        while (moves.size() < count && scene->time().time < limit) Tick();
    }

    std::map<int, int> sender;  // owner -> the building whose moves are recorded
    std::vector<Move> moves;
};

TEST_F(SimpleAITest, OneOpponentPerOpponentStartOwnerInOrderOfFirstAppearance) {
    Start(LineLevel({{0, 10}, {1, 10}, {0, 10}}));
    EXPECT_TRUE(gameplay->Ais().empty());
    gameplay->FinishMap();
    Start(LineLevel({{1, 10}, {3, 10}, {0, 10}, {2, 10}, {3, 10}}));
    EXPECT_EQ(AiIds(), (std::vector<int>{3, 2}));
}

TEST_F(SimpleAITest, AnOpponentThatOwnsNothingLeavesTheMatchForGood) {
    Start(LineLevel({{1, 10}, {2, 10}, {3, 10}}));
    Tick();
    ASSERT_EQ(AiIds(), (std::vector<int>{2, 3}));
    B(2)->OnFollowerArrived(1, 50);
    Tick();
    EXPECT_EQ(AiIds(), std::vector<int>{2});
    B(2)->OnFollowerArrived(3, 200);  // its soldiers take a building back: it stays out
    ASSERT_EQ(B(2)->PlayerId(), 3);
    Tick(10);
    EXPECT_EQ(AiIds(), std::vector<int>{2});
}

TEST_F(SimpleAITest, OpponentLevelsFollowTheHumansLessAKindBoughtJustBefore) {
    struct Case {
        int humanTurret;
        int turretDiff;
        bool turretBought;
        int expected;
    } cases[] = {
        {3, 1, false, 4},
        {4, 0, true, 3},    // bought 3 -> 4 in the menu: the opponents still see 3
        {1, -3, false, 1},  // never below 1
        {9, 5, false, 10},  // never above the table (10 rows)
    };
    auto& profile = Korvane::Data::PlayerData::Instance();
    profile.BarracksTowerLevel = 5;
    for (const Case& c : cases) {
        profile.TurretTowerLevel = c.humanTurret;
        UseAi(R"({"TurretLevelsDiff": )" + std::to_string(c.turretDiff) + R"(, "BarracksLevelsDiff": -1})");
        const auto file =
            Korvane::InGame::LevelFile::FromJson(engine::JsonView(LineLevel({{1, 10}, {2, 10}}), "t.json"));
        map = Korvane::InGame::LevelBuilder::Build(*scene, file);
        std::vector<Korvane::InGame::EnvironmentType> bought;
        if (c.turretBought) bought.push_back(Korvane::InGame::EnvironmentType::Turret);
        gameplay->StartMap(map, bought, 1, false, false);
        EXPECT_EQ(Ai(0).CurrentTurretLevel(), c.expected) << c.humanTurret << " + " << c.turretDiff;
        EXPECT_EQ(Ai(0).CurrentCastleLevel(), 4) << "other kinds keep their own offset";
        gameplay->FinishMap();
    }
}

// The wait before a building's first decision, read right after the first frame.
struct FirstWaitCase {
    const char* name;
    const char* first;
    const char* second;
    float delay;
    float lo1, hi1, lo2, hi2;
};

class SimpleAIFirstWaitTest : public SimpleAITest, public ::testing::WithParamInterface<FirstWaitCase> {};

TEST_P(SimpleAIFirstWaitTest, FirstBuildingOfAnOpponentWaitsTheFirstMoveDelay) {
    const FirstWaitCase& c = GetParam();
    UseAi(R"({"DelayBeforeFirstUnitsCapturing": )" + std::to_string(c.delay) +
          R"(, "MinMaxTimeForWaitingUntilCapturing": [3, 6]})");
    // Two opponents: each has its own "first" building.
    Start(LineLevel({{1, 10}, {2, 10, c.first}, {2, 10, c.second}, {3, 10}}));
    Tick();
    const auto& timers = Ai(0).Timers();
    ASSERT_EQ(timers.size(), 2u);
    const float first = timers.at(1).Timer + dt, second = timers.at(2).Timer + dt;
    EXPECT_GE(first, c.lo1 - 1e-4f);
    EXPECT_LE(first, c.hi1 + 1e-4f);
    EXPECT_GE(second, c.lo2 - 1e-4f);
    EXPECT_LE(second, c.hi2 + 1e-4f);
    const float other = Ai(1).Timers().at(3).Timer + dt;
    EXPECT_LE(other, c.delay > 0 ? c.delay + 1e-4f : 2.0f + 1e-4f) << "player 3 has a first move of its own";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleAIFirstWaitTest,
    ::testing::Values(FirstWaitCase{"SetDelay", "Castle", "Castle", 5.0f, 5.0f, 5.0f, 3.0f, 6.0f},
                      FirstWaitCase{"SetDelayBossCastle", "CastleBoss", "Castle", 5.0f, 7.5f, 7.5f, 3.0f, 6.0f},
                      FirstWaitCase{"NoDelayAThirdOfTheRange", "Castle", "Castle", -1.0f, 1.0f, 2.0f, 3.0f, 6.0f},
                      FirstWaitCase{"BossCastleLaterOn", "Castle", "CastleBoss", -1.0f, 1.0f, 2.0f, 4.5f, 9.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleAITest, TheHumanIsSparedForTwoMovesWhileOtherTargetsExist) {
    // Neutral (0) far, opponent (1) in the middle, the human (2) near.
    Start(Level({{0, -8, {1}}, {0, 0, {0, 2}}, {0, 3, {1}}}, {{0, 0, 500}, {1, 2, 40}, {2, 1, 500}}));
    sender = {{2, 1}};
    RunUntilMoves(6);
    EXPECT_EQ(Targets(), (std::vector<int>{0, 0, 2, 0, 0, 2}));
}

TEST_F(SimpleAITest, AnOpponentThatCanOnlyReachTheHumanAttacksItEveryTime) {
    Start(Level({{0, 0, {1}}, {0, 6, {0}}}, {{0, 2, 40}, {1, 1, 500}}));
    sender = {{2, 0}};
    RunUntilMoves(4);
    EXPECT_EQ(Targets(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(SimpleAITest, TheNearestTargetNowAndThenTheSecondNearestNeverTwiceInARow) {
    // Neutral near (0), opponent (1), neutral far (2); the human stands apart (3).
    Start(Level({{0, -3, {1}}, {0, 0, {0, 2}}, {0, 8, {1}}, {10, 10, {}}},
                {{0, 0, 500}, {1, 2, 40}, {2, 0, 500}, {3, 1, 10}}));
    sender = {{2, 1}};
    RunUntilMoves(16, 120.0);
    const std::vector<int> targets = Targets();
    ASSERT_EQ(targets.size(), 16u);
    EXPECT_EQ(targets[0], 0);
    int far = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] != 2) continue;
        ++far;
        EXPECT_TRUE(i == 0 || targets[i - 1] == 0) << "move " << i << " follows another far move";
    }
    EXPECT_GE(far, 2);
    EXPECT_LE(far, 8);
}

TEST_F(SimpleAITest, ReinforcesTheWeakestOwnBuildingOnlyWhenAtLeastAsStrongAsIt) {
    // The deciding building (0) in the middle; a neutral target and two own buildings around
    // it that never decide themselves; the human stands apart.
    Start(Level({{0, 0, {1, 2, 3}}, {-4, 0, {0}}, {4, 0, {0}}, {0, 4, {0}}, {10, 10, {}}},
                {{0, 2, 5}, {1, 0, 500}, {2, 2, 12, "Castle", true}, {3, 2, 8, "Castle", true}, {4, 1, 10}}));
    sender = {{2, 0}};
    auto hold = [&](int capacity) {
        B(0)->ChangeCapacity(capacity, false);
        B(2)->ChangeCapacity(12, false);
        B(3)->ChangeCapacity(8, false);
    };
    // Five decisions: the reinforcement is being considered by then, but 5 is below 8.
    while (moves.size() < 5 && scene->time().time < 60) {
        hold(5);
        Tick();
    }
    EXPECT_EQ(Targets(), (std::vector<int>{1, 1, 1, 1, 1}));
    while (moves.size() < 7 && scene->time().time < 60) {
        hold(9);
        Tick();
    }
    ASSERT_EQ(moves.size(), 7u);
    EXPECT_EQ(moves[5].to, 3) << "holding 9, it helps the one with 8";
    EXPECT_EQ(moves[6].to, 1) << "after helping, it attacks again";
}

TEST_F(SimpleAITest, OpponentsShareOneCaptureCoolDown) {
    // Players 2 and 3, each with a neutral target; both first moves fall due in the same frame.
    UseAi(R"({"DelayBeforeFirstUnitsCapturing": 1.0, "MinMaxTimeForWaitingUntilCapturing": [2.5, 2.5]})");
    Start(Level({{-3, 0, {1}}, {-3, 4, {0}}, {3, 0, {3}}, {3, 4, {2}}, {10, 10, {}}},
                {{0, 2, 40}, {1, 0, 500}, {2, 3, 40}, {3, 0, 500}, {4, 1, 10}}));
    sender = {{2, 0}, {3, 2}};
    Run(20.0);
    ASSERT_GE(moves.size(), 6u);
    EXPECT_EQ(moves[0].owner, 2) << "the first opponent in order moves";
    EXPECT_NEAR(moves[0].time, 1.0, 2 * dt);
    EXPECT_EQ(moves[1].owner, 3);
    // The cool-down starts counting down in the frame of the move, so within a frame of 1.5 s.
    EXPECT_GE(moves[1].time - moves[0].time, 1.5 - dt - 1e-6);
    EXPECT_LE(moves[1].time - moves[0].time, 2.0 + 2 * dt) << "the waiting one goes as soon as it may";
    for (std::size_t i = 1; i < moves.size(); ++i)
        EXPECT_GE(moves[i].time - moves[i - 1].time, 1.5 - dt - 1e-6) << "moves " << i - 1 << " and " << i;
}

TEST_F(SimpleAITest, WalkingOpponentSoldiersHop) {
    Start(Level({{0, -10, {1}}, {0, 10, {0}}, {10, 10, {}}}, {{0, 2, 40}, {1, 0, 500}, {2, 1, 10}}));
    int hopping = 0;
    for (int i = 0; i < 200; ++i) {
        Tick();
        for (TestFollower* f : Soldiers()) hopping += f->PlayerId() == 2 && f->Jumping() ? 1 : 0;
    }
    EXPECT_GT(hopping, 0);
}

TEST_F(SimpleAITest, ALevelNamingADifficultyPlaysWithIt) {
    auto level = LineLevel({{1, 10}, {2, 10}});
    level["aiSettings"] = "hard";
    Start(level);
    const auto hard = SimpleAiSettings::LoadNamed("hard");
    ASSERT_NE(map->AiSettings(), nullptr);
    EXPECT_EQ(gameplay->GetCapacityDiff(2), hard->CapacityDiff());
    EXPECT_FLOAT_EQ(gameplay->GetUnitsPerSecondDiffByPlayerId(2), hard->UnitsPerSecondDiff());
    gameplay->FinishMap();

    // A name without a file is reported and the default difficulty plays.
    engine::LogCapture log;
    level["aiSettings"] = "no_such_difficulty";
    Start(level);
    EXPECT_EQ(map->AiSettings(), nullptr);
    EXPECT_TRUE(log.ContainsText("no_such_difficulty.json"));
    EXPECT_EQ(gameplay->GetCapacityDiff(2), gameplay->DefaultAiSettings()->CapacityDiff());
}

}  // namespace
}  // namespace match_test
