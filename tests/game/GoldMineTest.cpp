// The gold mine in a running match: which payout row is in force, what a frame pays, when a
// mine stands still, who is credited, and the bonus level ending when the mines run dry.
// Also the settings file and its messages.
#include <functional>
#include <string>
#include <vector>

#include "MatchTestScene.h"
#include "engine/core/Log.h"
#include "game/towers/GoldMine.h"
#include "game/towers/GoldMineSettings.h"

namespace match_test {
namespace {

using Korvane::Data::GoldMineLevelInfo;
using Korvane::Data::GoldMineSettings;
using Korvane::Data::ValuesPerCapacity;
using Korvane::InGame::GoldMine;
using Korvane::InGame::InGameEvents;

// Level 1 holds `stock` coins; with c soldiers inside (row c) it pays c coins a second and
// shows c coins per animation tick, two ticks a second.
std::shared_ptr<GoldMineSettings> Rows(int rows, int stock) {
    // Only level 1 exists, so a mine set to any other level finds no values.
    GoldMineLevelInfo level;
    level.Level = 1;
    level.MaxGold = stock;
    // Row c lies at index c - 1. Coins per second and coins per tick are both c, which lets a test
    // read the row in force straight from what the mine returns.
    for (int c = 1; c <= rows; ++c) level.Values.push_back({static_cast<float>(c), c, 2.0f});
    // The 20 is the mine capacity. It is independent of `rows`, so a table can be shorter than the
    // number of soldiers a mine holds.
    return std::make_shared<GoldMineSettings>(20, std::vector<GoldMineLevelInfo>{level});
}

class GoldMineTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // Keeps the opponents from sending soldiers, which would change the counts inside the
        // mines and with them the payout rate.
        game->UpdateAI = false;
        auto& hub = engine::EventHub::Instance();
        hub.Subscribe(InGameEvents::OnGoldMineGatheringTick, [this](int owner, int coins) {
            events.push_back("paid " + std::to_string(owner) + " " + std::to_string(coins));
        });
        hub.Subscribe(InGameEvents::OnGoldMineAnimationTick, [this](int id, int max, int left) {
            // The text puts the remaining stock before the maximum, the reverse of the argument
            // order: 98 of 100 coins in mine 1 reads "stock 1 98/100".
            events.push_back("stock " + std::to_string(id) + " " + std::to_string(left) + "/" + std::to_string(max));
        });
    }

    void UseSettings(std::shared_ptr<GoldMineSettings> s) {
        // Settings are looked up by type, so the old ones must go before the new ones are added,
        // or the lookup would have two to choose from.
        engine::Assets::Remove<GoldMineSettings>();
        engine::Assets::Add(std::move(s));
    }
    // A human castle, then the mines as given; completion only where a test wants it.
    Map* StartMines(const std::vector<Building>& mines, bool bonus = false) {
        // The castle takes id 0, so the mines get ids from 1 in the order given, and Mine(1) is
        // the first of them.
        std::vector<Building> buildings{{1, 20}};
        buildings.insert(buildings.end(), mines.begin(), mines.end());
        nlohmann::json level = LineLevel(buildings);
        level["bonusLevel"] = bonus;
        // Many of these levels have no opponent's building at all, so a match that could be won
        // might end before a mine has paid anything.
        level["disableCompletion"] = !bonus;
        return Start(level);
    }
    // Null when the building with this id is not a mine.
    GoldMine* Mine(int id) const { return dynamic_cast<GoldMine*>(B(id)); }
    std::vector<std::string> Payouts() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind("paid", 0) == 0) out.push_back(e);
        return out;
    }

    std::vector<std::string> events;
};

