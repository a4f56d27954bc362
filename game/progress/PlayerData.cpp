#include "game/progress/PlayerData.h"

#include <filesystem>
#include <utility>

#include "engine/core/Log.h"
#include "engine/events/EventHub.h"
#include "engine/services/FileStorage.h"
#include "game/common/InGameEvents.h"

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

    // Any non-zero byte reads as true.
    bool Bool(const char* field) {
        Need(1, field);
        return _data[_pos++] != 0;
    }

    // A count, then that many elements; a count of zero or less is an empty list.
    void List(std::vector<std::int32_t>& list, const char* field) {
        list.clear();
        const std::int32_t count = Int32(field);
        if (count <= 0) return;
        // Check the whole list at once, so a huge count in a damaged file does not
        // allocate before it fails.
        Need(static_cast<std::size_t>(count) * 4, field);
        list.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) list.push_back(Int32(field));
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
    _instance->SaveFile = SaveFilePath();
    if (engine::FileStorage::Exists(_instance->SaveFile))
        _instance->Read();
    else
        NewSave();
}

void PlayerData::Read() {
    std::string problem;
    engine::FileReadResult file = engine::FileStorage::ReadAll(SaveFile);
    if (!file) {
        problem = file.error;
    } else {
        try {
            ApplyPlayerData(ProcessPlayerData(file.bytes));
            return;
        } catch (const PlayerDataError& e) {
            problem = SaveFile + ": " + e.what();
        }
    }
    // Nothing of a damaged record is kept, not even the fields read before the fault.
    engine::Log::Warning("PlayerData: " + problem + "; starting a new profile");
    ResetSavedFields();
    Save();
}

PlayerData PlayerData::ProcessPlayerData(std::span<const std::uint8_t> data) {
    RecordReader in(data);
    const std::int32_t version = in.Int32("the format version");
    if (version > _version)
        throw PlayerDataError("format version " + std::to_string(version) + " is newer than this game reads (" +
                              std::to_string(_version) + ")");

    PlayerData p = GetNewSave();
    p.VibrationOn = in.Bool("VibrationOn");
    p.SoundOn = in.Bool("SoundOn");
    p.MusicOn = in.Bool("MusicOn");
    p.Money = in.Int32("Money");
    p.PrivacyAndTermsAccepted = in.Bool("PrivacyAndTermsAccepted");
    p.LevelCount = in.Int32("LevelCount");
    p.LevelLoop = in.Int32("LevelLoop");
    p.Rated = in.Bool("Rated");
    p.RateUsAttempts = in.Int32("RateUsAttempts");
    p.RateUsLastTime = in.Time("RateUsLastTime");
    p.LevelNumber = in.Int32("LevelNumber");
    p.TutorialCompleted = in.Bool("TutorialCompleted");
    p.BarracksTowerLevel = in.Int32("BarracksTowerLevel");
    p.TurretTowerLevel = in.Int32("TurretTowerLevel");
    p.MagicTowerLevel = in.Int32("MagicTowerLevel");
    in.List(p.LevelsToPlay, "LevelsToPlay");
    // Versions 1 and 2 (and anything lower) hold the block above alone.
    if (version >= 3) {
        p.CannonTowerLevel = in.Int32("CannonTowerLevel");
        p.CurrentMapSkinId = in.Int32("CurrentMapSkinId");
        p.RewardMultiplier = in.Int32("RewardMultiplier");
        in.List(p.BonusLevelsToPlay, "BonusLevelsToPlay");
        p.BonusLevelSuggestedOnCurrentLevel = in.Bool("BonusLevelSuggestedOnCurrentLevel");
        p.TurretTutorialCompleted = in.Bool("TurretTutorialCompleted");
        p.BonusLevelTutorialCompleted = in.Bool("BonusLevelTutorialCompleted");
        p.LastUpgradeUnlockedLevelNumber = in.Int32("LastUpgradeUnlockedLevelNumber");
        if (version >= 4) {
            in.List(p.PlayedLevels, "PlayedLevels");
            if (version >= 5) {
                p.ShieldTowerLevel = in.Int32("ShieldTowerLevel");
                if (version >= 6) {
                    p.CurrentHelmetSkin = in.Int32("CurrentHelmetSkin");
                    // Replaces the new profile's default skin with exactly what was stored.
                    in.List(p.UnlockedHelmetSkins, "UnlockedHelmetSkins");
                    p.BonusLevelLoop = in.Int32("BonusLevelLoop");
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
    RecordWriter out(99 + 4 * (LevelsToPlay.size() + BonusLevelsToPlay.size() + PlayedLevels.size() +
                               UnlockedHelmetSkins.size()));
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
    *this = std::move(fresh);
}

void PlayerData::SetSaveFolder(std::string folder) { SaveFolderSetting() = std::move(folder); }

std::string PlayerData::SaveFolder() {
    return SaveFolderSetting().empty() ? engine::FileStorage::DataFolder() : SaveFolderSetting();
}

std::string PlayerData::SaveFilePath() { return SaveFolder() + "/save.bin"; }

void PlayerData::SetClock(Clock clock) { ClockSetting() = std::move(clock); }

DateTime PlayerData::UtcNow() {
    const Clock& clock = ClockSetting();
    return clock ? clock() : DateTime::SystemUtcNow();
}

void PlayerData::ResetInstance() { _instance.reset(); }

}  // namespace Korvane::Data
