#pragma once
// The game-flow singleton: the flow state and the four switches the match loop obeys, and
// the level sequencing — which level comes next, the bonus levels and their offer, the
// biome progression — with the bookkeeping when a level ends or is skipped.
//
// The normal levels are played from the queue LevelsToPlay in the profile, refilled in
// loops: the whole catalogue in order, then the levels never played, then endless sets of
// four random rotation levels followed by one boss level.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/events/EventHub.h"
#include "game/common/EnvironmentType.h"
#include "game/common/Singleton.h"
#include "game/flow/GameFlowState.h"
#include "game/flow/LevelResult.h"
#include "game/flow/LevelStartParameters.h"
#include "game/flow/LevelType.h"
#include "game/flow/MapsList.h"

namespace Korvane::InGame {
class Map;
}

namespace Korvane::Managers {

// One level end as the analytics report wants it.
struct LevelEndReport {
    int LevelNumber = 0;
    int LevelCount = 0;
    std::string LevelName;
    int LevelLoop = 0;
    LevelResult Result = LevelResult::Win;
    int SpentSeconds = 0;
    int Progress = 0;
    Managers::LevelType Type = Managers::LevelType::Normal;
};

class GameManager : public Plumwick::Base::Singleton<GameManager> {
public:
    // How many levels a biome lasts, and how many levels a cohort (between bonus offers) has.
    static constexpr int LevelsPerMapSkin = 10;
    static constexpr int LevelsPerCohort = 5;
    // The random loops: this many rotation levels, then one boss level.
    static constexpr int RotationLevelsPerLoop = 4;
    // Below this many level starts every bonus level is queued; above it they are shuffled.
    static constexpr int BonusLevelCountThreshold = 20;

    GameFlowState FlowState() const { return _flowState; }
    void SetFlowState(GameFlowState state) { _flowState = state; }

    // Gates of the match loop (opponents, the human's input, buildings, soldiers).
    bool UpdateAI = true;
    bool UpdatePlayerInput = true;
    bool UpdateEnvironments = true;
    bool UpdateFollowers = true;
    // True while the settings or pause panel is open.
    bool IsSettingsOpened = false;

    bool TutorialStarted() const { return _tutorialStarted; }
    void SetTutorialStarted(bool started) { _tutorialStarted = started; }
    bool ShopOpened() const { return _shopOpened; }
    void SetShopOpened(bool opened) { _shopOpened = opened; }
    bool InMainMenu() const { return _inMainMenu; }
    void SetInMainMenu(bool inMenu) { _inMainMenu = inMenu; }
    bool InterstitialAdCompleted() const { return _interstitialAdCompleted; }
    void SetInterstitialAdCompleted(bool completed) { _interstitialAdCompleted = completed; }
    // Tower kinds bought in the main menu since it last opened (the opponents' levels follow them).
    std::vector<InGame::EnvironmentType>& EnvironmentTypesUpgraded() { return _environmentTypesUpgraded; }

    // Catalogues: the ones set here, else the first loaded catalogue of each kind; an empty
    // catalogue when there is none.
    const Data::MapsList& Levels() const;
    const Data::MapsList& BonusLevels() const;
    void SetLevels(std::shared_ptr<const Data::MapsList> levels) { _levels = std::move(levels); }
    void SetBonusLevels(std::shared_ptr<const Data::MapsList> levels) { _bonusLevels = std::move(levels); }
    // Loads `folder`/catalogue.json and `folder`/bonus_catalogue.json (throws engine::DataError).
    void LoadLevelCatalogues(const std::string& folder);
    const std::shared_ptr<const InGame::LevelFile>& TutorialLevelTemplate() const { return _tutorialLevelTemplate; }
    void SetTutorialLevelTemplate(std::shared_ptr<const InGame::LevelFile> level) {
        _tutorialLevelTemplate = std::move(level);
    }

    // Above 0 it replaces the saved map skin (for trying a biome out).
    int OverrideMapSkinId() const { return _overrideMapSkinId; }
    void SetOverrideMapSkinId(int id) { _overrideMapSkinId = id; }

    // The level being played: its in-level tutorial is booked when it ends.
    void SetCurrentLevel(std::optional<Data::MapsList::LevelEntry> level) { _currentLevel = std::move(level); }
    const Data::MapsList::LevelEntry* CurrentLevel() const { return _currentLevel ? &*_currentLevel : nullptr; }
    void SetCurrentLevelStartParameters(std::optional<LevelStartParameters> p) {
        _currentLevelStartParameters = std::move(p);
    }
    // Unscaled seconds at which the current level started.
    float LevelStartTime() const { return _levelStartTime; }
    void SetLevelStartTime(float time) { _levelStartTime = time; }
    // The unscaled clock of the scene.
    float UnscaledNow() const;

    // --- Level queue ---------------------------------------------------------------------
    // Refills LevelsToPlay when it is empty (run whenever the main menu opens); also marks
    // the played levels of a profile older than the played-levels list.
    void CheckLevelsToPlay();
    // Catalogue level numbers not yet played, in catalogue order.
    std::vector<int> GetNewLevels() const;
    // Refills BonusLevelsToPlay when it is empty.
    void CheckBonusLevelsToPlay();
    // Heads of the bonus and normal queues, 0 when empty.
    int GetBonusLevelNumber() const;
    int GetNextLevelNumber() const;
    // The catalogue level at the head of a queue, or none.
    const Data::MapsList::LevelEntry* GetNextLevel() const;
    const Data::MapsList::LevelEntry* GetNextBonusLevel() const;