TEST_F(GoldMineTest, TheRowInForceFollowsTheSoldiersInside) {
    UseSettings(Rows(5, 100));
    StartMines({{1, 3, "GoldMine"}});
    GoldMine* mine = Mine(1);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->MaxCapacity(), 20) << "the settings' mine capacity";
    struct Case {
        // The count is first limited to 20, and then a row missing from the table falls back to
        // the first. With 5 rows, 25 soldiers become 20, row 20 does not exist, and row 1 applies;
        // with 20 rows the same 25 read row 20.
        int rows, capacity, row;
    } cases[] = {
        {5, 3, 3},    {5, 5, 5},    {5, 0, 1},   // no soldiers reads the first row
        {5, 7, 1},                               // beyond the table: the first row
        {20, 25, 20}, {20, 20, 20}, {5, 25, 1},  // counts above 20 read row 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rows " + std::to_string(c.rows) + ", capacity " + std::to_string(c.capacity));
        // The settings change while the mine is running, so it has to look them up anew and not
        // keep those of the level start.
        UseSettings(Rows(c.rows, 100));
        mine->ChangeCapacity(c.capacity, false);
        EXPECT_EQ(mine->GetGoldPerTick(), c.row);
        // One coin takes 1 / rate seconds: row 5 gives 0.2 s, row 1 a full second.
        EXPECT_FLOAT_EQ(mine->GetNextCoinGatheringTime(), 1.0f / static_cast<float>(c.row));
    }
    // A mine level without a row pays nothing.
    mine->SetInitialLevel(4);
    EXPECT_EQ(mine->GetValuesForCurrentLevelAndCapacity(), nullptr);
    EXPECT_EQ(mine->GetGoldPerTick(), 1);
    // An infinite wait means the payout timer can never come due, and no division by a missing
    // rate is needed.
    EXPECT_EQ(mine->GetNextCoinGatheringTime(), engine::kInfinity);
}

