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
// record that ends early or comes from a newer build is discarded for a new profile.
#include <cstdint>
#include <functional>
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
    // Loads SaveFile into this profile; any failure resets it to a new profile and rewrites the file.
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

    // The format version Save writes and the highest one loading accepts.
    static constexpr std::int32_t FormatVersion() { return _version; }
    // The size of a new profile's record.
    static constexpr std::size_t NewRecordSize = 103;

    // Where the save file lives: the folder set here, else the per-user data folder
    // ($XDG_DATA_HOME/siegeroads or ~/.local/share/siegeroads). Takes effect for a profile
    // created afterwards; an empty folder clears the setting.
    static void SetSaveFolder(std::string folder);
    static std::string SaveFolder();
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

private:
    // Every saved field back to a new profile's value.
    void ResetSavedFields();

    static constexpr std::int32_t _version = 8;
    static inline std::unique_ptr<PlayerData> _instance;
};

}  // namespace Korvane::Data
