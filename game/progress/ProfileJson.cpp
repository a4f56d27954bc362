/*
 * Copies the saved fields of the profile it is given into a JSON object, one assignment each,
 * without changing the profile. Storage state such as SaveFile, and the memory-only
 * LevelFinishedAfterLastAd and LastLevelIsWin, stay out of the result.
 */
#include "game/progress/ProfileJson.h"

#include "game/progress/PlayerData.h"

namespace Korvane::Data {

namespace {
// Gives the moment twice: as ISO 8601 text for people, and as the tick count, which compares
// without parsing.
nlohmann::ordered_json Time(const DateTime& time) { return {{"Utc", time.ToIso8601()}, {"Ticks", time.Ticks}}; }
}  // namespace

nlohmann::ordered_json ProfileJson::Fields(const PlayerData& p) {
    // ordered_json keeps keys in insertion order, where plain nlohmann::json would sort them by
    // name, so the assignments below fix the order of the output. A new saved field needs its own
    // line here, since nothing derives the list from PlayerData.
    nlohmann::ordered_json j;
    j["PrivacyAndTermsAccepted"] = p.PrivacyAndTermsAccepted;
    j["VibrationOn"] = p.VibrationOn;
    j["SoundOn"] = p.SoundOn;
    j["MusicOn"] = p.MusicOn;
    j["Money"] = p.Money;
    j["LevelCount"] = p.LevelCount;
    j["LevelLoop"] = p.LevelLoop;
    j["RateUsAttempts"] = p.RateUsAttempts;
    j["RateUsLastTime"] = Time(p.RateUsLastTime);
    j["Rated"] = p.Rated;
    j["LevelNumber"] = p.LevelNumber;
    j["TutorialCompleted"] = p.TutorialCompleted;
    j["BarracksTowerLevel"] = p.BarracksTowerLevel;
    j["TurretTowerLevel"] = p.TurretTowerLevel;
    j["MagicTowerLevel"] = p.MagicTowerLevel;
    j["CannonTowerLevel"] = p.CannonTowerLevel;
    j["CurrentMapSkinId"] = p.CurrentMapSkinId;
    j["LevelsToPlay"] = p.LevelsToPlay;
    j["RewardMultiplier"] = p.RewardMultiplier;
    j["BonusLevelsToPlay"] = p.BonusLevelsToPlay;
    j["BonusLevelSuggestedOnCurrentLevel"] = p.BonusLevelSuggestedOnCurrentLevel;
    j["TurretTutorialCompleted"] = p.TurretTutorialCompleted;
    j["BonusLevelTutorialCompleted"] = p.BonusLevelTutorialCompleted;
    j["LastUpgradeUnlockedLevelNumber"] = p.LastUpgradeUnlockedLevelNumber;
    j["PlayedLevels"] = p.PlayedLevels;
    j["ShieldTowerLevel"] = p.ShieldTowerLevel;
    j["CurrentHelmetSkin"] = p.CurrentHelmetSkin;
    j["UnlockedHelmetSkins"] = p.UnlockedHelmetSkins;
    j["BonusLevelLoop"] = p.BonusLevelLoop;
    j["CurrentLevelNotStarted"] = p.CurrentLevelNotStarted;
    j["ReservedFlag"] = p.ReservedFlag;
    return j;
}

}  // namespace Korvane::Data