TEST_F(GoldMineTest, FramesPayEveryCoinTheyCoverAndTheLastPayoutIsCutToTheStock) {
    // At 4 coins a second a frame of 0.5 s pays both its coins in one event. At 2 a second each
    // frame of 0.25 s covers half a coin, so eight frames give four payouts, which shows that the
    // rest is carried over. Two seconds at 4 a second would be 8 coins, but the stock of 5 limits
    // the payout, and the next two frames pay nothing.
    struct Case {
        const char* name;
        int soldiers, stock;
        float frame;
        int frames;
        std::vector<std::string> payouts;
        int left;
    } cases[] = {
        {"one long frame at 4 a second", 4, 100, 0.5f, 1, {"paid 1 2"}, 98},
        {"quarter-second frames at 2 a second", 2, 100, 0.25f, 8, {"paid 1 1", "paid 1 1", "paid 1 1", "paid 1 1"}, 96},
        {"a frame worth 8 coins from a stock of 5", 4, 5, 2.0f, 3, {"paid 1 5"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(Rows(5, c.stock));
        StartMines({{1, c.soldiers, "GoldMine"}});
        // Drops the events of the level start, leaving only those of the frames below.
        events.clear();
        // Compared as a difference, so coins credited in an earlier case cannot disturb the
        // result.
        const int reward = gameplay->BonusLevelReward();
        for (int i = 0; i < c.frames; ++i) scene->Tick(c.frame);
        EXPECT_EQ(Payouts(), c.payouts);
        EXPECT_EQ(Mine(1)->CurrentGold(), c.left);
        EXPECT_EQ(gameplay->BonusLevelReward() - reward, c.stock - c.left) << "the human's coins are credited";
        if (c.left == 0) {
            // Running dry is announced with an empty stock right after the payout.
            auto paid = std::find(events.begin(), events.end(), c.payouts.back());
            ASSERT_NE(paid, events.end());
            // Checked before the next entry is read, since the payout could be the last event in
            // the log.
            ASSERT_NE(paid + 1, events.end());
            EXPECT_EQ(*(paid + 1), "stock 1 0/" + std::to_string(c.stock));
        }
        // The cases share one game, so each map is closed before the next starts, with a tick for
        // the flow to act on it.
        gameplay->FinishMap();
        Tick();
    }
}

TEST_F(GoldMineTest, AnimationTicksStartAtOnceThenFollowTheRowsSpeed) {
    UseSettings(Rows(5, 100));
    StartMines({{1, 1, "GoldMine"}});
    auto ticks = [&] {
        int n = 0;
        // rfind with position 0 tests for a prefix; the comparison adds 1 for each match.
        for (const auto& e : events) n += e.rfind("stock", 0) == 0;
        return n;
    };
    Tick();
    ASSERT_EQ(ticks(), 2) << "the full stock at level start, then a tick in the first update";
    // An animation tick only reports the stock. No coin is due yet, so it is still full.
    EXPECT_EQ(events.back(), "stock 1 100/100");
    EXPECT_TRUE(Mine(1)->GoldVfxList().front()->IsEmitting());
    events.clear();
    // The next tick is due 0.5 s after the first. At 0.46 s there must be none, and at 0.56 s
    // exactly one.
    Run(0.46);  // two ticks a second
    EXPECT_EQ(ticks(), 0);
    Run(0.1);
    EXPECT_EQ(ticks(), 1);
}

TEST_F(GoldMineTest, EmptyOwnerlessAndFrozenOpponentMinesStandStill) {
    UseSettings(Rows(5, 100));
    // 1: the human's without soldiers; 2: nobody's; 3: an opponent's; 4: the human's.
    StartMines({{1, 0, "GoldMine"}, {0, 4, "GoldMine"}, {2, 4, "GoldMine"}, {1, 4, "GoldMine"}});
    events.clear();
    Run(3.1);
    for (int id : {1, 2}) {
        SCOPED_TRACE("mine " + std::to_string(id));
        EXPECT_EQ(Mine(id)->CurrentGold(), 100);
        // The space after the id keeps "stock 1 " from also matching a mine whose number merely
        // begins with 1.
        for (const auto& e : events) EXPECT_NE(e.rfind("stock " + std::to_string(id) + " ", 0), 0u) << e;
    }
    // Four soldiers earn a coin every 0.25 s, so 3.1 s hold 12 whole intervals: 100 - 12 = 88.
    EXPECT_EQ(Mine(3)->CurrentGold(), 88);
    EXPECT_EQ(Mine(4)->CurrentGold(), 88);

    // Their timers did not run either: once active, the first coin takes a whole interval.
    Mine(1)->ChangeCapacity(4, false);
    Mine(2)->ChangePlayersId(1);
    // A timer that had run during the 3.1 s would have 0.1 s left over and pay within these 0.2 s.
    // One that starts now pays only at 0.25 s, which the next 0.1 s cover.
    Run(0.2);
    EXPECT_EQ(Mine(1)->CurrentGold(), 100);
    EXPECT_EQ(Mine(2)->CurrentGold(), 100);
    Run(0.1);
    EXPECT_EQ(Mine(1)->CurrentGold(), 99);
    EXPECT_EQ(Mine(2)->CurrentGold(), 99);

    // The human's freeze stops the opponent's mine, not the human's own.
    gameplay->FreezeEnemies();
    // Read after the freeze, so whatever was paid before it does not count.
    const int opponentGold = Mine(3)->CurrentGold(), humanGold = Mine(4)->CurrentGold();
    events.clear();
    Run(2.0);
    EXPECT_EQ(Mine(3)->CurrentGold(), opponentGold);
    for (const auto& e : events) {
        // The payout events name the owner, 2, while the stock events name the mine, 3. Neither
        // coins nor animation may come from the frozen mine.
        EXPECT_NE(e.rfind("paid 2 ", 0), 0u) << e;
        EXPECT_NE(e.rfind("stock 3 ", 0), 0u) << e;
    }
    EXPECT_LT(Mine(4)->CurrentGold(), humanGold);
}

TEST_F(GoldMineTest, ABonusLevelEndsWhenTheMinesRunDryAndPaysOnlyTheHumansCoins) {
    // Ten coins each: the opponent's mine (8 a second) is dry after 1.25 s, the human's
    // (4 a second) after 2.5 s.
    UseSettings(Rows(10, 10));
    StartMines({{1, 4, "GoldMine"}, {2, 8, "GoldMine"}}, true);
    // The sum of both mines' stocks, 10 + 10, although the opponent's half can never reach the
    // human.
    EXPECT_EQ(gameplay->BonusLevelMaxReward(), 20);
    // Despite its name this is the gold left in the mines, not room for soldiers: it starts at 20
    // and is 0 once both are dry.
    EXPECT_EQ(map->GetCurrentMinesCapacity(), 20);
    Run(2.1);
    EXPECT_TRUE(gameplay->GameInProgress());
    EXPECT_EQ(Mine(2)->CurrentGold(), 0) << "opponents drain their mines too";
    // 4 coins a second for 2.1 s make 8 whole coins, so the human's mine still holds 2. That keeps
    // the level going although the opponent's is already empty.
    EXPECT_EQ(gameplay->BonusLevelReward(), 8);
    Run(0.5);
    EXPECT_FALSE(gameplay->GameInProgress()) << "no gold left, long before the 60 s";
    EXPECT_EQ(map->GetCurrentMinesCapacity(), 0);
    EXPECT_EQ(gameplay->BonusLevelReward(), 10);
    EXPECT_EQ(gameplay->GerReward(), 10);
    // The result is reported a moment after the match is decided; this wait covers that delay. The
    // single entry shows that it is reported once, as a win.
    Run(0.6);
    EXPECT_EQ(reported, std::vector<bool>{true});
}

TEST(GoldMineSettingsFile, TheShippedFileGivesEveryLevelARowPerSoldierCount) {
    const GoldMineSettings s = GoldMineSettings::LoadFile(GoldMineSettings::DefaultFile());
    ASSERT_FALSE(s.GoldMineLevels().empty());
    EXPECT_GE(s.MineCapacity(), 1);
    for (const GoldMineLevelInfo& level : s.GoldMineLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.Level));
        EXPECT_GT(level.MaxGold, 0);
        // One row for each soldier a mine can hold. With fewer, a fuller mine would fall back to
        // the first row and pay less than a half-empty one.
        ASSERT_EQ(static_cast<int>(level.Values.size()), s.MineCapacity());
        // Every soldier more pays more.
        for (std::size_t i = 1; i < level.Values.size(); ++i)
            EXPECT_GT(level.Values[i].GoldPerSecond, level.Values[i - 1].GoldPerSecond);
    }
}