    // After every completed cohort of five (level numbers 6, 11, 16, ...), while a bonus
    // level is there to be played.
    bool NeedToShowBonusLevelOffer() const;
    // 1 to 5: the place of the current level in its cohort.
    int GetLevelNumberInCohort() const;
    // Publishes "OnLevelChanged" (number in cohort, picture of the coming boss level).
    void SendLevelChangedEvent() const;
    // The boss picture SendLevelChangedEvent announces.
    std::string GetComingBossLevelSprite() const;

    // --- Biomes --------------------------------------------------------------------------
    int GetMapSkinId() const;
    // Moves to the next biome every ten levels, back to the first after the last.
    void UpdateMapSkinId();

    // --- Level ends ----------------------------------------------------------------------
    // Called by the match driver when a level ends: (win, false) for normal levels,
    // (true, true) for bonus levels. The completion listeners are told afterwards.
    void OnMapCompleted(bool win, bool bonusLevel);
    // Books the current level as passed (after the defeat screen's skip video).
    void SkipLevel();
    LevelStartParameters GetLevelStartParameters() const;
    // Seconds since the level start, rounded up; and the human's share of the map (0..100).
    int GetSpentSeconds() const;
    int GetProgress() const;
    // Hands one level end to the analytics hook; the level's number, count and name are
    // those of GetLevelStartParameters().
    void ReportLevelEnd(LevelResult result, int spentSeconds, int progress, int levelLoop,
                        Managers::LevelType type) const;

    // --- Menu and level flow ----------------------------------------------------------------
    // After start-up: the tutorial level on a profile that has not finished it, else the menu.
    void StartGame();
    // The main menu: queues refilled, scenery of the biome, the menu's panels and camera, the
    // bonus offer or the rating prompt. `afterLevel` is kept for callers; it changes nothing.
    void GoToMainMenu(bool afterLevel = false);
    // Starts the next normal level (or the next bonus level) from the main menu.
    void OnStartButton(bool bonusLevel, bool boost);
    // Closes a finished level (from the result screens) and goes back to the main menu.
    void FinishMap(bool win, bool skipLevel);
    // Restarts the running level, with a full-screen ad first when one may be shown.
    void RestartMap();
    bool CanRestart() const;
    // Leaves a running level for the main menu (pause panel, back key).
    void ReturnToMainMenu();
    void OpenShop();
    void ExitShop();
    // Shows the main-menu scenery group of the biome in use.
    void UpdateMainMenuVisuals();
    void HideMainMenuVisuals();

    // Developer operations of the hidden row of the main menu.
    void SkipLevels(int levelsCountToSkip);
    void ClearData();
    void SuggestBonusLevel();
    void Add1000Gold();
    void NextBiom();
    void ChangeCheatsVisibility();

    // Seconds a restart waits at most for a full-screen ad to report its end.
    static constexpr float RestartInterstitialWait = 3.0f;

    // The tutorial's entry points, plugged in by the tutorial; unset hooks do nothing.
    std::function<void(InGame::Map*)> StartTutorialHook;
    std::function<void(InGame::Map*)> StartTurretTutorialHook;
    std::function<void(InGame::Map*)> StartBonusLevelTutorialHook;
    std::function<void()> EndTutorialHook;

    // Listeners told after OnMapCompleted has done its bookkeeping (the simulator waits on it).
    using CompletionListener = std::function<void(bool win, bool bonusLevel)>;
    void AddCompletionListener(CompletionListener listener) { _completionListeners.push_back(std::move(listener)); }

    // Hooks; unset hooks do nothing.
    // Told of every level end after it went to the analytics ("level_finish").
    std::function<void(const LevelEndReport&)> LevelEndAnalytics;
    // The tutorial manager's end of an in-level tutorial.
    std::function<void()> EndTurretTutorialHook;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // LevelNumber moves on and the queue head becomes a played level.
    void BookLevelPassed();
    void StartTutorial();
    // The level object of a catalogue entry (a new instance in the scene), or none.
    InGame::Map* CreateLevel(const Data::MapsList::LevelEntry& entry);
    void OnTowerUpdateBought(InGame::EnvironmentType environmentType);
    void OnInterstitialAdCompleted() { _interstitialAdCompleted = true; }
    engine::Routine ReStartLevelAfterTickDelay(bool waitInterstitial);
    engine::Routine StartBoostAfterDelay();

    int _overrideMapSkinId = 0;
    GameFlowState _flowState = GameFlowState::Update;
    std::shared_ptr<const InGame::LevelFile> _tutorialLevelTemplate;
    std::shared_ptr<const Data::MapsList> _levels;
    std::shared_ptr<const Data::MapsList> _bonusLevels;
    bool _tutorialStarted = false;
    float _levelStartTime = 0.0f;
    bool _inMainMenu = false;
    std::vector<InGame::EnvironmentType> _environmentTypesUpgraded;
    std::optional<LevelStartParameters> _currentLevelStartParameters;
    bool _interstitialAdCompleted = false;
    bool _shopOpened = false;
    std::optional<Data::MapsList::LevelEntry> _currentLevel;
    std::vector<CompletionListener> _completionListeners;
    engine::SubscriptionId _towerBoughtSubscription = 0;
    engine::SubscriptionId _interstitialSubscription = 0;
};

}  // namespace Korvane::Managers
