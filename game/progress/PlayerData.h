#pragma once
// The player's profile: settings, coins, level progress and queues, tower upgrade levels,
// helmet skins, tutorial and rating flags. It is the only state kept between runs.
//
// One profile per process, loaded from <save folder>/save.bin on first access and rewritten
// whole by Save(). Callers change the public fields directly and call Save() right after;
// the profile itself checks no ranges.
//
// The file is one little-endian record: the format version, then the fields in a fixed
// order, newer fields appended behind older ones. Every older version is still read; a
// record that ends early, has a version below 1 or comes from a newer build is replaced by a
// new profile, and a copy of it is kept beside the save (save.bin.unreadable-<UTC time>, the
// newest KeptUnreadableCopies). A save that cannot be opened at all is never written over:
// the run plays on a new profile in memory and the player is told once on screen.
//
// Numbers are clamped to their ranges as they are read (a damaged or edited file cannot
// push, say, a tower level of INT_MIN into the match):
//   Money 0..MaxMoney; LevelCount, LevelLoop, RateUsAttempts, BonusLevelLoop 0..MaxCount;
//   LevelNumber, LastUpgradeUnlockedLevelNumber 1..MaxCount; the five tower levels
//   1..MaxTowerLevel; RewardMultiplier 1..MaxRewardMultiplier; CurrentMapSkinId,
//   CurrentHelmetSkin and every list element 0..MaxCount.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/progress/DateTime.h"

namespace Korvane::Data {

// A save record that cannot be read; the message says why ("the record ends early ...").
struct PlayerDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PlayerData {
public:
    using Clock = std::function<DateTime()>;

    PlayerData();

    // The profile; the first call creates it (reading or creating the save file).
    static PlayerData& Instance();
    // Makes the profile if there is none: reads the save file if it exists, else writes a new one.
    static void Create();
    // Loads SaveFile into this profile. A damaged record is kept as a copy, then reset and
    // rewritten; a file that cannot be read is left alone and the profile is new, in memory.
    void Read();
    // Parses a whole save record into a new, detached profile. Throws PlayerDataError.
    static PlayerData ProcessPlayerData(std::span<const std::uint8_t> data);
    // Copies every saved field of `playerData` (SaveFile and the unsaved fields stay).
    void ApplyPlayerData(const PlayerData& playerData);
    // The record of this profile in the current format.
    std::vector<std::uint8_t> GetBinaryData() const;
    // Writes the record to SaveFile. Returns false when the write kept failing; the profile
    // then stays as it is in memory and the next Save tries again.
    bool Save();
    // Resets the saved fields of the profile to a new profile and saves it.
    static void NewSave();
    // A new, detached profile.
    static PlayerData GetNewSave();
    static std::int32_t GetCurrentMoney();
    // Adds the skin to the owned ones and announces it; neither saves nor checks for duplicates.
    void UnlockHelmetSkin(std::int32_t skinId);

    // Where the profile lives. The simulator reads a profile (ReadOnly) or uses a new one
    // (MemoryOnly) and never writes, so neither a match nor a kill leaves anything behind.
    enum class StorageMode { ReadWrite, ReadOnly, MemoryOnly };
    // Takes effect for a profile created afterwards.
    static void SetStorageMode(StorageMode mode);
    static StorageMode GetStorageMode();

    // Ranges of the values read from a save record.
    static constexpr std::int32_t MaxMoney = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t MaxCount = 10'000'000;
    static constexpr std::int32_t MaxTowerLevel = 1000;
    static constexpr std::int32_t MaxRewardMultiplier = 100;
    // Copies of unreadable saves kept beside the save file.
    static constexpr std::size_t KeptUnreadableCopies = 3;

    // The format version Save writes and the highest one loading accepts.
    static constexpr std::int32_t FormatVersion() { return _version; }
    // The size of a new profile's record.
    static constexpr std::size_t NewRecordSize = 103;

    // Where the save file lives: the folder set here, else the per-user data folder
    // ($XDG_DATA_HOME/siegeroads or ~/.local/share/siegeroads). Takes effect for a profile
    // created afterwards; an empty folder clears the setting.
    static void SetSaveFolder(std::string folder);
    static std::string SaveFolder();
    // The folder set with SetSaveFolder, empty when none is.
    static std::string ConfiguredSaveFolder();
    static std::string SaveFilePath();
    // The UTC clock behind new profiles and RateUsLastTime; null puts the system clock back.
    static void SetClock(Clock clock);
    static DateTime UtcNow();
    // Forgets the profile, so the next Instance() reads the save file again (tests, tools).
    static void ResetInstance();
    // True when the profile exists right now, without creating it.
    static bool HasInstance() { return static_cast<bool>(_instance); }

    // How often Save tries before it gives up on a failing write.
    static constexpr int SaveAttempts = 3;

    std::string SaveFile;
    bool PrivacyAndTermsAccepted = false;
    bool VibrationOn = true;
    bool SoundOn = true;
    bool MusicOn = true;
    std::int32_t Money = 0;
    std::int32_t LevelCount = 0;
    std::int32_t LevelLoop = 0;
    std::int32_t RateUsAttempts = 0;
    DateTime RateUsLastTime;
    bool Rated = false;
    std::int32_t LevelNumber = 1;
    bool TutorialCompleted = false;
    std::int32_t BarracksTowerLevel = 1;
    std::int32_t TurretTowerLevel = 1;
    std::int32_t MagicTowerLevel = 1;
    std::int32_t CannonTowerLevel = 1;
    std::int32_t CurrentMapSkinId = 1;
    std::vector<std::int32_t> LevelsToPlay;
    std::int32_t RewardMultiplier = 2;
    std::vector<std::int32_t> BonusLevelsToPlay;
    bool BonusLevelSuggestedOnCurrentLevel = false;
    bool TurretTutorialCompleted = false;
    bool BonusLevelTutorialCompleted = false;
    std::int32_t LastUpgradeUnlockedLevelNumber = 1;
    std::vector<std::int32_t> PlayedLevels;
    std::int32_t ShieldTowerLevel = 1;
    std::int32_t CurrentHelmetSkin = 1;
    std::vector<std::int32_t> UnlockedHelmetSkins{1};
    std::int32_t BonusLevelLoop = 0;
    bool CurrentLevelNotStarted = false;
    // Stored since format 8 and carried through unchanged; nothing reads it.
    bool ReservedFlag = false;

    // Kept in memory only; both start at their defaults in every run.
    std::int32_t LevelFinishedAfterLastAd = 0;
    bool LastLevelIsWin = false;

    // True when the save file could not be read this run: Save then writes nothing.
    bool SaveBlocked() const { return _saveBlocked; }

private:
    // Every saved field back to a new profile's value.
    void ResetSavedFields();
    // Deletes what saves killed before their rename left next to the save file.
    static void RemoveStaleTemporaries(const std::string& saveFile);
    // Writes the unreadable record beside the save; returns its path, empty when that failed.
    std::string KeepUnreadableCopy(std::span<const std::uint8_t> bytes) const;

    bool _saveBlocked = false;
    bool _toldSaveFailed = false;

    static constexpr std::int32_t _version = 8;
    static inline std::unique_ptr<PlayerData> _instance;
};

}  // namespace Korvane::Data
