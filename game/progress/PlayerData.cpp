#include "game/progress/PlayerData.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/events/EventHub.h"
#include "engine/services/FileStorage.h"
#include "engine/services/Services.h"
#include "game/common/InGameEvents.h"
#include "game/device/ToastUtility.h"

namespace Korvane::Data {

namespace {

std::string& SaveFolderSetting() {
    static std::string folder;
    return folder;
}

PlayerData::Clock& ClockSetting() {
    static PlayerData::Clock clock;
    return clock;
}

PlayerData::StorageMode& StorageModeSetting() {
    static PlayerData::StorageMode mode = PlayerData::StorageMode::ReadWrite;
    return mode;
}

// The player is told on screen, in their language; the log keeps the details.
void Tell(std::string_view key) {
    Utility::ToastUtility::ShowToastMessage(engine::Services::Localization().GetText(key));
}

// Names in the save folder that start with `prefix`, sorted.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Reads the little-endian record field by field; running past the end is an error that
// names the field, so a damaged file is reported precisely.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> data) : _data(data) {}

    std::int32_t Int32(const char* field) {
        Need(4, field);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(_data[_pos + i]) << (8 * i);
        _pos += 4;
        return static_cast<std::int32_t>(v);
    }

    std::int64_t Int64(const char* field) {
        Need(8, field);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(_data[_pos + i]) << (8 * i);
        _pos += 8;
        return static_cast<std::int64_t>(v);
    }

    // A value outside [low, high] is damage or tampering; it is pulled to the nearer end.
    std::int32_t Int32In(const char* field, std::int32_t low, std::int32_t high) {
        return std::clamp(Int32(field), low, high);
    }

    // Any non-zero byte reads as true.
    bool Bool(const char* field) {
        Need(1, field);
        return _data[_pos++] != 0;
    }

    // A count, then that many elements; a count of zero or less is an empty list.
    void List(std::vector<std::int32_t>& list, const char* field, std::int32_t low, std::int32_t high) {
        list.clear();
        const std::int32_t count = Int32(field);
        if (count <= 0) return;
        // Check the whole list at once, so a huge count in a damaged file does not
        // allocate before it fails.
        Need(static_cast<std::size_t>(count) * 4, field);
        list.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) list.push_back(Int32In(field, low, high));
    }

    // Bits 0-61 are the ticks, taken as UTC whatever the kind bits say.
    DateTime Time(const char* field) {
        const std::size_t at = _pos;
        const std::int64_t raw = Int64(field);
        DateTime time = DateTime::FromUtcTicks(raw & 0x3FFF'FFFF'FFFF'FFFFll);
        if (!time.IsValid())
            throw PlayerDataError(std::string(field) + " at byte " + std::to_string(at) +
                                  " is outside the years 1 to 9999");
        return time;
    }

private:
    void Need(std::size_t bytes, const char* field) const {
        if (_data.size() - _pos < bytes)
            throw PlayerDataError("the record ends early: " + std::string(field) + " needs " + std::to_string(bytes) +
                                  " bytes at byte " + std::to_string(_pos) + ", the record has " +
                                  std::to_string(_data.size()) + " bytes");
    }

    std::span<const std::uint8_t> _data;
    std::size_t _pos = 0;
};

class RecordWriter {
public:
    explicit RecordWriter(std::size_t capacity) { _bytes.reserve(capacity); }