TEST(GoldMineSettingsFile, BadDataIsRefusedWithOneMessageNamingThePlaceAndTheProblem) {
    const std::string row = R"({"GoldPerSecond": 1, "AnimationGoldPerTick": 1, "AnimationSpeed": 1})";
    // `extra` goes behind the list of levels, so a case can add a key at the top of the file.
    auto file = [&](const std::string& levels, const std::string& extra = "") {
        return R"({"MineCapacity": 20, "GoldMineLevels": [)" + levels + "]" + extra + "}";
    };
    const std::string level1 = R"({"Level": 1, "MaxGold": 100, "Values": [)" + row + "]}";
    std::string twentyOne = row;
    // One row is there already and the loop adds 20, which makes 21, the smallest table that is
    // too long.
    for (int i = 1; i < 21; ++i) twentyOne += ", " + row;
    // Each input has a single mistake, so the whole message can be compared: the file, the path to
    // the value, then the problem.
    struct Case {
        std::string json, message;
    } cases[] = {
        {file(level1, R"(, "Payout": 3)"), "gold.json: Payout: unknown key"},
        {R"({"GoldMineLevels": []})", "gold.json: MineCapacity: missing"},
        {R"({"MineCapacity": 0, "GoldMineLevels": []})", "gold.json: MineCapacity: 0 is below the minimum 1"},
        {file(R"({"Level": 1, "MaxGold": 100, "Values": []})"),
         "gold.json: GoldMineLevels[0].Values: the list is empty; it needs at least the row for 1 soldier"},
        {file(R"({"Level": 1, "MaxGold": 100, "Values": [)" + twentyOne + "]}"),
         "gold.json: GoldMineLevels[0].Values: 21 rows, but counts above 20 use row 20"},
        {file(level1 + ", " + level1), "gold.json: GoldMineLevels[1].Level: level 1 is listed twice"},
        {file(R"({"Level": 1, "MaxGold": -5, "Values": [)" + row + "]}"),
         "gold.json: GoldMineLevels[0].MaxGold: -5 is below the minimum 0"},
        {file(
             R"({"Level": 1, "MaxGold": 5, "Values": [{"GoldPerSecond": -1, "AnimationGoldPerTick": 1, "AnimationSpeed": 1}]})"),
         "gold.json: GoldMineLevels[0].Values[0].GoldPerSecond: -1 is below the minimum 0"},
        {file(R"({"Level": 1, "MaxGold": 5, "Values": [{"GoldPerSecond": 1, "AnimationSpeed": 1}]})"),
         "gold.json: GoldMineLevels[0].Values[0].AnimationGoldPerTick: missing"},
        {file(
             R"({"Level": 1, "MaxGold": 5, "Values": [{"GoldPerSecond": 1, "AnimationGoldPerTick": 1, "AnimationSpeed": 1, "Speed": 2}]})"),
         "gold.json: GoldMineLevels[0].Values[0].Speed: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const nlohmann::json json = nlohmann::json::parse(c.json);
        try {
            GoldMineSettings::FromJson(engine::JsonView(json, "gold.json"));
            // Reached only when bad data got through. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A file that is not there names itself and registers nothing.
    engine::Assets::Clear();
    // Returns the message instead of throwing. The assets were emptied just before, so settings
    // left by an earlier test cannot be mistaken for a result of this call.
    auto problem = GoldMineSettings::TryLoadAsset("/nonexistent/gold_mine.json");
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("/nonexistent/gold_mine.json"), std::string::npos);
    EXPECT_EQ(engine::Assets::First<GoldMineSettings>(), nullptr);
}

}  // namespace
}  // namespace match_test
