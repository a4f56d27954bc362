/*
 * Checks the player profile end to end: its binary record, loading records of older versions,
 * saving, recovery from unreadable files, and the time type stored in it. Stored produces both a
 * hand-built record and the profile that record should load into, and the tests compare the two
 * sides through DescribeSavedFields or as raw bytes. Parsing alone is tested with
 * ProcessPlayerData, while the path through the file uses the shared PlayerData::Instance(). That
 * instance reads its file on first access, so a test must write the file before calling it, or
 * call ResetInstance() to force another load. The fixture supplies a separate folder and a fixed
 * clock, which makes whole records comparable byte for byte.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/events/EventHub.h"
#include "game/common/InGameEvents.h"
#include "game/progress/DateTime.h"
#include "game/progress/PlayerData.h"
#include "game/PlayerDataTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Korvane::Data::DateTime;
using Korvane::Data::PlayerData;
using Korvane::Data::PlayerDataError;
using SiegeTests::Bytes;
using SiegeTests::DescribeSavedFields;
using SiegeTests::FixedNow;
using SiegeTests::ReadFile;
using SiegeTests::RecordBuilder;
using SiegeTests::WriteFile;

// Hand-built record of the layout table, independent of GetBinaryData: `version` decides
// which blocks are present, exactly as the file format grew.
struct Stored {
    // Except for SoundOn and BonusTutorial, each default here differs from the value in a new
    // profile. A field that is skipped while loading therefore shows up as a mismatch instead of
    // passing by coincidence. Keep that property when changing a number.
    bool VibrationOn = false, SoundOn = true, MusicOn = false;
    std::int32_t Money = 1234;
    bool PrivacyAndTermsAccepted = true;
    std::int32_t LevelCount = 57, LevelLoop = 2;
    bool Rated = true;
    std::int32_t RateUsAttempts = 3;
    std::int64_t RateUsTicks = 638'000'000'000'000'000;
    std::int32_t LevelNumber = 42;
    bool TutorialCompleted = true;
    std::int32_t Barracks = 4, Turret = 3, Magic = 2;
    std::vector<std::int32_t> LevelsToPlay{7, 9, 11};
    std::int32_t Cannon = 5, MapSkin = 3, RewardMultiplier = 4;
    std::vector<std::int32_t> BonusLevelsToPlay{2, 1};
    bool BonusSuggested = true, TurretTutorial = true, BonusTutorial = false;
    std::int32_t LastUpgradeUnlocked = 10;
    std::vector<std::int32_t> PlayedLevels{1, 2, 3, 4};
    std::int32_t Shield = 6, HelmetSkin = 4;
    std::vector<std::int32_t> UnlockedHelmetSkins{1, 4};
    std::int32_t BonusLevelLoop = 1;
    bool CurrentLevelNotStarted = true, Reserved = true;

    // Fields are appended in file order and each version only adds to the end, so the checks are
    // cumulative: version 5 gets the blocks of 3, 4 and 5. With the default lists, version 2 takes
    // 66 bytes and version 8 takes 143. Any version number is written as given, but nothing below
    // 3 or above 8 changes the layout.
    Bytes Record(std::int32_t version) const {
        RecordBuilder r;
        r.I32(version).B(VibrationOn).B(SoundOn).B(MusicOn).I32(Money).B(PrivacyAndTermsAccepted);
        r.I32(LevelCount).I32(LevelLoop).B(Rated).I32(RateUsAttempts).I64(RateUsTicks | (1ll << 62));
        r.I32(LevelNumber).B(TutorialCompleted).I32(Barracks).I32(Turret).I32(Magic).List(LevelsToPlay);
        if (version >= 3) {
            r.I32(Cannon).I32(MapSkin).I32(RewardMultiplier).List(BonusLevelsToPlay);
            r.B(BonusSuggested).B(TurretTutorial).B(BonusTutorial).I32(LastUpgradeUnlocked);
        }
        if (version >= 4) r.List(PlayedLevels);
        if (version >= 5) r.I32(Shield);
        if (version >= 6) r.I32(HelmetSkin).List(UnlockedHelmetSkins).I32(BonusLevelLoop);
        if (version >= 7) r.B(CurrentLevelNotStarted);
        if (version >= 8) r.B(Reserved);
        return r.bytes;
    }

    // The profile such a record must load into: fields of later versions keep new values.
    PlayerData Expected(std::int32_t version) const {
        // Starting from a new profile supplies the values for blocks the record lacks. The time
        // taken from the clock here is always replaced below, because RateUsLastTime already
        // belongs to version 2.
        PlayerData p = PlayerData::GetNewSave();
        p.VibrationOn = VibrationOn, p.SoundOn = SoundOn, p.MusicOn = MusicOn, p.Money = Money;
        p.PrivacyAndTermsAccepted = PrivacyAndTermsAccepted, p.LevelCount = LevelCount, p.LevelLoop = LevelLoop;
        p.Rated = Rated, p.RateUsAttempts = RateUsAttempts, p.RateUsLastTime = DateTime::FromUtcTicks(RateUsTicks);
        p.LevelNumber = LevelNumber, p.TutorialCompleted = TutorialCompleted;
        p.BarracksTowerLevel = Barracks, p.TurretTowerLevel = Turret, p.MagicTowerLevel = Magic;
        p.LevelsToPlay = LevelsToPlay;
        if (version >= 3) {
            p.CannonTowerLevel = Cannon, p.CurrentMapSkinId = MapSkin, p.RewardMultiplier = RewardMultiplier;
            p.BonusLevelsToPlay = BonusLevelsToPlay, p.BonusLevelSuggestedOnCurrentLevel = BonusSuggested;
            p.TurretTutorialCompleted = TurretTutorial, p.BonusLevelTutorialCompleted = BonusTutorial;
            p.LastUpgradeUnlockedLevelNumber = LastUpgradeUnlocked;
        }
        if (version >= 4) p.PlayedLevels = PlayedLevels;
        if (version >= 5) p.ShieldTowerLevel = Shield;
        if (version >= 6)
            p.CurrentHelmetSkin = HelmetSkin, p.UnlockedHelmetSkins = UnlockedHelmetSkins,
            p.BonusLevelLoop = BonusLevelLoop;
        if (version >= 7) p.CurrentLevelNotStarted = CurrentLevelNotStarted;
        if (version >= 8) p.ReservedFlag = Reserved;
        return p;
    }
};

// The record of a new profile, built from the layout table.
Bytes NewProfileRecord() {
    Stored s;
    s.VibrationOn = s.SoundOn = s.MusicOn = true;
    s.Money = 0, s.PrivacyAndTermsAccepted = false, s.LevelCount = 0, s.LevelLoop = 0, s.Rated = false;
    // The time matches the fixture's clock, so comparing this record with a profile made by the
    // code under test only works while that clock is set to FixedNow().
    s.RateUsAttempts = 0, s.RateUsTicks = FixedNow().Ticks, s.LevelNumber = 1, s.TutorialCompleted = false;
    s.Barracks = s.Turret = s.Magic = s.Cannon = s.MapSkin = 1, s.RewardMultiplier = 2;
    s.LevelsToPlay = s.BonusLevelsToPlay = s.PlayedLevels = {};
    s.BonusSuggested = s.TurretTutorial = s.BonusTutorial = false, s.LastUpgradeUnlocked = 1;
    s.Shield = s.HelmetSkin = 1, s.UnlockedHelmetSkins = {1}, s.BonusLevelLoop = 0;
    s.CurrentLevelNotStarted = s.Reserved = false;
    return s.Record(8);
}

class PlayerDataTest : public SiegeTests::SaveFolderTest {};

TEST_F(PlayerDataTest, FirstAccessWritesANewProfileOf103Bytes) {
    ASSERT_FALSE(fs::exists(SavePath()));
    PlayerData& p = PlayerData::Instance();
    // The calls before this one matter: the file must not exist when Instance() is first called,
    // since an existing file would be loaded instead of a new profile being written.
    EXPECT_EQ(p.SaveFile, SavePath());
    EXPECT_EQ(ReadFile(SavePath()), NewProfileRecord());
    EXPECT_EQ(NewProfileRecord().size(), PlayerData::NewRecordSize);
    EXPECT_EQ(DescribeSavedFields(p), DescribeSavedFields(PlayerData::GetNewSave()));
    EXPECT_EQ(p.RateUsLastTime, FixedNow());
}

TEST_F(PlayerDataTest, GetBinaryDataMatchesTheLayoutByteForByte) {
    const Stored s;
    PlayerData p = s.Expected(8);
    EXPECT_EQ(p.GetBinaryData(), s.Record(8));
    // 99 bytes plus 4 per list element.
    EXPECT_EQ(p.GetBinaryData().size(), 99u + 4u * (3 + 2 + 4 + 2));
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique within the suite.
struct GoldenCase {
    const char* name;
    std::int32_t version;
    std::vector<std::int32_t> unlockedSkins;
};

class PlayerDataGoldenTest : public PlayerDataTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(PlayerDataGoldenTest, OlderRecordsLoadTheirBlocksAndKeepNewValuesForTheRest) {
    Stored s;
    // Only records from version 6 on contain this list. For versions 2 and 5 the value is written
    // nowhere, and Expected() leaves the new profile's single skin 1 in place.
    s.UnlockedHelmetSkins = GetParam().unlockedSkins;
    const Bytes record = s.Record(GetParam().version);
    EXPECT_EQ(DescribeSavedFields(PlayerData::ProcessPlayerData(record)),
              DescribeSavedFields(s.Expected(GetParam().version)));

    // Through the profile: loading leaves the file alone, the next Save writes the full format.
    WriteFile(SavePath(), record);
    PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(ReadFile(SavePath()), record);
    // Changing one field makes the saved file depend on the live profile, so writing back the
    // values that were loaded would not pass.
    p.SoundOn = !p.SoundOn;
    ASSERT_TRUE(p.Save());
    PlayerData expected = s.Expected(GetParam().version);
    expected.SoundOn = p.SoundOn;
    EXPECT_EQ(ReadFile(SavePath()), expected.GetBinaryData());
    // The version is a little-endian 32-bit number, so its low byte comes first and reads 8
    // whatever version was loaded.
    EXPECT_EQ(ReadFile(SavePath())[0], 8);
}

// The case v6_no_skins stores an empty skin list. It must load as empty, not as the default {1}:
// defaults stand in for blocks that are absent, not for lists that are present with no elements.
INSTANTIATE_TEST_SUITE_P(Versions, PlayerDataGoldenTest,
                         ::testing::Values(GoldenCase{"v2", 2, {1, 4}}, GoldenCase{"v5", 5, {1, 4}},
                                           GoldenCase{"v6", 6, {1, 4}}, GoldenCase{"v6_no_skins", 6, {}},
                                           GoldenCase{"v8", 8, {1, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, AV2RecordLeavesTheLaterFieldsAtTheirNewValues) {
    // Spelled out once, so a wrong default cannot hide behind Expected().
    PlayerData p = PlayerData::ProcessPlayerData(Stored{}.Record(2));
    EXPECT_EQ(p.Money, 1234);
    EXPECT_EQ(p.LevelsToPlay, (std::vector<std::int32_t>{7, 9, 11}));
    EXPECT_EQ(p.CannonTowerLevel, 1);
    EXPECT_EQ(p.CurrentMapSkinId, 1);
    EXPECT_EQ(p.RewardMultiplier, 2);
    EXPECT_TRUE(p.BonusLevelsToPlay.empty());
    EXPECT_TRUE(p.PlayedLevels.empty());
    EXPECT_EQ(p.ShieldTowerLevel, 1);
    EXPECT_EQ(p.CurrentHelmetSkin, 1);
    EXPECT_EQ(p.UnlockedHelmetSkins, std::vector<std::int32_t>{1});
}

TEST_F(PlayerDataTest, EveryCutShortRecordIsRefused) {
    const Bytes full = Stored{}.Record(8);
    // Tries each length from 0 to 142 of the 143-byte record. Since the version says 8, every
    // block is required, and a cut that falls exactly between two blocks must be refused as well,
    // not taken for an older version.
    for (std::size_t length = 0; length < full.size(); ++length) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(PlayerData::ProcessPlayerData(cut), PlayerDataError) << "length " << length;
    }
    // A count larger than what follows ends the record early too.
    Bytes lying = Stored{}.Record(2);
    // Offset 50 is the low byte of the LevelsToPlay count: 4 bytes of version, 3 flags, and 43
    // bytes from Money to the Magic level come before it. The count changes from 3 to 200, which
    // needs 800 bytes while only 12 follow.
    lying[50] = 200;
    EXPECT_THROW(PlayerData::ProcessPlayerData(lying), PlayerDataError);
}

TEST_F(PlayerDataTest, TrailingBytesAreIgnored) {
    const Stored s;
    Bytes record = s.Record(8);
    record.insert(record.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x01});
    EXPECT_EQ(DescribeSavedFields(PlayerData::ProcessPlayerData(record)), DescribeSavedFields(s.Expected(8)));
}

TEST_F(PlayerDataTest, AnyNonZeroByteReadsAsTrueAndNegativeCountsAsEmpty) {
    Stored s;
    // The list must be empty here. With the count overwritten by -1 no elements are read, so
    // elements left in the record would be taken for Cannon and the fields after it.
    s.LevelsToPlay = {};
    Bytes record = s.Record(8);
    record[4] = 0x02;                                // VibrationOn
    record[6] = 0xFF;                                // MusicOn
    for (int i = 50; i < 54; ++i) record[i] = 0xFF;  // LevelsToPlay count -1
    PlayerData p = PlayerData::ProcessPlayerData(record);
    EXPECT_TRUE(p.VibrationOn);
    EXPECT_TRUE(p.MusicOn);
    EXPECT_TRUE(p.LevelsToPlay.empty());
    // Cannon directly follows the count, so finding 5 here proves that the negative count consumed
    // its own four bytes and nothing more.
    EXPECT_EQ(p.CannonTowerLevel, s.Cannon);
}

TEST_F(PlayerDataTest, TheDateTimeKeepsItsTicksWhateverTheKindBits) {
    Stored s;
    Bytes record = s.Record(8);
    // The time occupies bytes 25 to 32 in little-endian order, so byte 32 holds bits 56 to 63 and
    // its top two bits are the kind. The mask 0x3F clears those two and keeps the ticks.
    record[32] &= 0x3F;  // kind 00 (unspecified) instead of 01
    EXPECT_EQ(PlayerData::ProcessPlayerData(record).RateUsLastTime, DateTime::FromUtcTicks(s.RateUsTicks));
    // The file always stores UTC: bit 62 set, bit 63 clear.
    EXPECT_EQ(PlayerData::ProcessPlayerData(record).GetBinaryData()[32], record[32] | 0x40);
}

struct Damaged {
    const char* name;
    Bytes record;
};

class PlayerDataDamagedTest : public PlayerDataTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(PlayerDataDamagedTest, KeepsACopyThenResetsTheProfileAndRewritesTheFile) {
    WriteFile(SavePath(), GetParam().record);
    // The capture has to exist before Instance(), because loading, and with it the message looked
    // for below, happens inside that call.
    engine::LogCapture log;
    PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(DescribeSavedFields(p), DescribeSavedFields(PlayerData::GetNewSave()));
    // No Save() is called here: the first access itself must replace the unreadable file with a
    // complete new record.
    EXPECT_EQ(ReadFile(SavePath()), NewProfileRecord());
    EXPECT_TRUE(log.ContainsText("starting a new profile"));
    // The only copy of the player's progress is never destroyed.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().filename().string().starts_with("save.bin.unreadable-")) copies.push_back(entry.path());
    // This stops the test when there is no copy, as the next line indexes the first element.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0].string()), GetParam().record);
}

// Replaces all four version bytes, low byte first, and leaves the rest of the version 8 record
// intact. For -5 they become FB FF FF FF, so a negative version can be tested, which changing a
// single byte cannot do.
Bytes WithVersionField(std::int32_t version) {
    Bytes record = Stored{}.Record(8);
    for (int i = 0; i < 4; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(version) >> (8 * i));
    return record;
}

// Changing the low byte is enough for small versions, because the three upper bytes of a version 8
// record are already zero.
Bytes WithVersion(Bytes record, std::uint8_t version) {
    record[0] = version;
    return record;
}

// A length of 60 ends inside LevelsToPlay: its elements start at offset 54, so the second one, at
// 58 to 61, is cut in half.
Bytes Truncated(std::size_t length) {
    Bytes record = Stored{}.Record(8);
    record.resize(length);
    return record;
}

Bytes OutOfRangeTime() {
    Bytes record = Stored{}.Record(8);
    // Ticks 0x3FFF... are far beyond the year 9999.
    for (int i = 25; i < 33; ++i) record[i] = 0xFF;
    // With 0x7F the kind bits read 01, the normal UTC mark, so the record differs from a valid one
    // only in its ticks.
    record[32] = 0x7F;
    return record;
}

INSTANTIATE_TEST_SUITE_P(Records, PlayerDataDamagedTest,
                         ::testing::Values(Damaged{"version9", WithVersion(Stored{}.Record(8), 9)},
                                           Damaged{"version0", WithVersionField(0)},
                                           Damaged{"version_negative", WithVersionField(-5)},
                                           Damaged{"zeros", Bytes(PlayerData::NewRecordSize, 0)},
                                           Damaged{"truncated", Truncated(60)}, Damaged{"empty", Bytes{}},
                                           Damaged{"date_out_of_range", OutOfRangeTime()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, AShorterRecordOverALongerFileLoadsTheNewValues) {
    PlayerData& p = PlayerData::Instance();
    p.LevelsToPlay = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(p.Save());
    p.LevelsToPlay.pop_back();
    ASSERT_TRUE(p.Save());
    // The file is replaced whole, so it is exactly the new record.
    EXPECT_EQ(ReadFile(SavePath()), p.GetBinaryData());
    PlayerData::ResetInstance();
    EXPECT_EQ(PlayerData::Instance().LevelsToPlay, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(PlayerDataTest, NewSaveResetsSavedFieldsOnly) {
    PlayerData& p = PlayerData::Instance();
    p.Money = 500, p.LevelNumber = 9, p.UnlockedHelmetSkins = {1, 2, 5};
    p.LevelFinishedAfterLastAd = 3, p.LastLevelIsWin = true;
    // Moving the clock one day on separates the time set by NewSave from the one stored when the
    // profile was first created.
    SetNow(FixedNow().Ticks + DateTime::TicksPerDay);
    // The reset happens in the existing object, so the reference p stays valid and shows the new
    // values. The last check of the test shows that NewSave also writes the file.
    PlayerData::NewSave();
    EXPECT_EQ(p.Money, 0);
    EXPECT_EQ(p.LevelNumber, 1);
    EXPECT_EQ(p.UnlockedHelmetSkins, std::vector<std::int32_t>{1});
    EXPECT_EQ(p.RateUsLastTime.Ticks, FixedNow().Ticks + DateTime::TicksPerDay);
    EXPECT_EQ(p.SaveFile, SavePath());
    EXPECT_EQ(p.LevelFinishedAfterLastAd, 3);
    EXPECT_TRUE(p.LastLevelIsWin);
    EXPECT_EQ(ReadFile(SavePath()), p.GetBinaryData());
}

TEST_F(PlayerDataTest, ApplyPlayerDataCopiesSavedFieldsAndOwnsItsLists) {
    PlayerData target = PlayerData::GetNewSave();
    target.SaveFile = "keep.bin", target.LevelFinishedAfterLastAd = 2, target.LastLevelIsWin = true;
    PlayerData source = Stored{}.Expected(8);
    // Set opposite to the target's value, so that copying this unsaved field by mistake would be
    // visible.
    source.LastLevelIsWin = false;
    target.ApplyPlayerData(source);
    EXPECT_EQ(DescribeSavedFields(target), DescribeSavedFields(source));
    EXPECT_EQ(target.SaveFile, "keep.bin");
    EXPECT_EQ(target.LevelFinishedAfterLastAd, 2);
    EXPECT_TRUE(target.LastLevelIsWin);
    // Growing the source afterwards must not reach the target, whose list keeps its 4 elements.
    source.PlayedLevels.push_back(99);
    EXPECT_EQ(target.PlayedLevels.size(), 4u);
}

TEST_F(PlayerDataTest, UnlockHelmetSkinAppendsAndAnnouncesWithoutSaving) {
    PlayerData& p = PlayerData::Instance();
    const Bytes before = ReadFile(SavePath());
    std::vector<int> announced;
    auto id = engine::EventHub::Instance().Subscribe(Korvane::InGame::InGameEvents::OnHelmetSkinUnlocked,
                                                     [&](int skin) { announced.push_back(skin); });
    p.UnlockHelmetSkin(3);
    p.UnlockHelmetSkin(3);
    // The handler refers to the local vector and the hub is shared by the whole process, so it
    // must be removed before this test returns.
    engine::EventHub::Instance().Unsubscribe(id);
    // Unlocking the same skin twice adds and announces it twice; the method does not filter
    // duplicates. The file stays unchanged until someone calls Save().
    EXPECT_EQ(p.UnlockedHelmetSkins, (std::vector<std::int32_t>{1, 3, 3}));
    EXPECT_EQ(announced, (std::vector<int>{3, 3}));
    EXPECT_EQ(ReadFile(SavePath()), before);
}

TEST_F(PlayerDataTest, AWriteThatKeepsFailingIsGivenUpAndTheProfileStaysInMemory) {
    // A save folder below a regular file can never be created, even for root.
    WriteFile(Folder() + "/blocker", Bytes{1});
    // The folder must be redirected before the first Instance() call, which already tries to write
    // the new profile there.
    PlayerData::SetSaveFolder(Folder() + "/blocker/profile");
    engine::LogCapture log;
    PlayerData& p = PlayerData::Instance();  // the first save fails here already
    p.Money = 77;
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(p.Money, 77);
    int errors = 0;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Error) {
            ++errors;
            EXPECT_NE(e.message.find("after 3 attempts"), std::string::npos) << e.message;
            EXPECT_NE(e.message.find("/blocker/profile"), std::string::npos) << e.message;
        }
    EXPECT_EQ(errors, 2);  // one per Save, not one per attempt
    // Once the way is clear the next Save writes the whole profile.
    fs::remove(Folder() + "/blocker");
    ASSERT_TRUE(p.Save());
    // The profile's own SaveFile is read here because SavePath() still names the fixture's folder,
    // not the redirected one.
    EXPECT_EQ(PlayerData::ProcessPlayerData(ReadFile(p.SaveFile)).Money, 77);
}

TEST_F(PlayerDataTest, AFailedWriteLeavesTheOldFileWhole) {
    PlayerData& p = PlayerData::Instance();
    const Bytes before = ReadFile(SavePath());
    // Fifty elements bring the record to 303 bytes, 103 for the new profile plus 200, well over
    // the 64-byte cap set below.
    p.LevelsToPlay.assign(50, 7);
    // Cap the size of files this process may write: the temporary file cannot be completed,
    // which fails the write the way a full disk would (and works even for root).
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that Save() can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = old;
    // Only the soft limit is lowered. An unprivileged process could not raise the hard limit again
    // afterwards.
    capped.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    const bool saved = p.Save();
    // The cap applies to every file the process writes, so it is lifted before the checks, and the
    // result of Save() is kept in a variable until then.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(SavePath()), before);
    // No half-written temporary file is left next to it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "save.bin");
    }
    EXPECT_EQ(files, 1);
}

struct IsoCase {
    std::int64_t ticks;
    const char* text;
};

// A tick is 100 nanoseconds, so adding 1234567 ticks gives the fraction .1234567. The two leap
// days cover an ordinary leap year and 2000, a century year that is one because it divides by 400.
TEST(DateTimeTest, Iso8601AndStoredForm) {
    const IsoCase cases[] = {
        {0, "0001-01-01T00:00:00.0000000Z"},
        {DateTime::UnixEpochTicks, "1970-01-01T00:00:00.0000000Z"},
        {DateTime::FromUnixSeconds(1709208000).Ticks + 1234567, "2024-02-29T12:00:00.1234567Z"},
        {DateTime::FromUnixSeconds(951782400).Ticks, "2000-02-29T00:00:00.0000000Z"},
        {DateTime::MaxTicks, "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTime::FromUtcTicks(c.ticks).ToIso8601(), c.text) << c.ticks;
    EXPECT_EQ(DateTime::FromUtcTicks(5).ToBinary(), 0x4000000000000005ll);
    // FromUtcTicks accepts a value one past the maximum without complaint; the range is checked by
    // IsValid().
    EXPECT_FALSE(DateTime::FromUtcTicks(DateTime::MaxTicks + 1).IsValid());
}

}  // namespace

namespace {

// A stored value outside its range is pulled to the nearer end as it is read.
struct ClampCase {
    const char* name;
    void (*store)(Stored&);
    std::int32_t (*read)(const PlayerData&);
    std::int32_t expected;
};

class PlayerDataClampTest : public PlayerDataTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(PlayerDataClampTest, OutOfRangeValuesAreClampedWhenRead) {
    Stored s;
    GetParam().store(s);
    EXPECT_EQ(GetParam().read(PlayerData::ProcessPlayerData(s.Record(8))), GetParam().expected);
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The lower ends differ by field: 1 for tower levels and LevelNumber, 0 for Money and queue
// entries. The largest 32-bit amount of Money is kept, and at(0) would throw if a bad queue entry
// were dropped instead of clamped.
INSTANTIATE_TEST_SUITE_P(
    Fields, PlayerDataClampTest,
    ::testing::Values(
        ClampCase{"barracks_int_min", [](Stored& s) { s.Barracks = kMin; },
                  [](const PlayerData& p) { return p.BarracksTowerLevel; }, 1},
        ClampCase{"shield_int_max", [](Stored& s) { s.Shield = kMax; },
                  [](const PlayerData& p) { return p.ShieldTowerLevel; }, PlayerData::MaxTowerLevel},
        ClampCase{"cannon_zero", [](Stored& s) { s.Cannon = 0; },
                  [](const PlayerData& p) { return p.CannonTowerLevel; }, 1},
        ClampCase{"money_negative", [](Stored& s) { s.Money = -5; }, [](const PlayerData& p) { return p.Money; }, 0},
        ClampCase{"money_large_kept", [](Stored& s) { s.Money = kMax; }, [](const PlayerData& p) { return p.Money; },
                  kMax},
        ClampCase{"level_number_zero", [](Stored& s) { s.LevelNumber = 0; },
                  [](const PlayerData& p) { return p.LevelNumber; }, 1},
        ClampCase{"multiplier_huge", [](Stored& s) { s.RewardMultiplier = kMax; },
                  [](const PlayerData& p) { return p.RewardMultiplier; }, PlayerData::MaxRewardMultiplier},
        ClampCase{"level_queue_negative", [](Stored& s) { s.LevelsToPlay = {kMin}; },
                  [](const PlayerData& p) { return p.LevelsToPlay.at(0); }, 0},
        ClampCase{"in_range_untouched", [](Stored&) {}, [](const PlayerData& p) { return p.MagicTowerLevel; }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, OnlyTheNewestFewUnreadableCopiesAreKept) {
    for (int i = 0; i < 5; ++i) {
        // Three bytes are too few even for the version, so each round is unreadable, and the last
        // byte identifies the round.
        WriteFile(SavePath(), Bytes{1, 2, static_cast<std::uint8_t>(i)});
        // Without the reset, Instance() would return the profile already in memory and never look
        // at the new file.
        PlayerData::ResetInstance();
        PlayerData::Instance();
    }
    std::vector<Bytes> kept;
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().filename().string().starts_with("save.bin.unreadable-"))
            kept.push_back(ReadFile(entry.path().string()));
    // Directory order is unspecified, so the copies are sorted by content. Of rounds 0 to 4 the
    // three newest must remain: 2, 3 and 4.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<Bytes>{{1, 2, 2}, {1, 2, 3}, {1, 2, 4}}));
}

}  // namespace