    void Int32(std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) _bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Int64(std::int64_t value) {
        const auto v = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) _bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Bool(bool value) { _bytes.push_back(value ? 1 : 0); }
    void List(const std::vector<std::int32_t>& list) {
        Int32(static_cast<std::int32_t>(list.size()));
        for (std::int32_t v : list) Int32(v);
    }
    // The profile only holds UTC times, and writes them as such.
    void Time(const DateTime& time) { Int64(DateTime::FromUtcTicks(time.Ticks).ToBinary()); }

    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace

PlayerData::PlayerData() : RateUsLastTime(UtcNow()) {}

PlayerData& PlayerData::Instance() {
    if (!_instance) Create();
    return *_instance;
}

void PlayerData::Create() {
    if (_instance) return;
    // Stored before anything is read, so the profile exists even while it loads.
    _instance = std::make_unique<PlayerData>();
    const StorageMode mode = StorageModeSetting();
    if (mode == StorageMode::MemoryOnly) return;
    _instance->SaveFile = SaveFilePath();
    if (mode == StorageMode::ReadWrite) RemoveStaleTemporaries(_instance->SaveFile);
    if (engine::FileStorage::Exists(_instance->SaveFile)) _instance->Read();
    else NewSave();
}

void PlayerData::RemoveStaleTemporaries(const std::string& saveFile) {
    // One process owns the save folder; a temporary file there is what a killed save left.
    const std::filesystem::path path(saveFile);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    for (const auto& stale : FilesStartingWith(folder, path.filename().string() + ".tmp-"))
        engine::FileStorage::Delete(stale.string());
}

void PlayerData::Read() {
    engine::FileReadResult file = engine::FileStorage::ReadAll(SaveFile);
    if (!file) {
        // Not read at all (no permission, an I/O error, no file handles left): the record may
        // be whole, so it is never written over. This run plays on a new profile in memory.
        engine::Log::Warning("PlayerData: " + file.error +
                             "; playing on with a new profile in memory, the file is left untouched");
        ResetSavedFields();
        if (StorageModeSetting() == StorageMode::ReadWrite) {
            _saveBlocked = true;
            Tell("UI.Toast.SaveNotOpened");
        }
        return;
    }
    try {
        ApplyPlayerData(ProcessPlayerData(file.bytes));
        return;
    } catch (const PlayerDataError& e) {
        // A damaged or too new record: a copy is kept beside it before the reset overwrites it.
        std::string problem = SaveFile + ": " + e.what();
        ResetSavedFields();
        if (StorageModeSetting() != StorageMode::ReadWrite) {
            engine::Log::Warning("PlayerData: " + problem + "; reading a new profile instead");
            return;
        }
        const std::string copy = KeepUnreadableCopy(file.bytes);
        if (copy.empty()) {
            engine::Log::Warning("PlayerData: " + problem +
                                 "; no copy of it could be kept, so it is left untouched and this run plays on "
                                 "a new profile in memory");
            _saveBlocked = true;
            Tell("UI.Toast.SaveNotOpened");
            return;
        }
        engine::Log::Warning("PlayerData: " + problem + "; starting a new profile (the old record is kept as " + copy +
                             ")");
        Save();
    }
}

std::string PlayerData::KeepUnreadableCopy(std::span<const std::uint8_t> bytes) const {
    // UTC to the microsecond, so the names sort by age.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    char seconds[24] = {};
    std::strftime(seconds, sizeof seconds, "%Y%m%dT%H%M%S", &utc);
    char stamp[48] = {};
    std::snprintf(stamp, sizeof stamp, "%s.%06ldZ", seconds, static_cast<long>(now.tv_nsec / 1000));
    std::string copy = SaveFile + ".unreadable-" + stamp;
    for (int n = 2; engine::FileStorage::Exists(copy); ++n)
        copy = SaveFile + ".unreadable-" + stamp + "-" + std::to_string(n);
    if (engine::FileResult written = engine::FileStorage::WriteAtomic(copy, bytes); !written) {
        engine::Log::Error("PlayerData: " + written.error);
        return {};
    }
    // Only the newest few are kept; the stamps sort by time.
    const std::filesystem::path path(SaveFile);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    auto copies = FilesStartingWith(folder, path.filename().string() + ".unreadable-");
    for (std::size_t i = 0; i + KeptUnreadableCopies < copies.size(); ++i)
        engine::FileStorage::Delete(copies[i].string());
    return copy;
}

PlayerData PlayerData::ProcessPlayerData(std::span<const std::uint8_t> data) {
    RecordReader in(data);
    const std::int32_t version = in.Int32("the format version");
    if (version < 1) throw PlayerDataError("format version " + std::to_string(version) + " is not a version");
    if (version > _version)
        throw PlayerDataError("format version " + std::to_string(version) + " is newer than this game reads (" +
                              std::to_string(_version) + ")");

    PlayerData p = GetNewSave();
    p.VibrationOn = in.Bool("VibrationOn");
    p.SoundOn = in.Bool("SoundOn");
    p.MusicOn = in.Bool("MusicOn");
    p.Money = in.Int32In("Money", 0, MaxMoney);
    p.PrivacyAndTermsAccepted = in.Bool("PrivacyAndTermsAccepted");
    p.LevelCount = in.Int32In("LevelCount", 0, MaxCount);
    p.LevelLoop = in.Int32In("LevelLoop", 0, MaxCount);
    p.Rated = in.Bool("Rated");
    p.RateUsAttempts = in.Int32In("RateUsAttempts", 0, MaxCount);
    p.RateUsLastTime = in.Time("RateUsLastTime");
    p.LevelNumber = in.Int32In("LevelNumber", 1, MaxCount);
    p.TutorialCompleted = in.Bool("TutorialCompleted");
    p.BarracksTowerLevel = in.Int32In("BarracksTowerLevel", 1, MaxTowerLevel);
    p.TurretTowerLevel = in.Int32In("TurretTowerLevel", 1, MaxTowerLevel);
    p.MagicTowerLevel = in.Int32In("MagicTowerLevel", 1, MaxTowerLevel);
    in.List(p.LevelsToPlay, "LevelsToPlay", 0, MaxCount);
    // Versions 1 and 2 hold the block above alone.
    if (version >= 3) {
        p.CannonTowerLevel = in.Int32In("CannonTowerLevel", 1, MaxTowerLevel);
        p.CurrentMapSkinId = in.Int32In("CurrentMapSkinId", 0, MaxCount);
        p.RewardMultiplier = in.Int32In("RewardMultiplier", 1, MaxRewardMultiplier);
        in.List(p.BonusLevelsToPlay, "BonusLevelsToPlay", 0, MaxCount);
        p.BonusLevelSuggestedOnCurrentLevel = in.Bool("BonusLevelSuggestedOnCurrentLevel");
        p.TurretTutorialCompleted = in.Bool("TurretTutorialCompleted");
        p.BonusLevelTutorialCompleted = in.Bool("BonusLevelTutorialCompleted");
        p.LastUpgradeUnlockedLevelNumber = in.Int32In("LastUpgradeUnlockedLevelNumber", 1, MaxCount);
        if (version >= 4) {
            in.List(p.PlayedLevels, "PlayedLevels", 0, MaxCount);
            if (version >= 5) {
                p.ShieldTowerLevel = in.Int32In("ShieldTowerLevel", 1, MaxTowerLevel);
                if (version >= 6) {
                    p.CurrentHelmetSkin = in.Int32In("CurrentHelmetSkin", 0, MaxCount);
                    // Replaces the new profile's default skin with exactly what was stored.
                    in.List(p.UnlockedHelmetSkins, "UnlockedHelmetSkins", 0, MaxCount);
                    p.BonusLevelLoop = in.Int32In("BonusLevelLoop", 0, MaxCount);
                    if (version >= 7) {
                        p.CurrentLevelNotStarted = in.Bool("CurrentLevelNotStarted");
                        if (version >= 8) p.ReservedFlag = in.Bool("the reserved flag");
                    }
                }
            }
        }
    }
    // Whatever follows the last field (the tail of an older, longer record) is ignored.
    return p;
}

void PlayerData::ApplyPlayerData(const PlayerData& playerData) {
    PrivacyAndTermsAccepted = playerData.PrivacyAndTermsAccepted;
    VibrationOn = playerData.VibrationOn;
    SoundOn = playerData.SoundOn;
    MusicOn = playerData.MusicOn;
    Money = playerData.Money;
    LevelCount = playerData.LevelCount;
    LevelLoop = playerData.LevelLoop;
    RateUsAttempts = playerData.RateUsAttempts;
    RateUsLastTime = playerData.RateUsLastTime;
    Rated = playerData.Rated;
    LevelNumber = playerData.LevelNumber;
    TutorialCompleted = playerData.TutorialCompleted;
    BarracksTowerLevel = playerData.BarracksTowerLevel;
    TurretTowerLevel = playerData.TurretTowerLevel;
    MagicTowerLevel = playerData.MagicTowerLevel;
    CannonTowerLevel = playerData.CannonTowerLevel;
    CurrentMapSkinId = playerData.CurrentMapSkinId;
    LevelsToPlay = playerData.LevelsToPlay;
    RewardMultiplier = playerData.RewardMultiplier;
    BonusLevelsToPlay = playerData.BonusLevelsToPlay;
    BonusLevelSuggestedOnCurrentLevel = playerData.BonusLevelSuggestedOnCurrentLevel;
    TurretTutorialCompleted = playerData.TurretTutorialCompleted;
    BonusLevelTutorialCompleted = playerData.BonusLevelTutorialCompleted;
    LastUpgradeUnlockedLevelNumber = playerData.LastUpgradeUnlockedLevelNumber;
    PlayedLevels = playerData.PlayedLevels;
    ShieldTowerLevel = playerData.ShieldTowerLevel;
    CurrentHelmetSkin = playerData.CurrentHelmetSkin;
    UnlockedHelmetSkins = playerData.UnlockedHelmetSkins;
    BonusLevelLoop = playerData.BonusLevelLoop;
    CurrentLevelNotStarted = playerData.CurrentLevelNotStarted;
    ReservedFlag = playerData.ReservedFlag;
}

std::vector<std::uint8_t> PlayerData::GetBinaryData() const {
    RecordWriter out(
        99 + 4 * (LevelsToPlay.size() + BonusLevelsToPlay.size() + PlayedLevels.size() + UnlockedHelmetSkins.size()));
    out.Int32(_version);
    out.Bool(VibrationOn);
    out.Bool(SoundOn);
    out.Bool(MusicOn);
    out.Int32(Money);
    out.Bool(PrivacyAndTermsAccepted);
    out.Int32(LevelCount);
    out.Int32(LevelLoop);
    out.Bool(Rated);
    out.Int32(RateUsAttempts);
    out.Time(RateUsLastTime);
    out.Int32(LevelNumber);
    out.Bool(TutorialCompleted);
    out.Int32(BarracksTowerLevel);
    out.Int32(TurretTowerLevel);
    out.Int32(MagicTowerLevel);
    out.List(LevelsToPlay);
    out.Int32(CannonTowerLevel);
    out.Int32(CurrentMapSkinId);
    out.Int32(RewardMultiplier);
    out.List(BonusLevelsToPlay);
    out.Bool(BonusLevelSuggestedOnCurrentLevel);
    out.Bool(TurretTutorialCompleted);
    out.Bool(BonusLevelTutorialCompleted);
    out.Int32(LastUpgradeUnlockedLevelNumber);
    out.List(PlayedLevels);
    out.Int32(ShieldTowerLevel);
    out.Int32(CurrentHelmetSkin);
    out.List(UnlockedHelmetSkins);
    out.Int32(BonusLevelLoop);
    out.Bool(CurrentLevelNotStarted);
    out.Bool(ReservedFlag);
    return out.Take();
}

bool PlayerData::Save() {
    // The simulator's profiles are never written; one whose file could not be read is not
    // written over it.
    if (StorageModeSetting() != StorageMode::ReadWrite) return true;
    if (_saveBlocked) return false;
    if (SaveFile.empty()) {
        engine::Log::Error("PlayerData: this profile has no save file to write to");
        return false;
    }
    const std::vector<std::uint8_t> record = GetBinaryData();
    const std::string folder = std::filesystem::path(SaveFile).parent_path().string();
    std::string problem;
    // The record goes to a temporary file that is renamed over the save file, so a crash
    // mid-write leaves the previous record whole. A write that keeps failing (full disk,
    // read-only folder) is given up after a few tries: the profile stays authoritative in
    // memory and the next Save writes it whole.
    for (int attempt = 1; attempt <= SaveAttempts; ++attempt) {
        if (!folder.empty()) {
            engine::FileResult made = engine::FileStorage::CreateFolders(folder);
            if (!made) {
                problem = made.error;
                continue;
            }
        }
        engine::FileResult written = engine::FileStorage::WriteAtomic(SaveFile, record);
        if (written) return true;
        problem = written.error;
    }
    engine::Log::Error("PlayerData: the profile could not be saved after " + std::to_string(SaveAttempts) +
                       " attempts (" + problem + "); it is kept in memory until the next save");
    if (!_toldSaveFailed) {
        _toldSaveFailed = true;
        Tell("UI.Toast.SaveFailed");
    }
    return false;
}

void PlayerData::NewSave() {
    // Create() calls this with the profile already stored, so there is no loop here.
    PlayerData& profile = Instance();
    profile.ResetSavedFields();
    profile.Save();
}

PlayerData PlayerData::GetNewSave() {
    // The member initialisers are the new profile's values; the constructor stamps the time.
    return PlayerData();
}

std::int32_t PlayerData::GetCurrentMoney() { return Instance().Money; }

void PlayerData::UnlockHelmetSkin(std::int32_t skinId) {
    UnlockedHelmetSkins.push_back(skinId);
    engine::EventHub::Instance().Publish(InGame::InGameEvents::OnHelmetSkinUnlocked, skinId);
}

void PlayerData::ResetSavedFields() {
    PlayerData fresh = GetNewSave();
    fresh.SaveFile = std::move(SaveFile);
    fresh.LevelFinishedAfterLastAd = LevelFinishedAfterLastAd;
    fresh.LastLevelIsWin = LastLevelIsWin;
    fresh._saveBlocked = _saveBlocked;
    fresh._toldSaveFailed = _toldSaveFailed;
    *this = std::move(fresh);
}

void PlayerData::SetSaveFolder(std::string folder) { SaveFolderSetting() = std::move(folder); }

std::string PlayerData::SaveFolder() {
    return SaveFolderSetting().empty() ? engine::FileStorage::DataFolder() : SaveFolderSetting();
}

std::string PlayerData::ConfiguredSaveFolder() { return SaveFolderSetting(); }

std::string PlayerData::SaveFilePath() { return SaveFolder() + "/save.bin"; }

void PlayerData::SetStorageMode(StorageMode mode) { StorageModeSetting() = mode; }

PlayerData::StorageMode PlayerData::GetStorageMode() { return StorageModeSetting(); }

void PlayerData::SetClock(Clock clock) { ClockSetting() = std::move(clock); }

DateTime PlayerData::UtcNow() {
    const Clock& clock = ClockSetting();
    return clock ? clock() : DateTime::SystemUtcNow();
}

void PlayerData::ResetInstance() { _instance.reset(); }

}  // namespace Korvane::Data
