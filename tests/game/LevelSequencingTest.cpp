// Which level comes next and how a finished level is booked: the level queue and its
// loops, the bonus queue and offer, cohort numbers, the biome progression and the
// bookkeeping of level ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/PlayerDataTestSupport.h"
#include "game/battle/Map.h"
#include "game/common/InGameEvents.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapSkinManager.h"
#include "game/interface/UIManager.h"
#include "game/progress/PlayerData.h"

namespace {

using Korvane::Data::MapsList;
using Korvane::Data::PlayerData;
using Korvane::InGame::InGameEvents;
using Korvane::InGame::TutorialInMap;
using Korvane::Managers::GameManager;
using Korvane::Managers::LevelEndReport;
using Korvane::Managers::LevelResult;
using Korvane::Managers::LevelStartParameters;
using Korvane::Managers::LevelType;
using Korvane::Managers::MapSkinManager;
using List = std::vector<std::int32_t>;

struct LevelSpec {
    int number;
    bool boss = false;
    bool rotation = true;
    std::string sprite = "";
    TutorialInMap tutorial = TutorialInMap::None;
};

std::shared_ptr<MapsList> Catalogue(const std::vector<LevelSpec>& specs, MapsList::Kind kind = MapsList::Kind::Normal) {
    auto list = std::make_shared<MapsList>(kind);
    for (const auto& s : specs) {
        MapsList::LevelEntry e;
        e.File = "level_" + std::to_string(s.number) + ".json";
        e.LevelNumber = s.number;
        e.MapName = "Level " + std::to_string(s.number);
        e.BossLevel = s.boss;
        e.InRandomRotation = s.rotation;
        e.BonusLevel = kind == MapsList::Kind::Bonus;
        e.BossLevelSprite = s.sprite;
        e.TutorialInMap = s.tutorial;
        list->AddMap(e);
    }
    return list;
}

// Levels 1..n; every fifth a boss (with a picture), and level 1 out of the random rotation.
std::shared_ptr<MapsList> StandardCatalogue(int n) {
    std::vector<LevelSpec> specs;
    for (int i = 1; i <= n; ++i)
        specs.push_back({i, i % 5 == 0, i != 1, i % 5 == 0 ? "boss_" + std::to_string(i) : ""});
    return Catalogue(specs);
}

class LevelSequencing : public SiegeTests::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        InGameEvents::DeclareAll();
        engine::Random::Shared().Seed(20240501);
        _scene = std::make_unique<engine::Scene>();
        _scene->MakeCurrent();
        game = _scene->CreateObject("GameManager")->AddComponent<GameManager>();
        skins = _scene->CreateObject("MapSkins")->AddComponent<MapSkinManager>();
        ui = _scene->CreateObject("UI")->AddComponent<Korvane::InGame::UIManager>();
        SetSkinCount(3);
        game->LevelEndAnalytics = [this](const LevelEndReport& r) { reports.push_back(r); };
    }
    void TearDown() override {
        for (auto id : _subscriptions) engine::EventHub::Instance().Unsubscribe(id);
        _scene.reset();
        SaveFolderTest::TearDown();
    }
    void SetSkinCount(int k) {
        std::vector<Korvane::InGame::SkinInformation> list(static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) list[static_cast<std::size_t>(i)].SkinId = i + 1;
        skins->SetSkins(list);
    }
    template <class F>
    void Listen(const char* name, F&& handler) {
        _subscriptions.push_back(engine::EventHub::Instance().Subscribe(name, std::forward<F>(handler)));
    }
    PlayerData& P() { return PlayerData::Instance(); }
    PlayerData Saved() { return PlayerData::ProcessPlayerData(SiegeTests::ReadFile(SavePath())); }

    GameManager* game = nullptr;
    MapSkinManager* skins = nullptr;
    Korvane::InGame::UIManager* ui = nullptr;
    std::vector<LevelEndReport> reports;
    std::unique_ptr<engine::Scene> _scene;
    std::vector<engine::SubscriptionId> _subscriptions;
};

