#pragma once
// Shared by the profile and upgrade tests: hand-built save records, file helpers, and a
// fixture that gives every test its own temporary save folder and a fixed clock.
//
// Including this also points the whole test process away from the real home folder: the
// per-user data folder and the profile's save folder both go to a temporary directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/DateTime.h"
#include "game/progress/PlayerData.h"

namespace SiegeTests {

using Bytes = std::vector<std::uint8_t>;

// Writes little-endian fields the way the layout table lists them.
struct RecordBuilder {
    Bytes bytes;
    RecordBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    RecordBuilder& I64(std::int64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    RecordBuilder& B(bool v) {
        bytes.push_back(v ? 1 : 0);
        return *this;
    }
    RecordBuilder& List(const std::vector<std::int32_t>& list) {
        I32(static_cast<std::int32_t>(list.size()));
        for (auto v : list) I32(v);
        return *this;
    }
};

inline Korvane::Data::DateTime FixedNow() {
    return Korvane::Data::DateTime::FromUnixSeconds(1'714'564'800);
}  // 2024-05-01 12:00 UTC

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every saved field, one per line, so a mismatch reads as a diff of named fields.
inline std::string DescribeSavedFields(const Korvane::Data::PlayerData& p) {
    std::ostringstream o;
    auto list = [&](const char* name, const std::vector<std::int32_t>& l) {
        o << name << "=[";
        for (auto v : l) o << v << ",";
        o << "]\n";
    };
    o << "PrivacyAndTermsAccepted=" << p.PrivacyAndTermsAccepted << "\nVibrationOn=" << p.VibrationOn
      << "\nSoundOn=" << p.SoundOn << "\nMusicOn=" << p.MusicOn << "\nMoney=" << p.Money
      << "\nLevelCount=" << p.LevelCount << "\nLevelLoop=" << p.LevelLoop << "\nRateUsAttempts=" << p.RateUsAttempts
      << "\nRateUsLastTime=" << p.RateUsLastTime.Ticks << "\nRated=" << p.Rated << "\nLevelNumber=" << p.LevelNumber
      << "\nTutorialCompleted=" << p.TutorialCompleted << "\nBarracksTowerLevel=" << p.BarracksTowerLevel
      << "\nTurretTowerLevel=" << p.TurretTowerLevel << "\nMagicTowerLevel=" << p.MagicTowerLevel
      << "\nCannonTowerLevel=" << p.CannonTowerLevel << "\nCurrentMapSkinId=" << p.CurrentMapSkinId << "\n";
    list("LevelsToPlay", p.LevelsToPlay);
    o << "RewardMultiplier=" << p.RewardMultiplier << "\n";
    list("BonusLevelsToPlay", p.BonusLevelsToPlay);
    o << "BonusLevelSuggestedOnCurrentLevel=" << p.BonusLevelSuggestedOnCurrentLevel
      << "\nTurretTutorialCompleted=" << p.TurretTutorialCompleted
      << "\nBonusLevelTutorialCompleted=" << p.BonusLevelTutorialCompleted
      << "\nLastUpgradeUnlockedLevelNumber=" << p.LastUpgradeUnlockedLevelNumber << "\n";
    list("PlayedLevels", p.PlayedLevels);
    o << "ShieldTowerLevel=" << p.ShieldTowerLevel << "\nCurrentHelmetSkin=" << p.CurrentHelmetSkin << "\n";
    list("UnlockedHelmetSkins", p.UnlockedHelmetSkins);
    o << "BonusLevelLoop=" << p.BonusLevelLoop << "\nCurrentLevelNotStarted=" << p.CurrentLevelNotStarted
      << "\nReservedFlag=" << p.ReservedFlag << "\n";
    return o.str();
}

// One temporary directory for the whole test process, removed at exit. Set up before any
// test runs, so even a test that reaches the profile without the fixture stays in it.
class ProcessSaveFolder {
public:
    ProcessSaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "siege-game-tests-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) _root = made;
        ::setenv("XDG_DATA_HOME", (_root + "/xdg").c_str(), 1);
        Korvane::Data::PlayerData::SetSaveFolder(_root + "/default");
    }
    ~ProcessSaveFolder() {
        std::error_code ec;
        if (!_root.empty()) std::filesystem::remove_all(_root, ec);
    }
    const std::string& Root() const { return _root; }

private:
    std::string _root;
};

inline ProcessSaveFolder g_processSaveFolder;

// Each test: a fresh save folder, no profile yet, the clock fixed.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        _folder = g_processSaveFolder.Root() + "/test-" + std::to_string(++counter);
        std::filesystem::create_directories(_folder);
        Korvane::Data::PlayerData::ResetInstance();
        Korvane::Data::PlayerData::SetSaveFolder(_folder);
        SetNow(FixedNow().Ticks);
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Korvane::Data::PlayerData::ResetInstance();
        Korvane::Data::PlayerData::SetSaveFolder(g_processSaveFolder.Root() + "/default");
        Korvane::Data::PlayerData::SetClock(nullptr);
        engine::Log::SetConsoleEnabled(true);
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    void SetNow(std::int64_t ticks) {
        Korvane::Data::PlayerData::SetClock([ticks] { return Korvane::Data::DateTime::FromUtcTicks(ticks); });
    }
    const std::string& Folder() const { return _folder; }
    std::string SavePath() const { return _folder + "/save.bin"; }

private:
    std::string _folder;
};

}  // namespace SiegeTests
