// The level runtime on small line levels: send queues, line release, growth and drain,
// cancellation on capture, target searches.
#include <algorithm>
#include <cmath>

#include "MatchTestScene.h"

namespace match_test {
namespace {

class MapRuntimeTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        game->UpdateAI = false;
    }
    // Soldiers created so far, by creation order, as (time, offset.x).
    struct Spawn {
        double time;
        float sideways;
    };
    // Runs the match tick by tick and notes each soldier in the first tick that shows it. Only the
    // highest number seen is kept, so Soldiers() has to list them by rising spawn number; a lower
    // one after a higher one would be skipped.
    std::vector<Spawn> RunAndRecordSpawns(double seconds) {
        std::vector<Spawn> spawns;
        int seen = 0;
        // Adding 0.5 rounds to the nearest tick count, so a quotient just below a whole number
        // does not lose a tick.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            Tick();
            for (TestFollower* f : Soldiers())
                if (f->SpawnNumber() > seen) {
                    seen = f->SpawnNumber();
                    spawns.push_back({scene->time().time, f->Offset().x});
                }
        }
        return spawns;
    }
};

TEST_F(MapRuntimeTest, HalfTheSoldiersLeaveInLinesOnePerDelay) {
    settings->UnitsCountInLine = 4;
    settings->DelayBetweenUnitsLine = 0.5f;
    settings->DifBetweenUnitsInLine = 0.4f;
    struct Case {
        // Half is rounded down: 7 sends 3, 21 sends 10 as lines of 4, 4 and 2, and 1 sends nobody,
        // though the order itself is still accepted.
        int capacity;
        std::vector<int> lines;  // soldiers per line, one line per delay
    } cases[] = {{7, {3}}, {21, {4, 4, 2}}, {1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        Start(LineLevel({{1, c.capacity}, {0, 0}, {2, 5}}));
        EXPECT_TRUE(map->StartFollowers(B(0), B(1)));
        const double start = scene->time().time;
        auto spawns = RunAndRecordSpawns(2.2);
        std::vector<int> lines;
        for (std::size_t i = 0; i < spawns.size(); ++i) {
            // Soldiers of one line appear in the same tick and carry the same time value, so an
            // exact comparison is enough to tell lines apart.
            if (i == 0 || spawns[i].time != spawns[i - 1].time) lines.push_back(0);
            ++lines.back();
        }
        EXPECT_EQ(lines, c.lines);
        // Here i is the index of the first soldier in line k, and it must advance before k does,
        // as it needs the size of the line just checked. For 4, 4, 2 it goes 0, 4, 8, with the
        // lines due 0.5, 1.0 and 1.5 s after the order: the first also waits a full delay.
        for (std::size_t k = 0, i = 0; k < lines.size(); i += static_cast<std::size_t>(lines[k]), ++k)
            EXPECT_NEAR(spawns[i].time, start + 0.5 * static_cast<double>(k + 1), dt * 0.51) << "line " << k;
        // Ends this match before the next case starts its own, because the recorder counts from
        // zero and would take leftover soldiers for new ones.
        gameplay->FinishMap();
        Tick(2);
    }
}

TEST_F(MapRuntimeTest, LineOffsetsAreCentredOnTheRoad) {
    settings->UnitsCountInLine = 4;
    settings->DifBetweenUnitsInLine = 0.5f;
    Start(LineLevel({{1, 15}, {0, 0}, {2, 5}}));  // 7 leave: a line of 4, then one of 3
    map->StartFollowers(B(0), B(1));
    auto spawns = RunAndRecordSpawns(1.0);
    ASSERT_EQ(spawns.size(), 7u);
    // Place i in a line of n is (i - (n - 1) / 2) times the gap of 0.5. The last line is centred
    // by its own size, so its three soldiers stand at -0.5, 0 and 0.5.
    const float expected[] = {-0.75f, -0.25f, 0.25f, 0.75f, -0.5f, 0.0f, 0.5f};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(spawns[i].sideways, expected[i], 1e-5f) << i;
}

TEST_F(MapRuntimeTest, TwoOrdersFromOneBuildingLeaveOneAfterTheOther) {
    settings->UnitsCountInLine = 2;
    settings->DelayBetweenUnitsLine = 0.5f;
    Start(LineLevel({{0, 0}, {1, 16}, {0, 0}, {2, 5}}));
    map->StartFollowers(B(1), B(0));  // 8 go left
    map->StartFollowers(B(1), B(2));  // 4 go right
    // The first order takes 8 of 16, the second half of the 8 left. At two per 0.5 s the first
    // batch needs until 2.0 s, and the second leaves at 2.5 and 3.0 s, inside the next second.
    Run(2.01);
    for (TestFollower* f : Soldiers()) EXPECT_EQ(f->FinishEnvironmentId(), 0) << "the second batch waits";
    Run(1.0);
    int right = 0;
    for (TestFollower* f : Soldiers()) right += f->FinishEnvironmentId() == 2;
    EXPECT_EQ(right, 4);
}

TEST_F(MapRuntimeTest, CapturingASenderCancelsItsQueuedSoldiers) {
    settings->DelayBetweenUnitsLine = 5.0f;  // nothing leaves during the test
    Start(LineLevel({{1, 20}, {2, 6}, {0, 0}}));
    map->StartFollowers(B(1), B(2));
    ASSERT_EQ(map->GetPlannedFollowersByPlayerId(2), 3);
    // Three of the six are queued, so ten arrivals meet only the three still inside and take the
    // building.
    B(1)->OnFollowerArrived(1, 10);  // the human takes it
    EXPECT_EQ(B(1)->PlayerId(), 1);
    EXPECT_EQ(map->GetPlannedFollowersByPlayerId(2), 0);
    // The queued soldiers are dropped, not handed over to the new owner.
    EXPECT_EQ(map->GetPlannedFollowersByPlayerId(1), 0);
}

TEST_F(MapRuntimeTest, GrowthAndDrain) {
    settings->DecreasingPlayerUnitsPerSecond = 4.0f;
    Start(LineLevel({{1, 10}, {0, 10}, {2, 10}}));
    const float rate = B(0)->CurrentUnitsPerSecond();
    // Bounds the run below: at 0.5 per second or more, four soldiers take at most 8 s.
    ASSERT_GE(rate, 0.5f);
    Run(4.0 / rate + 0.1);  // four soldiers' worth of time, and a little
    EXPECT_EQ(B(0)->CurrentCapacity(), 14);
    EXPECT_EQ(B(1)->CurrentCapacity(), 10) << "a neutral building never grows";
}

TEST_F(MapRuntimeTest, AnOverloadedBuildingDrainsUntilFull) {
    settings->DecreasingPlayerUnitsPerSecond = 4.0f;
    Start(LineLevel({{1, 10}, {0, 10}, {2, 10}}));
    const int max = B(0)->MaxCapacity();
    B(0)->ChangeCapacity(max + 3, false);
    // The extra soldiers go at 0.25, 0.5 and 0.75 s, so after 0.6 s two of the three are gone.
    Run(0.6);  // one soldier every 1/4 s
    EXPECT_EQ(B(0)->CurrentCapacity(), max + 1);
    Run(2.0);
    EXPECT_EQ(B(0)->CurrentCapacity(), max) << "and it stays full";
}

TEST_F(MapRuntimeTest, FreezeHoldsOpponentsAndFillsTheHuman) {
    settings->DelayBetweenUnitsLine = 0.3f;
    Start(LineLevel({{1, 10}, {0, 0}, {2, 20}}));
    // Ordered before the freeze, so ten of the twenty are already out of the building's count and
    // waiting in the queue.
    map->StartFollowers(B(2), B(1));
    gameplay->FreezeEnemies();
    EXPECT_EQ(B(0)->CurrentCapacity(), B(0)->MaxCapacity());
    EXPECT_FALSE(game->UpdateAI);
    ASSERT_FALSE(sounds->PlayedNames().empty());
    EXPECT_EQ(sounds->PlayedNames().back(), "Freezing");
    Run(2.0);
    EXPECT_TRUE(Soldiers().empty()) << "no opponent line leaves";
    EXPECT_EQ(B(2)->CurrentCapacity(), 10) << "and the opponent's building does not grow";
    // Freezing holds the queue but does not empty it, unlike a capture.
    EXPECT_EQ(map->GetPlannedFollowersByPlayerId(2), 10);
}

TEST_F(MapRuntimeTest, BoostDoublesTheHumansMaximumAndFillsOnce) {
    settings->BoostMaxCapacityMultiplier = 2;
    Start(LineLevel({{1, 12}, {0, 5}, {2, 10}}));
    const int max = B(0)->MaxCapacity();
    gameplay->EnableMapBoost();
    EXPECT_EQ(B(0)->MaxCapacity(), 2 * max);
    EXPECT_EQ(B(0)->CurrentCapacity(), 2 * max);
    EXPECT_EQ(B(2)->MaxCapacity(), max) << "opponents are not boosted";
    // A building the human captures under the boost is boosted but keeps the capture count.
    B(1)->OnFollowerArrived(1, 8);
    // Eight arrive against five neutral soldiers, which leaves three; the fill to the doubled
    // maximum applied only to buildings held when the boost was switched on.
    EXPECT_EQ(B(1)->CurrentCapacity(), 3);
    EXPECT_EQ(B(1)->MaxCapacity(), 2 * max);
    EXPECT_TRUE(B(1)->MapBoostEnabled());
}

TEST_F(MapRuntimeTest, TargetSearchesFollowOpenRoutes) {
    // 0(human) - 1(opponent) - 2(neutral): the opponent blocks the way past it.
    Start(LineLevel({{1, 10}, {2, 10}, {0, 10}}));
    auto names = [](const std::vector<Korvane::InGame::EnvironmentWithPath>& found) {
        std::vector<int> ids;
        for (const auto& f : found) ids.push_back(f.FinishNode->EnvironmentId());
        return ids;
    };
    // Building 2 is missing because the only road to it runs through the opponent's building 1.
    // From the middle, the opponent reaches both sides.
    EXPECT_EQ(names(map->FindNodesForConquest(B(0), 1)), std::vector<int>{1});
    EXPECT_EQ(names(map->FindNodesForConquest(B(1), 2)), (std::vector<int>{0, 2}));
    EXPECT_TRUE(map->FindNodesToReinforce(B(0), 1).empty()) << "the start itself is never a target";
    EXPECT_FALSE(map->StartFollowers(B(0), B(2))) << "no open route";
}

TEST_F(MapRuntimeTest, ASendFromSeveralBuildingsAnswersAtEachBuildingsOwnPlace) {
    // 0(human) - 1(neutral, the target) - 2(human) - 3(opponent) - 4(human, cut off by 3)
    Start(LineLevel({{1, 10}, {0, 0}, {1, 10}, {2, 10}, {1, 10}}));
    // Answers line up with the sources by index, so an unknown or cut-off building must give false
    // in its own place without shifting the rest. Building 4 fails because its only way to the
    // target passes the opponent's building 3.
    struct Case {
        const char* what;
        std::vector<EnvironmentBase*> sources;
        std::vector<bool> answers;
    } cases[] = {
        {"an unknown one first", {nullptr, B(4), B(0), B(2)}, {false, false, true, true}},
        {"an unknown one between", {B(0), nullptr, B(4), B(2)}, {true, false, false, true}},
    };
    // Both cases use the same match, so the second order draws on buildings that have already sent
    // half of their soldiers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(map->StartFollowers(c.sources, B(1), false), c.answers);
    }
}

TEST_F(MapRuntimeTest, ForcedSendTakesExactlyTheCount) {
    Start(LineLevel({{1, 5}, {0, 0}, {2, 5}}));
    // A forced send skips both the halving and the check against what is there: 5 - 8 leaves -3,
    // and all eight are queued.
    map->ForceStartFollowersToEnvironment(B(0), B(1), 8);
    EXPECT_EQ(B(0)->CurrentCapacity(), -3);
    EXPECT_EQ(map->GetPlannedFollowersByPlayerId(1), 8);
}

}  // namespace
}  // namespace match_test