TEST_F(LevelSequencing, FirstPassFollowsCatalogueOrderThenTheLevelsNeverPlayed) {
    // Catalogue order is not number order: the first pass follows the catalogue.
    game->SetLevels(Catalogue({{3}, {1}, {2}, {5, true}, {4}}));
    game->CheckLevelsToPlay();
    EXPECT_EQ(P().LevelsToPlay, (List{3, 1, 2, 5, 4}));
    EXPECT_EQ(P().LevelLoop, 1);
    EXPECT_EQ(Saved().LevelsToPlay, (List{3, 1, 2, 5, 4}));

    // A queue with levels left is not touched.
    P().LevelsToPlay = {2};
    game->CheckLevelsToPlay();
    EXPECT_EQ(P().LevelsToPlay, (List{2}));
    EXPECT_EQ(P().LevelLoop, 1);

    // Catalogue 1..30 with 1..28 played: the next loop is [29, 30].
    game->SetLevels(StandardCatalogue(30));
    P().LevelsToPlay.clear();
    P().PlayedLevels.clear();
    for (int i = 28; i >= 1; --i) P().PlayedLevels.push_back(i);
    P().LevelNumber = 29;
    game->CheckLevelsToPlay();
    EXPECT_EQ(P().LevelsToPlay, (List{29, 30}));
    EXPECT_EQ(P().LevelLoop, 2);
    EXPECT_EQ(game->GetNewLevels(), (std::vector<int>{29, 30}));
}

