/*
 * Checks the rules for tower upgrades: which table and row a kind reads, when a level may be
 * offered or bought, and which table files are refused. The fixture puts a manager with small
 * made-up tables into a scene, next to recording audio and analytics services and a profile in a
 * save folder. Tests set levels and money on the shared profile, call the manager, then compare
 * its answers, the events, the recordings and the file on disk. The last two tests work on the
 * loading of the settings instead, one with the shipped file and one with broken tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingAudioManager.h"
#include "engine/services/Services.h"
#include "game/PlayerDataTestSupport.h"
#include "game/common/InGameEvents.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/progress/TowerUpgradesSettings.h"

namespace {

using Korvane::Data::PlayerData;
using Korvane::Data::TowerUpgrades;
using Korvane::Data::TowerUpgradesSettings;
using Korvane::Data::UpgradeLevel;
using Korvane::InGame::EnvironmentType;
using Korvane::InGame::InGameEvents;
using Korvane::Managers::TowerUpgradesManager;

// Each kind's rows carry the kind in Value3 (tens) and the level in Value1, so a value names
// the row it came from.
TowerUpgrades Table(int kind, int rows, std::vector<std::int32_t> visual, int unlock) {
    // Table(2, 4, ...) gives costs 100, 200, 300, 0, Value1 1 to 4, Value2 1.5, 2.0, 2.5, 3.0 and
    // Value3 20 throughout. The cost in a row is the price of the level after it, so the last row
    // has 0: nothing more to buy.
    std::vector<UpgradeLevel> levels;
    for (int i = 1; i <= rows; ++i)
        levels.push_back({i < rows ? 100 * i : 0, static_cast<float>(i), 1.0f + 0.5f * static_cast<float>(i),
                          static_cast<float>(10 * kind)});
    return TowerUpgrades(std::move(levels), std::move(visual), unlock);
}

// Builds new settings on each call, so a test can alter its copy without touching the manager's.
// Row counts and unlock levels differ from kind to kind, so a mix-up of tables shows in the
// results.
std::shared_ptr<TowerUpgradesSettings> TestSettings() {
    auto s = std::make_shared<TowerUpgradesSettings>();
    s->BarracksTowerUpgrades = Table(1, 5, {0, 3, 6}, 2);
    s->TurretTowerUpgrades = Table(2, 4, {0, 4}, 3);
    s->MagicTowerUpgrades = Table(3, 3, {}, 5);
    s->CannonTowerUpgrades = Table(5, 6, {6, 0, 3}, 8);
    s->ShieldTowerUpgrades = Table(7, 2, {0}, 10);
    return s;
}

class TowerUpgradesTest : public SiegeTests::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        auto audio = std::make_unique<engine::RecordingAudioManager>();
        // Taken before the move, which leaves the unique_ptr empty. The service registry owns the
        // recorder from then on, and this pointer is good until TearDown resets the services. The
        // analytics recorder is handled the same way.
        _audio = audio.get();
        engine::Services::SetAudio(std::move(audio));
        auto analytics = std::make_unique<engine::RecordingAnalytics>();
        _analytics = analytics.get();
        engine::Services::SetAnalytics(std::move(analytics));
        _scene = std::make_unique<engine::Scene>();
        _manager = _scene->CreateObject("Upgrades")->AddComponent<TowerUpgradesManager>();
        _manager->SetTowerUpgradesSettings(TestSettings());
    }
    // Handlers go first: they capture locals of the test body, which has already ended, so an
    // event raised during the rest of the teardown must not reach them. The scene with the manager
    // goes next, while the services are still in place, and the base class cleans up last.
    void TearDown() override {
        for (auto id : _subscriptions) engine::EventHub::Instance().Unsubscribe(id);
        _scene.reset();
        engine::Services::ResetAll();
        engine::Assets::Remove<TowerUpgradesSettings>();
        SaveFolderTest::TearDown();
    }
    // Keeps the subscription id so that TearDown can remove the handler. A test that subscribes
    // directly would leave its handler behind in the shared hub.
    template <class F>
    void Listen(const char* name, F&& handler) {
        _subscriptions.push_back(engine::EventHub::Instance().Subscribe(name, std::forward<F>(handler)));
    }
    // The shared in-memory profile. Changes made through it reach the file only when something
    // saves it.
    PlayerData& Profile() { return PlayerData::Instance(); }
    // Parses the save file afresh into a separate object, so it shows what is on disk and not what
    // the profile holds in memory.
    PlayerData Saved() { return PlayerData::ProcessPlayerData(SiegeTests::ReadFile(SavePath())); }

    std::unique_ptr<engine::Scene> _scene;
    TowerUpgradesManager* _manager = nullptr;
    engine::RecordingAudioManager* _audio = nullptr;
    engine::RecordingAnalytics* _analytics = nullptr;
    std::vector<engine::SubscriptionId> _subscriptions;
};

TEST_F(TowerUpgradesTest, KindsMapToTablesAndSavedLevels) {
    PlayerData& p = Profile();
    // Five different levels, so a kind that reads another kind's field is caught. Magic tower and
    // shield tower lie above their tables of 3 and 2 rows on purpose: GetTowerLevel must return
    // the saved number unclamped.
    p.BarracksTowerLevel = 2, p.TurretTowerLevel = 3, p.MagicTowerLevel = 4, p.CannonTowerLevel = 5,
    p.ShieldTowerLevel = 6;
    struct Case {
        EnvironmentType kind;
        float tableMark;  // Value3 of the table the kind reads
        int savedLevel;
    };
    // The kinds without a table answer level 1 although the saved castle level is 2, so they
    // borrow the barracks table but not its level.
    const Case cases[] = {
        {EnvironmentType::Castle, 10, 2},
        {EnvironmentType::Turret, 20, 3},
        {EnvironmentType::MagicTower, 30, 4},
        {EnvironmentType::CannonTower, 50, 5},
        {EnvironmentType::ShieldTower, 70, 6},
        // Kinds without a table of their own read the barracks table at level 1.
        {EnvironmentType::CastleBoss, 10, 1},
        {EnvironmentType::GoldMine, 10, 1},
        {static_cast<EnvironmentType>(42), 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Value3 is the same in all rows of a table, so this identifies the table whichever row is
        // read.
        EXPECT_EQ(_manager->GetCurrentValue3(c.kind, 1), c.tableMark);
        EXPECT_EQ(_manager->GetTowerLevel(c.kind), c.savedLevel);
    }
    // The highest level is the number of rows, and a gold mine gets the 5 of the barracks table it
    // falls back to.
    EXPECT_EQ(_manager->GetMaxLevel(EnvironmentType::Castle), 5);
    EXPECT_EQ(_manager->GetMaxLevel(EnvironmentType::GoldMine), 5);
    EXPECT_EQ(_manager->GetMaxLevel(EnvironmentType::ShieldTower), 2);
}

TEST_F(TowerUpgradesTest, RowLookupClampsTheLevel) {
    struct Case {
        int saved;     // the human's saved castle level
        int argument;  // the level asked for
        int expectedRow;
    };
    // Only the argument 0 stands for the saved level; a negative one is clamped like any other
    // number. With 3 saved, the argument -2 reads row 1 and 7 reads row 5, the last.
    const Case cases[] = {
        {1, 0, 1},              // a new profile reads row 1
        {3, 0, 3},              // 0 stands for the saved level
        {0, 0, 1},              // saved levels below 1 read the first row...
        {-4, 0, 1}, {9, 0, 5},  // ...and above the table the last
        {3, 2, 2},              // any other argument is the level itself (computer players)
        {3, 7, 5},  {3, -2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved) + ", level " + std::to_string(c.argument));
        Profile().BarracksTowerLevel = c.saved;
        // Row 3 gives Value1 3, Value2 2.5 and cost 300; row 5 gives 5, 3.5 and 0. Halves are
        // exact in a float, so plain equality is enough.
        EXPECT_EQ(_manager->GetCurrentValue1(EnvironmentType::Castle, c.argument), static_cast<float>(c.expectedRow));
        EXPECT_EQ(_manager->GetCurrentValue2(EnvironmentType::Castle, c.argument), 1.0f + 0.5f * c.expectedRow);
        EXPECT_EQ(_manager->GetNextCost(EnvironmentType::Castle, c.argument),
                  c.expectedRow < 5 ? 100 * c.expectedRow : 0);
    }
    // Clamping reads, never writes back.
    EXPECT_EQ(Profile().BarracksTowerLevel, 3);
}

TEST_F(TowerUpgradesTest, VisualLevelCountsTheMarksAtOrBelowTheLevel) {
    struct Case {
        EnvironmentType kind;
        std::vector<int> byLevel;  // levels 1, 2, ...
    };
    // A mark is compared with the row's index counted from 0, so mark 3 first counts at level 4:
    // castle level 3 is index 2 and shows 1, level 4 is index 3 and shows 2. The level is clamped
    // to the table first, so castle level 7 reads as 5, index 4, and the mark 6 is never reached.
    const Case cases[] = {
        {EnvironmentType::Castle, {1, 1, 1, 2, 2, 2, 2}},       // [0, 3, 6]; 5 rows, so 6 and 7 read level 5
        {EnvironmentType::Turret, {1, 1, 1, 1, 1}},             // [0, 4] with 4 rows: level 5 clamps to 4
        {EnvironmentType::MagicTower, {0, 0, 0}},               // no marks
        {EnvironmentType::CannonTower, {1, 1, 1, 2, 2, 2, 2}},  // [6, 0, 3] unsorted, 6 rows
    };
    // Levels count from 1 and the expected list from 0, hence the shift by one.
    for (const auto& c : cases)
        for (std::size_t level = 1; level <= c.byLevel.size(); ++level)
            EXPECT_EQ(_manager->GetCurrentVisualLevel(c.kind, static_cast<int>(level)), c.byLevel[level - 1])
                << static_cast<int>(c.kind) << " level " << level;

    // With 4 rows the turret's mark 4 was out of reach. With 8 rows it counts from level 5 on,
    // which also shows that the manager answers from the new settings as soon as they are swapped
    // in.
    auto settings = TestSettings();
    settings->TurretTowerUpgrades = Table(2, 8, {0, 4}, 3);
    _manager->SetTowerUpgradesSettings(settings);
    for (int level = 1; level <= 8; ++level)
        EXPECT_EQ(_manager->GetCurrentVisualLevel(EnvironmentType::Turret, level), level <= 4 ? 1 : 2) << level;
}

TEST_F(TowerUpgradesTest, BuyingWithExactlyTheCostSellsTheLevelInOrder) {
    PlayerData& p = Profile();
    p.TurretTowerLevel = 2;
    // At level 2 the cost is read from row 2, which is 200. Having exactly the price must be
    // enough.
    p.Money = 200;  // the price of level 3
    std::vector<std::string> steps;
    // The handlers note the state at the moment of each event, which fixes the order of the steps
    // inside the purchase and not just the final result.
    Listen(InGameEvents::OnCoinsUIUpdated, [&]() {
        steps.push_back("coins: money " + std::to_string(p.Money) + ", level " + std::to_string(p.TurretTowerLevel));
    });
    Listen(InGameEvents::TowerUpdateBought, [&](EnvironmentType kind) {
        // The profile is already on disk when the purchase is announced.
        steps.push_back("bought " + std::to_string(static_cast<int>(kind)) + ", saved level " +
                        std::to_string(Saved().TurretTowerLevel) + ", sounds " + std::to_string(_audio->Played.size()));
    });

    _manager->BuyLevel(EnvironmentType::Turret);

    // The coin event comes when the money is gone but the level is still 2. By the time of the
    // purchase event the level is raised and saved and the sound has been played. Moving a step
    // across either event changes these texts.
    EXPECT_EQ(steps, (std::vector<std::string>{"coins: money 0, level 2", "bought 2, saved level 3, sounds 1"}));
    EXPECT_EQ(p.Money, 0);
    EXPECT_EQ(p.TurretTowerLevel, 3);
    // Read back from the file: the money is saved together with the level, so a reload cannot give
    // the coins back.
    EXPECT_EQ(Saved().Money, 0);
    ASSERT_EQ(_audio->Played.size(), 1u);
    EXPECT_EQ(_audio->Played[0], (engine::RecordingAudioManager::PlayedSound{"BuyUpgrade", 1.0f}));
    // Reported with the level just bought and what it cost, and sent at once.
    ASSERT_EQ(_analytics->Events.size(), 1u);
    EXPECT_EQ(_analytics->Events[0].Name, "upgrade");
    // The level is the new one, 3, while the value is the 200 from row 2, the row that was current
    // before the purchase.
    EXPECT_EQ(_analytics->Events[0].Params, (engine::AnalyticsParams{{"upgrade_name", std::string("turret")},
                                                                     {"upgrade_level", 3},
                                                                     {"upgrade_currency", std::string("soft")},
                                                                     {"upgrade_value", 200}}));
    EXPECT_TRUE(_analytics->Events[0].Flushed);
}

TEST_F(TowerUpgradesTest, APurchaseThatCannotBeMadeDoesNothing) {
    struct Case {
        const char* why;
        int level;
        int money;
    };
    // Row 2 costs 200, so 199 is one short. A cost of 0 means that nothing is for sale, not that
    // the level is free: level 4 stays as it is whatever the money. Level 9 is clamped to row 4
    // and ends the same way, and the saved 9 is not corrected.
    const Case cases[] = {
        {"one coin short", 2, 199},
        {"at the last level (cost 0)", 4, 10'000},
        {"above the table, reading the last row", 9, 10'000},
    };
    // Counted over all the cases and checked once after the loop, as are the sounds and the
    // reports.
    int events = 0;
    Listen(InGameEvents::OnCoinsUIUpdated, [&]() { ++events; });
    Listen(InGameEvents::TowerUpdateBought, [&](EnvironmentType) { ++events; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerData& p = Profile();
        p.TurretTowerLevel = c.level;
        p.Money = c.money;
        // Saved first so that the file matches the memory. The comparison after the refused
        // purchase then shows that the file's content was left alone.
        ASSERT_TRUE(p.Save());
        const auto before = SiegeTests::ReadFile(SavePath());
        _manager->BuyLevel(EnvironmentType::Turret);
        EXPECT_EQ(p.Money, c.money);
        EXPECT_EQ(p.TurretTowerLevel, c.level);
        EXPECT_EQ(SiegeTests::ReadFile(SavePath()), before);
    }
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(_audio->Played.empty());
    EXPECT_TRUE(_analytics->Events.empty());
}

TEST_F(TowerUpgradesTest, OfferRules) {
    // Turret table: unlock level 3, rows cost 100, 200, 300, then 0.
    struct Case {
        const char* what;
        int levelNumber, lastPresented, turretLevel, money;
        bool unlocked, newlyUnlocked, furtherLevel, canBeUpgraded;
    };
    // An upgrade needs all three: the kind unlocked, a further level, and money for the current
    // row. The first case fails on the unlock, the third on 99 against a cost of 100, the last on
    // the missing level; 200 against row 2 is just enough. Being newly unlocked holds only at the
    // unlock level itself and while the last presented number is lower, so at level number 7 it is
    // false even with 1 presented.
    const Case cases[] = {
        {"below the unlock level, rich", 2, 1, 1, 10'000, false, false, true, false},
        {"unlock reached, not yet presented", 3, 1, 1, 100, true, true, true, true},
        {"unlock reached and presented", 3, 3, 1, 99, true, false, true, false},
        {"past the unlock level", 7, 1, 2, 200, true, false, true, true},
        {"last level", 7, 1, 4, 10'000, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData& p = Profile();
        p.LevelNumber = c.levelNumber, p.LastUpgradeUnlockedLevelNumber = c.lastPresented;
        p.TurretTowerLevel = c.turretLevel, p.Money = c.money;
        EXPECT_EQ(_manager->IsUnlocked(EnvironmentType::Turret), c.unlocked);
        EXPECT_EQ(_manager->IsNewlyUnlocked(EnvironmentType::Turret), c.newlyUnlocked);
        EXPECT_EQ(_manager->HasNextLevel(EnvironmentType::Turret), c.furtherLevel);
        EXPECT_EQ(_manager->CanBeUpgraded(EnvironmentType::Turret), c.canBeUpgraded);
    }
    // Presenting an unlock is remembered for every kind at that level number, and saved.
    PlayerData& p = Profile();
    // Back to the state in which the turret counts as newly unlocked, so the false below can only
    // come from the call between.
    p.LevelNumber = 3, p.LastUpgradeUnlockedLevelNumber = 1;
    _manager->MarkUnlockPresented();
    EXPECT_FALSE(_manager->IsNewlyUnlocked(EnvironmentType::Turret));
    EXPECT_EQ(Saved().LastUpgradeUnlockedLevelNumber, 3);
}

TEST_F(TowerUpgradesTest, TheShippedTablesLoadAndAreRegisteredAsTheAsset) {
    // The result holds a problem text when loading fails and is empty on success, so having a
    // value is the failure here.
    auto loaded = TowerUpgradesSettings::TryLoadAsset(TowerUpgradesSettings::DefaultFile());
    ASSERT_FALSE(loaded.has_value()) << *loaded;
    _manager->SetTowerUpgradesSettings(nullptr);  // falls back to the loaded asset
    const auto* asset = engine::Assets::First<TowerUpgradesSettings>();
    ASSERT_NE(asset, nullptr);
    // Compares addresses, not contents: the manager must hand out the registered asset's own table
    // and not a copy of it.
    EXPECT_EQ(&_manager->GetTowerUpgrades(EnvironmentType::Castle), &asset->BarracksTowerUpgrades);

    // Starts below any valid unlock level, since 1 is the lowest accepted. The check at the end of
    // the loop then asks for strictly rising unlock levels in the order the kinds are listed, so
    // no two kinds unlock together.
    int previousUnlock = 0;
    for (EnvironmentType kind : {EnvironmentType::Castle, EnvironmentType::Turret, EnvironmentType::MagicTower,
                                 EnvironmentType::CannonTower, EnvironmentType::ShieldTower}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const TowerUpgrades& table = _manager->GetTowerUpgrades(kind);
        const auto& rows = table.Levels();
        // Stops the test on a short table, because the checks below read the first and last rows.
        ASSERT_GE(rows.size(), 8u);
        // Prices rise level by level and the last row offers nothing more.
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) EXPECT_GT(rows[i].Cost, rows[i - 1].Cost) << i;
        // The first row must have a real price, or the kind could never be upgraded at all.
        EXPECT_GT(rows.front().Cost, 0);
        EXPECT_LE(rows.back().Cost, 0);
        // Capacity never drops with a level.
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].Value1, rows[i - 1].Value1) << i;
        EXPECT_GT(table.LevelForShowingUpgradeUi(), previousUnlock);
        previousUnlock = table.LevelForShowingUpgradeUi();
    }
}

TEST_F(TowerUpgradesTest, BadTablesAreRefusedWithFilePathAndProblem) {
    // One row that is valid for all five kinds: its Value2 of 1 is above 0, as the fire rate
    // needs, and not over 1, as the speed factor needs. A case can therefore fail only on the
    // table it replaces.
    nlohmann::json base;
    for (const char* name : {"BarracksTowerUpgrades", "TurretTowerUpgrades", "MagicTowerUpgrades",
                             "CannonTowerUpgrades", "ShieldTowerUpgrades"})
        base[name] = nlohmann::json::parse(R"({"Levels": [{"Cost": 0, "Value1": 10, "Value2": 1, "Value3": 2}]})");
    // The five good tables with one replaced (or, given an empty text, left out).
    auto with = [&](const std::string& kind, const std::string& table) {
        // Works on a copy, so a case leaves the shared base as it was for the next one.
        nlohmann::json j = base;
        if (table.empty()) j.erase(kind);
        else j[kind] = nlohmann::json::parse(table);
        return j;
    };
    struct Case {
        nlohmann::json json;
        std::string message;
    };
    // A message names the file, then the path down to the value, with indexes counted from 0:
    // Levels[1] is the second level. The misspelt key is refused although Value3 itself may be
    // left out, so a typing error cannot pass as a default.
    const Case cases[] = {
        {with("ShieldTowerUpgrades", ""), "t.json: ShieldTowerUpgrades: missing"},
        {with("CannonTowerUpgrades", R"({"Levels": []})"),
         "t.json: CannonTowerUpgrades.Levels: needs at least one level"},
        {with("CannonTowerUpgrades", R"({"Levels": [{"Cost": 5, "Value1": 1, "Value2": 1, "Valeu3": 2}]})"),
         "t.json: CannonTowerUpgrades.Levels[0].Valeu3: unknown key"},
        {with("CannonTowerUpgrades", R"({"Levels": [{"Cost": 5, "Value1": -1, "Value2": 1}]})"),
         "t.json: CannonTowerUpgrades.Levels[0].Value1: -1 is below the minimum 0"},
        {with("TurretTowerUpgrades",
              R"({"Levels": [{"Cost": 5, "Value1": 1, "Value2": 1}, {"Cost": 0, "Value1": 1, "Value2": 0}]})"),
         "t.json: TurretTowerUpgrades.Levels[1].Value2: the fire rate must be above 0 shots per second"},
        {with("MagicTowerUpgrades", R"({"Levels": [{"Cost": 0, "Value1": 1, "Value2": 1.5}]})"),
         "t.json: MagicTowerUpgrades.Levels[0].Value2: the speed factor must be above 0 and at most 1"},
        {with("BarracksTowerUpgrades",
              R"({"Levels": [{"Cost": 0, "Value1": 1, "Value2": 1}], "LevelIndexesForVisualUpgrade": [0, -1]})"),
         "t.json: BarracksTowerUpgrades.LevelIndexesForVisualUpgrade[1]: -1 is below the minimum 0"},
        {with("BarracksTowerUpgrades",
              R"({"LevelForShowingUpgradeUi": 0, "Levels": [{"Cost": 0, "Value1": 1, "Value2": 1}]})"),
         "t.json: BarracksTowerUpgrades.LevelForShowingUpgradeUi: 0 is below the minimum 1"},
    };
    for (const auto& c : cases) {
        try {
            // The name is only a label for the messages here; the JSON comes from memory and no
            // file is opened.
            TowerUpgradesSettings::FromJson(engine::JsonView(c.json, "t.json"));
            ADD_FAILURE() << "accepted: " << c.json.dump();
        } catch (const engine::DataError& e) {
            // The whole text is compared, so a change of wording in the loader has to be made here
            // too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The unlock level defaults to 2 and Value3 to 0.
    const nlohmann::json ok = with("BarracksTowerUpgrades", R"({"Levels": [{"Cost": 0, "Value1": 1, "Value2": 1}]})");
    const auto settings = TowerUpgradesSettings::FromJson(engine::JsonView(ok, "t.json"));
    // The replaced table gave neither value, so both numbers come from the loader.
    EXPECT_EQ(settings.BarracksTowerUpgrades.LevelForShowingUpgradeUi(), 2);
    EXPECT_EQ(settings.BarracksTowerUpgrades.Levels()[0].Value3, 0.0f);

    auto missing = TowerUpgradesSettings::TryLoadAsset(Folder() + "/none.json");
    ASSERT_TRUE(missing.has_value());
    // Searched for instead of compared, because the text holds the path of the save folder in
    // front of the file name.
    EXPECT_NE(missing->find("none.json: cannot open the file"), std::string::npos) << *missing;
    // A failed load must register nothing. Reading the tables with FromJson above has not
    // registered an asset either, and TearDown removes the one that the shipped tables leave
    // behind.
    EXPECT_EQ(engine::Assets::First<TowerUpgradesSettings>(), nullptr);
}

}  // namespace
