/*
 * Sends analytics events and compares the recorded row with the expected one: its name, its
 * parameters in order, and whether it was flushed. One parameterised test runs a table of cases,
 * each holding a lambda that sends a single event and the row it should leave in the fixture's
 * Analytics recorder. Small builders assemble the key groups that several events share. The later
 * tests cover the on/off preference, which survives a reset through a file in the save folder, and
 * the route from the game's level end to the recorded rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/FileStorage.h"
#include "game/AdsTestFixture.h"
#include "game/ads_analytics/AnalyticsPreference.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/progress/PlayerData.h"

namespace {

using engine::AnalyticsParams;
using Korvane::AppMetricas::AdType;
using Korvane::AppMetricas::AnalyticsPreference;
using Korvane::AppMetricas::AppMetricaEvents;
using Korvane::InGame::EnvironmentType;
using Korvane::InGame::SkinRarity;
using Korvane::Managers::LevelResult;
using Korvane::Managers::LevelType;
using S = std::string;

// Builds the level block shared by level_start, level_finish and the long form of video_ads_watch.
// The name is passed already converted ("twin_fords", not "Twin Fords"), so the conversion is
// tested rather than repeated here. Difficulty and loop are constants: a send call with loop 5
// still expects level_loop 1, and the loop count shows only through level_random.
AnalyticsParams LevelKeys(int number, S name, int count, S type, bool random) {
    return {{"level_number", number},    {"level_name", name}, {"level_count", count},  {"level_type", type},
            {"level_diff", S("medium")}, {"level_loop", 1},    {"level_random", random}};
}

// Takes the first list by value, so the copy can be extended and returned. The second list goes at
// the end because the comparison is element by element: the same keys in another order would fail.
AnalyticsParams Join(AnalyticsParams a, const AnalyticsParams& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The connection default of 1 pairs with EventCase::network being true by default. A case that
// turns the network off has to pass 0 here as well.
AnalyticsParams AdKeys(S type, S placement, S result, int connection = 1) {
    return {{"ad_type", type}, {"placement", placement}, {"result", result}, {"connection", connection}};
}

// Cases fill this by position, so the two defaulted fields at the end can be left out, but not
// skipped: turning the network off means writing the attempts too, as in "false, 0, false".
struct EventCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // characters GoogleTest accepts there.
    const char* name;
    // The call is stored, not made, because the table is built before a fixture exists to record
    // the event.
    std::function<void()> send;
    S event;
    AnalyticsParams params;
    // Level, upgrade, skin, tutorial and long-form watch rows expect a flush; the other ad rows
    // and rate_us do not.
    bool flushed;
    // Decides show_reason in rate_us: 1 expects "new_player", 2 expects "retry".
    int rateUsAttempts = 0;
    bool network = true;
};

class AppMetricaEventsTest : public SiegeTests::AdsFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AppMetricaEventsTest, BuildsItsRow) {
    const EventCase& c = GetParam();
    // The attempt count and the network state are inputs the event picks up by itself rather than
    // through its arguments, so both must be in place before send runs.
    Korvane::Data::PlayerData::Instance().RateUsAttempts = c.rateUsAttempts;
    Platform->NetworkReachable = c.network;
    c.send();
    // Stops the test here unless exactly one row was recorded; going on with an empty list would
    // make the index below read out of bounds.
    ASSERT_EQ(Analytics->Events.size(), 1u);
    const auto& e = Analytics->Events[0];
    EXPECT_EQ(e.Name, c.event);
    EXPECT_EQ(e.Params, c.params);
    EXPECT_EQ(e.Flushed, c.flushed);
}

// Shorthands for the table. Being constants at namespace scope, they can be used inside the
// lambdas without a capture.
const auto kBonus = LevelType::Bonus;
const auto kNormal = LevelType::Normal;

// Names are lower-cased and each space becomes one underscore, so "Dragon's  Den-2" with its two
// spaces gives "dragon's__den-2". Loops 0 and 1 expect level_random false, 2 and above true.
// Values cast from outside an enum check the fallbacks: level type 9 gives "normal", result 7
// gives "win", ad type 5 gives "interstitial". Upgrade names do not follow the enum: Castle is
// sent as "barracks", while GoldMine and CastleBoss give "unknown".
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, AppMetricaEventsTest,
    ::testing::Values(
        EventCase{"LevelStartNameLowerCasedWithUnderscores",
                  [] { AppMetricaEvents::SendLevelStartEvent(7, 12, "Twin Fords", 1, kNormal); }, "level_start",
                  LevelKeys(7, "twin_fords", 12, "normal", false), true},
        EventCase{"LevelStartOtherCharactersUnchanged",
                  [] { AppMetricaEvents::SendLevelStartEvent(3, 4, "Dragon's  Den-2", 0, LevelType::Tutorial); },
                  "level_start", LevelKeys(3, "dragon's__den-2", 4, "tutorial", false), true},
        EventCase{"LevelStartRandomFromLoopTwo", [] { AppMetricaEvents::SendLevelStartEvent(2, 30, "Gold", 2, kBonus); },
                  "level_start", LevelKeys(2, "gold", 30, "bonus", true), true},
        EventCase{"LevelStartUnknownTypeIsNormal",
                  [] { AppMetricaEvents::SendLevelStartEvent(2, 30, "", 5, static_cast<LevelType>(9)); }, "level_start",
                  LevelKeys(2, "", 30, "normal", true), true},
        EventCase{"LevelFinishWin",
                  [] { AppMetricaEvents::SendLevelEndEvent(7, 12, "Twin Fords", 1, LevelResult::Win, 95, 100, kNormal); },
                  "level_finish",
                  Join(LevelKeys(7, "twin_fords", 12, "normal", false), {{"result", S("win")}, {"time", 95}, {"progress", 100}}),
                  true},
        EventCase{"LevelFinishLose",
                  [] { AppMetricaEvents::SendLevelEndEvent(1, 1, "A", 3, LevelResult::Lose, 20, 13, kNormal); },
                  "level_finish",
                  Join(LevelKeys(1, "a", 1, "normal", true), {{"result", S("lose")}, {"time", 20}, {"progress", 13}}), true},
        EventCase{"LevelFinishRestart",
                  [] { AppMetricaEvents::SendLevelEndEvent(1, 1, "A", 1, LevelResult::Restart, 0, 0, kNormal); },
                  "level_finish",
                  Join(LevelKeys(1, "a", 1, "normal", false), {{"result", S("restart")}, {"time", 0}, {"progress", 0}}), true},
        EventCase{"LevelFinishReturnToMenu",
                  [] { AppMetricaEvents::SendLevelEndEvent(1, 1, "A", 1, LevelResult::ReturnToMenu, 5, 40, kBonus); },
                  "level_finish",
                  Join(LevelKeys(1, "a", 1, "bonus", false), {{"result", S("return_to_menu")}, {"time", 5}, {"progress", 40}}),
                  true},
        EventCase{"LevelFinishSkip",
                  [] { AppMetricaEvents::SendLevelEndEvent(1, 1, "A", 1, LevelResult::SkipLevel, 5, 40, kNormal); },
                  "level_finish",
                  Join(LevelKeys(1, "a", 1, "normal", false), {{"result", S("skip_level")}, {"time", 5}, {"progress", 40}}),
                  true},
        EventCase{"LevelFinishResultOutOfRangeIsWin",
                  [] { AppMetricaEvents::SendLevelEndEvent(1, 1, "A", 1, static_cast<LevelResult>(7), 5, 40, kNormal); },
                  "level_finish",
                  Join(LevelKeys(1, "a", 1, "normal", false), {{"result", S("win")}, {"time", 5}, {"progress", 40}}), true},
        EventCase{"AvailableSuccess",
                  [] { AppMetricaEvents::SendVideoAdsAvailable(AdType::Rewarded, "reward_freeze", true); },
                  "video_ads_available", AdKeys("rewarded", "reward_freeze", "success"), false},
        EventCase{"AvailableNotAvailableWithoutNetwork",
                  [] { AppMetricaEvents::SendVideoAdsAvailable(AdType::Interstitial, "interstitial_after_level", false); },
                  "video_ads_available", AdKeys("interstitial", "interstitial_after_level", "not_available", 0), false, 0,
                  false},
        EventCase{"StartedStartBanner", [] { AppMetricaEvents::SendVideoAdsStarted(AdType::Banner, "b", true); },
                  "video_ads_started", AdKeys("banner", "b", "start"), false},
        EventCase{"StartedFailedUnknownAdTypeIsInterstitial",
                  [] { AppMetricaEvents::SendVideoAdsStarted(static_cast<AdType>(5), "p", false); }, "video_ads_started",
                  AdKeys("interstitial", "p", "failed"), false},
        EventCase{"WatchShortForm", [] { AppMetricaEvents::SendVideoAdsWatch(AdType::Rewarded, "reward_freeze", "canceled"); },
                  "video_ads_watch", AdKeys("rewarded", "reward_freeze", "canceled"), false},
        EventCase{"WatchLongFormWithoutNetwork",
                  [] {
                      // The extra level arguments select the long form, which appends the level
                      // block after the ad keys and is flushed, unlike the short form. Loop 2
                      // makes level_random true, and the missing network makes connection 0.
                      AppMetricaEvents::SendVideoAdsWatch(AdType::Rewarded, "reward_after_level", "watched", 7, 12,
                                                          "Twin Fords", 2, kNormal);
                  },
                  "video_ads_watch",
                  Join(AdKeys("rewarded", "reward_after_level", "watched", 0), LevelKeys(7, "twin_fords", 12, "normal", true)),
                  true, 0, false},
        EventCase{"RateUsFirstShowingIsANewPlayer", [] { AppMetricaEvents::SendRateUs(0); }, "rate_us",
                  {{"show_reason", S("new_player")}, {"rate_result", 0}}, false, 1},
        EventCase{"RateUsLaterShowingsRetry", [] { AppMetricaEvents::SendRateUs(4); }, "rate_us",
                  {{"show_reason", S("retry")}, {"rate_result", 4}}, false, 2},
        EventCase{"UpgradeBarracks", [] { AppMetricaEvents::SendUpgradeEvent(EnvironmentType::Castle, 3, 250); }, "upgrade",
                  {{"upgrade_name", S("barracks")}, {"upgrade_level", 3}, {"upgrade_currency", S("soft")}, {"upgrade_value", 250}},
                  true},
        EventCase{"UpgradeTurret", [] { AppMetricaEvents::SendUpgradeEvent(EnvironmentType::Turret, 2, 1); }, "upgrade",
                  {{"upgrade_name", S("turret")}, {"upgrade_level", 2}, {"upgrade_currency", S("soft")}, {"upgrade_value", 1}},
                  true},
        EventCase{"UpgradeMagic", [] { AppMetricaEvents::SendUpgradeEvent(EnvironmentType::MagicTower, 2, 1); }, "upgrade",
                  {{"upgrade_name", S("magic")}, {"upgrade_level", 2}, {"upgrade_currency", S("soft")}, {"upgrade_value", 1}},
                  true},
        EventCase{"UpgradeCannon", [] { AppMetricaEvents::SendUpgradeEvent(EnvironmentType::CannonTower, 2, 1); }, "upgrade",
                  {{"upgrade_name", S("cannon")}, {"upgrade_level", 2}, {"upgrade_currency", S("soft")}, {"upgrade_value", 1}},
                  true},
        EventCase{"UpgradeShield", [] { AppMetricaEvents::SendUpgradeEvent(EnvironmentType::ShieldTower, 2, 1); }, "upgrade",
                  {{"upgrade_name", S("shield_tower")}, {"upgrade_level", 2}, {"upgrade_currency", S("soft")}, {"upgrade_value", 1}},
                  true},
        EventCase{"UpgradeGoldMineIsUnknown", [] { AppMetricaEvents::SendUpgradeEvent(EnvironmentType::GoldMine, 2, 1); },
                  "upgrade",
                  {{"upgrade_name", S("unknown")}, {"upgrade_level", 2}, {"upgrade_currency", S("soft")}, {"upgrade_value", 1}},
                  true},
        EventCase{"UpgradeBossCastleIsUnknown", [] { AppMetricaEvents::SendUpgradeEvent(EnvironmentType::CastleBoss, 2, 1); },
                  "upgrade",
                  {{"upgrade_name", S("unknown")}, {"upgrade_level", 2}, {"upgrade_currency", S("soft")}, {"upgrade_value", 1}},
                  true},
        EventCase{"SkinUnlockIdAsText", [] { AppMetricaEvents::SendSkinUnlockEvent(12, "Golden Crown", SkinRarity::Epic); },
                  "skin_unlock",
                  {{"skin_type", S("helmet")}, {"skin_id", S("12")}, {"skin_name", S("golden_crown")},
                   {"skin_rarity", S("epic")}, {"unlock_type", S("random_currency")}},
                  true},
        EventCase{"SkinUnlockCommon", [] { AppMetricaEvents::SendSkinUnlockEvent(3, "Iron", SkinRarity::Common); },
                  "skin_unlock",
                  {{"skin_type", S("helmet")}, {"skin_id", S("3")}, {"skin_name", S("iron")}, {"skin_rarity", S("common")},
                   {"unlock_type", S("random_currency")}},
                  true},
        EventCase{"Tutorial", [] { AppMetricaEvents::SendTutorialEvent("01_input_basics"); }, "tutorial",
                  {{"step_name", S("01_input_basics")}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs its own class because GoogleTest requires one fixture class per suite, and these tests
// take no parameter.
class AnalyticsSwitchTest : public SiegeTests::AdsFixture {};

TEST_F(AnalyticsSwitchTest, SwitchedOffNothingIsReportedAndTheChoiceIsKeptNextToTheSave) {
    // Taken before the switch is touched, so the comparison further down can show that the choice
    // did not end up in the player's saved fields.
    const std::string profileBefore = SiegeTests::DescribeSavedFields(Korvane::Data::PlayerData::Instance());
    EXPECT_TRUE(AnalyticsPreference::Enabled());
    // Asserted because everything after it depends on the switch really being off.
    ASSERT_TRUE(AnalyticsPreference::SetEnabled(false));
    AppMetricaEvents::SendTutorialEvent("01_input_basics");
    EXPECT_TRUE(Analytics->Events.empty());
    // A tutorial event is normally flushed, so this shows that the flush is suppressed along with
    // the row.
    EXPECT_EQ(Analytics->Flushes, 0);
    EXPECT_EQ(AnalyticsPreference::FilePath(), Folder() + "/preferences.json");

    // Without this the next check could pass on a value still held in memory; after it, the stored
    // choice has to be found again.
    AnalyticsPreference::Reset();  // as on the next start
    EXPECT_FALSE(AnalyticsPreference::Enabled());
    EXPECT_EQ(SiegeTests::DescribeSavedFields(Korvane::Data::PlayerData::Instance()), profileBefore);
    ASSERT_TRUE(AnalyticsPreference::SetEnabled(true));
    AppMetricaEvents::SendTutorialEvent("02_input_selectmany");
    // Just one name is expected although two tutorial events were sent: the one sent while
    // switched off is dropped, not held back and delivered later.
    EXPECT_EQ(Analytics->Names(), std::vector<std::string>{"tutorial"});
}

// The text is JSON cut off before its closing bracket. It is written before the first call to
// Enabled() in this test, so the fallback is reached while reading a file that exists but cannot
// be parsed.
TEST_F(AnalyticsSwitchTest, ABrokenPreferencesFileLeavesAnalyticsOn) {
    ASSERT_TRUE(engine::FileStorage::WriteAtomic(Folder() + "/preferences.json", std::string_view("[1, 2")));
    EXPECT_TRUE(AnalyticsPreference::Enabled());
}

}  // namespace

namespace {

// Goes through the fixture's Game object instead of calling the senders with hand-written level
// data.
class LevelReportsTest : public SiegeTests::AdsFixture {};

TEST_F(LevelReportsTest, TheGameFlowsLevelEndReachesTheLog) {
    // Time 33, progress 47 and loop 1 are passed in. The level's number, name and count are not,
    // so the expected 7, "twin_fords" and 12 have to come from the game itself.
    Game->ReportLevelEnd(LevelResult::Lose, 33, 47, 1, LevelType::Normal);
    AppMetricaEvents::ReportLevelStart(Game->GetLevelStartParameters());
    ASSERT_EQ(Analytics->Names(), (std::vector<std::string>{"level_finish", "level_start"}));
    EXPECT_EQ(Analytics->Events[0].Params, Join(LevelKeys(7, "twin_fords", 12, "normal", false),
                                                {{"result", S("lose")}, {"time", 33}, {"progress", 47}}));
    // level_random is true here but false in the row before, for the same level: the start
    // parameters carry the game's own loop, while the end report used the 1 passed to it.
    EXPECT_EQ(Analytics->Events[1].Params, LevelKeys(7, "twin_fords", 12, "normal", true));
}

}  // namespace