TEST_F(LevelSequencing, OnceEverythingIsPlayedEachLoopIsFourRotationLevelsThenABoss) {
    game->SetLevels(StandardCatalogue(30));
    for (int i = 1; i <= 30; ++i) P().PlayedLevels.push_back(i);
    P().LevelNumber = 31;
    P().LevelLoop = 2;

    auto refill = [&] {
        P().LevelsToPlay.clear();
        game->CheckLevelsToPlay();
        return P().LevelsToPlay;
    };
    std::set<int> seenRotation, seenBoss;
    List first;
    for (int loop = 0; loop < 60; ++loop) {
        List q = refill();
        if (loop == 0) first = q;
        ASSERT_EQ(q.size(), 5u) << "loop " << loop;
        std::set<int> distinct(q.begin(), q.begin() + 4);
        EXPECT_EQ(distinct.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NE(q[static_cast<std::size_t>(i)] % 5, 0) << "a boss among the rotation levels";
            EXPECT_NE(q[static_cast<std::size_t>(i)], 1) << "a level out of rotation was drawn";
            seenRotation.insert(q[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(q[4] % 5, 0) << "the fifth entry is not a boss";
        seenBoss.insert(q[4]);
    }
    EXPECT_EQ(P().LevelLoop, 62);
    EXPECT_EQ(Saved().LevelsToPlay, P().LevelsToPlay);
    // Every rotation level and every boss comes up over enough loops.
    EXPECT_EQ(seenRotation.size(), 23u);
    EXPECT_EQ(seenBoss.size(), 6u);

    // The shared random source decides the sets: the same seed gives the same loop.
    engine::Random::Shared().Seed(20240501);
    EXPECT_EQ(refill(), first);
}

TEST_F(LevelSequencing, SmallRotationPoolsStillFillTheQueue) {
    struct Case {
        const char* name;
        std::vector<LevelSpec> levels;
        std::size_t size;
    };
    const Case cases[] = {
        // Two rotation levels and no boss: both, then one of them again.
        {"two rotation levels, no boss", {{1, false, true}, {2, false, true}, {3, false, false}}, 3},
        // Only a boss: just the boss.
        {"boss only", {{1, false, false}, {2, true, false}}, 1},
        // Nothing to draw from: the catalogue again, so there is always a level to start.
        {"nothing drawable", {{1, false, false}, {2, false, false}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->SetLevels(Catalogue(c.levels));
        P().PlayedLevels.clear();
        for (const auto& l : c.levels) P().PlayedLevels.push_back(l.number);
        P().LevelsToPlay.clear();
        P().LevelLoop = 3;
        game->CheckLevelsToPlay();
        ASSERT_EQ(P().LevelsToPlay.size(), c.size);
        EXPECT_EQ(P().LevelLoop, 4);
    }
    // The "nothing drawable" fallback is the catalogue order.
    EXPECT_EQ(P().LevelsToPlay, (List{1, 2}));

    // An empty catalogue queues nothing and counts no loop.
    game->SetLevels(Catalogue({}));
    P().LevelsToPlay.clear();
    game->CheckLevelsToPlay();
    EXPECT_TRUE(P().LevelsToPlay.empty());
    EXPECT_EQ(P().LevelLoop, 4);
}

TEST_F(LevelSequencing, OldSavesGetTheLevelsBehindThePlayerMarkedAsPlayed) {
    // A version 3 record: no played-levels list, LevelNumber 7, two levels still queued.
    SiegeTests::RecordBuilder r;
    r.I32(3).B(true).B(true).B(true).I32(500).B(true).I32(9).I32(1).B(false).I32(0);
    r.I64(SiegeTests::FixedNow().Ticks | 0x4000000000000000LL);
    r.I32(7).B(true).I32(1).I32(1).I32(1).List({8, 9});
    r.I32(1).I32(1).I32(2).List({}).B(false).B(false).B(false).I32(1);
    SiegeTests::WriteFile(SavePath(), r.bytes);
    ASSERT_EQ(P().LevelNumber, 7);
    ASSERT_TRUE(P().PlayedLevels.empty());

    game->SetLevels(Catalogue({{12}, {3}, {1}, {2}, {10}, {4}, {6}, {5}, {8}, {7}, {9}, {11}}));
    game->CheckLevelsToPlay();
    EXPECT_EQ(P().PlayedLevels, (List{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(P().LevelsToPlay, (List{8, 9}));  // the queue was not empty: left as it was
    EXPECT_EQ(P().LevelLoop, 1);
    PlayerData saved = Saved();
    EXPECT_EQ(saved.PlayedLevels, (List{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(saved.Money, 500);

    // Further past the catalogue than it is long: all of it; LevelNumber 1 marks nothing.
    P().PlayedLevels.clear();
    P().LevelNumber = 40;
    game->CheckLevelsToPlay();
    EXPECT_EQ(P().PlayedLevels.size(), 12u);
    P().PlayedLevels.clear();
    P().LevelNumber = 1;
    game->CheckLevelsToPlay();
    EXPECT_TRUE(P().PlayedLevels.empty());
}

TEST_F(LevelSequencing, BonusQueueDependsOnTheLevelCount) {
    // 103 is out of the random rotation.
    game->SetBonusLevels(
        Catalogue({{101}, {102}, {103, false, false}, {104}, {105}, {106}, {107}}, MapsList::Kind::Bonus));
    struct Case {
        int levelCount;
        List expected;  // empty: shuffled, checked as a set
    };
    const Case cases[] = {
        {19, {101, 102, 103, 104, 105, 106, 107}},
        {20, {101, 102, 104, 105, 106, 107}},
        {21, {}},
    };
    int loop = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelCount);
        P().LevelCount = c.levelCount;
        P().BonusLevelsToPlay.clear();
        game->CheckBonusLevelsToPlay();
        EXPECT_EQ(P().BonusLevelLoop, ++loop);
        EXPECT_EQ(Saved().BonusLevelsToPlay, P().BonusLevelsToPlay);
        if (!c.expected.empty()) {
            EXPECT_EQ(P().BonusLevelsToPlay, c.expected);
        } else {
            List sorted = P().BonusLevelsToPlay;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (List{101, 102, 104, 105, 106, 107}));
        }
    }
    // Shuffled above 20: some refill comes out of catalogue order.
    bool reordered = false;
    for (int i = 0; i < 10 && !reordered; ++i) {
        P().BonusLevelsToPlay.clear();
        game->CheckBonusLevelsToPlay();
        reordered = P().BonusLevelsToPlay != List{101, 102, 104, 105, 106, 107};
    }
    EXPECT_TRUE(reordered);

    // A queue with levels left stays; an empty bonus catalogue counts no loop.
    P().BonusLevelsToPlay = {105};
    int loops = P().BonusLevelLoop;
    game->CheckBonusLevelsToPlay();
    EXPECT_EQ(P().BonusLevelsToPlay, (List{105}));
    game->SetBonusLevels(Catalogue({}, MapsList::Kind::Bonus));
    P().BonusLevelsToPlay.clear();
    game->CheckBonusLevelsToPlay();
    EXPECT_EQ(P().BonusLevelLoop, loops);
}

TEST_F(LevelSequencing, CohortNumbersAndTheBonusOffer) {
    game->SetBonusLevels(Catalogue({{101}}, MapsList::Kind::Bonus));
    P().BonusLevelsToPlay = {101};
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE(n);
        P().LevelNumber = n;
        EXPECT_EQ(game->GetLevelNumberInCohort(), (n - 1) % 5 + 1);
        EXPECT_EQ(game->NeedToShowBonusLevelOffer(), n == 6 || n == 11 || n == 16 || n == 21);
    }
    P().LevelNumber = -3;  // a damaged save
    EXPECT_EQ(game->GetLevelNumberInCohort(), 2);

    // No bonus level to play: no offer.
    P().LevelNumber = 11;
    P().BonusLevelsToPlay.clear();
    EXPECT_FALSE(game->NeedToShowBonusLevelOffer());
}

TEST_F(LevelSequencing, BiomesChangeEveryTenLevelsAndWrapAfterTheLast) {
    game->SetLevels(StandardCatalogue(60));
    for (int i = 0; i < 3; ++i)
        for (int n = 1; n <= 20; ++n) P().LevelsToPlay.push_back(n);
    // Skin of the level now current, for LevelNumber 1..51, with three skins.
    for (int expectedLevel = 2; expectedLevel <= 51; ++expectedLevel) {
        game->OnMapCompleted(true, false);
        ASSERT_EQ(P().LevelNumber, expectedLevel);
        int band = (expectedLevel - 1) / 10;  // 0 for 1..10, 1 for 11..20, ...
        EXPECT_EQ(P().CurrentMapSkinId, band % 3 + 1) << "level " << expectedLevel;
    }
    EXPECT_EQ(Saved().CurrentMapSkinId, 3);  // level 51: the sixth band, the third skin again

    // Within the skins a jump sets the skin of the band directly.
    P().LevelNumber = 25;
    P().CurrentMapSkinId = 1;
    game->UpdateMapSkinId();
    EXPECT_EQ(P().CurrentMapSkinId, 3);

    // The override replaces the saved skin for the level start only.
    game->SetOverrideMapSkinId(2);
    EXPECT_EQ(game->GetMapSkinId(), 2);
    EXPECT_EQ(P().CurrentMapSkinId, 3);
}

TEST_F(LevelSequencing, AWonLevelMovesOnAndIsReported) {
    game->SetLevels(StandardCatalogue(10));
    P().LevelsToPlay = {4, 5, 6};
    P().PlayedLevels = {1, 2, 3};
    P().LevelNumber = 4;
    P().LevelLoop = 1;
    P().LevelCount = 7;
    P().BonusLevelSuggestedOnCurrentLevel = true;
    game->SetCurrentLevelStartParameters(LevelStartParameters(4, 7, "Level 4", 1, LevelType::Normal));
    game->SetLevelStartTime(10.0f);
    _scene->mutableTime().unscaledTime = 52.2;
    ui->MapProgressionValue = [] { return 0.625f; };  // 62.5 rounds to the even 62

    int levelNumberSeenByListener = 0;
    game->AddCompletionListener([&](bool win, bool bonus) {
        EXPECT_TRUE(win);
        EXPECT_FALSE(bonus);
        levelNumberSeenByListener = P().LevelNumber;
    });
    game->OnMapCompleted(true, false);

    EXPECT_EQ(levelNumberSeenByListener, 5);
    PlayerData saved = Saved();
    EXPECT_EQ(saved.LevelNumber, 5);
    EXPECT_EQ(saved.LevelsToPlay, (List{5, 6}));
    EXPECT_EQ(saved.PlayedLevels, (List{1, 2, 3, 4}));
    EXPECT_TRUE(saved.CurrentLevelNotStarted);
    EXPECT_FALSE(saved.BonusLevelSuggestedOnCurrentLevel);
    EXPECT_EQ(P().LevelFinishedAfterLastAd, 1);
    EXPECT_TRUE(P().LastLevelIsWin);
    ASSERT_EQ(reports.size(), 1u);
    const LevelEndReport& r = reports[0];
    EXPECT_EQ(r.LevelNumber, 4);
    EXPECT_EQ(r.LevelCount, 7);
    EXPECT_EQ(r.LevelName, "Level 4");
    EXPECT_EQ(r.LevelLoop, 1);
    EXPECT_EQ(r.Result, LevelResult::Win);
    EXPECT_EQ(r.SpentSeconds, 43);  // 42.2 s rounded up
    EXPECT_EQ(r.Progress, 62);
    EXPECT_EQ(r.Type, LevelType::Normal);

    // A level already in the played list is not listed twice.
    P().LevelsToPlay = {2};
    game->OnMapCompleted(true, false);
    EXPECT_EQ(P().PlayedLevels, (List{1, 2, 3, 4}));
}

TEST_F(LevelSequencing, LostBonusTutorialAndSkippedLevelsAreBookedTheirOwnWay) {
    game->SetLevels(StandardCatalogue(10));
    P().LevelsToPlay = {4, 5};
    P().BonusLevelsToPlay = {101, 102};
    P().LevelNumber = 4;
    P().BonusLevelLoop = 2;

    // Lost: nothing moves, nothing is reported.
    game->OnMapCompleted(false, false);
    EXPECT_EQ(P().LevelNumber, 4);
    EXPECT_EQ(P().LevelsToPlay, (List{4, 5}));
    EXPECT_FALSE(P().LastLevelIsWin);
    EXPECT_EQ(P().LevelFinishedAfterLastAd, 1);
    EXPECT_TRUE(reports.empty());

    // Bonus: its head goes, the normal queue stays; reported with full progress.
    ui->MapProgressionValue = [] { return 0.3f; };
    game->OnMapCompleted(true, true);
    EXPECT_EQ(Saved().BonusLevelsToPlay, (List{102}));
    EXPECT_EQ(P().LevelNumber, 4);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Type, LevelType::Bonus);
    EXPECT_EQ(reports[0].Progress, 100);
    EXPECT_EQ(reports[0].LevelLoop, 2);

    // Skipped: booked as passed, not reported here.
    game->SkipLevel();
    EXPECT_EQ(Saved().LevelNumber, 5);
    EXPECT_EQ(P().LevelsToPlay, (List{5}));
    EXPECT_EQ(P().PlayedLevels, (List{4}));
    EXPECT_EQ(reports.size(), 1u);
    // Before any level has started, the report parameters name the level just left.
    LevelStartParameters p = game->GetLevelStartParameters();
    EXPECT_EQ(p, LevelStartParameters(4, 0, "", 0, LevelType::Normal));

    // The tutorial level only marks the tutorial done; the listeners still hear of it.
    bool told = false;
    game->AddCompletionListener([&](bool, bool) { told = true; });
    game->SetTutorialStarted(true);
    int finished = P().LevelFinishedAfterLastAd;
    game->OnMapCompleted(true, false);
    EXPECT_TRUE(Saved().TutorialCompleted);
    EXPECT_EQ(P().LevelNumber, 5);
    EXPECT_EQ(P().LevelFinishedAfterLastAd, finished);
    EXPECT_TRUE(told);
}

TEST_F(LevelSequencing, InLevelTutorialsCountAsSeenWonOrLost) {
    struct Case {
        TutorialInMap tutorial;
        bool win;
        bool turret, bonus;
    };
    const Case cases[] = {
        {TutorialInMap::TurretTutorial, false, true, false},
        {TutorialInMap::BonusLevelTutorial, true, false, true},
        {TutorialInMap::None, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tutorial));
        P().TurretTutorialCompleted = P().BonusLevelTutorialCompleted = false;
        P().LevelsToPlay = {1};
        int ended = 0;
        game->EndTurretTutorialHook = [&] { ++ended; };
        MapsList::LevelEntry level;
        level.LevelNumber = 1;
        level.TutorialInMap = c.tutorial;
        game->SetCurrentLevel(level);
        game->OnMapCompleted(c.win, false);
        PlayerData saved = Saved();
        EXPECT_EQ(saved.TurretTutorialCompleted, c.turret);
        EXPECT_EQ(saved.BonusLevelTutorialCompleted, c.bonus);
        EXPECT_EQ(ended, c.turret || c.bonus ? 1 : 0);
    }
}

TEST_F(LevelSequencing, LevelChangedAnnouncesTheComingBoss) {
    game->SetLevels(Catalogue(
        {{1}, {2}, {3}, {4}, {5}, {6, true, true, "boss_six"}, {7, true, true, "boss_seven"}, {8, true, true, ""}}));
    std::vector<std::pair<int, std::string>> heard;
    Listen(InGameEvents::OnLevelChanged, [&](int cohort, std::string picture) { heard.emplace_back(cohort, picture); });
    struct Case {
        List queue;
        int levelNumber;
        std::string picture;
    };
    const Case cases[] = {
        {{1, 7, 6}, 2, "boss_seven"},         // the first boss within the next five
        {{1, 2, 3, 4, 5, 7}, 5, "boss_six"},  // none within five: the catalogue's first boss
        {{99, 8, 7}, 6, ""},                  // an unknown head is passed over; a boss without a picture shows none
    };
    for (const auto& c : cases) {
        P().LevelsToPlay = c.queue;
        P().LevelNumber = c.levelNumber;
        game->SendLevelChangedEvent();
    }
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], (std::pair<int, std::string>{2, "boss_seven"}));
    EXPECT_EQ(heard[1], (std::pair<int, std::string>{5, "boss_six"}));
    EXPECT_EQ(heard[2], (std::pair<int, std::string>{1, ""}));

    // No boss level at all: no picture.
    game->SetLevels(Catalogue({{1}, {2}}));
    EXPECT_EQ(game->GetComingBossLevelSprite(), "");
}

}  // namespace
