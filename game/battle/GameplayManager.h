#pragma once
// The match driver: starts and finishes a level, runs each frame of the match in a fixed
// order (opponents, restart countdown, cosmetic jumps, the human's input, growth and towers,
// release of soldier lines, completion test), waits for the battlefield to settle and
// reports the result. Every order of every side comes in through its one door (Issue) and
// is logged with the match frame. It also carries the map boost and the freeze, the
// bonus-level coins, the match constants and the per-player lookups the battle reads; the
// finger itself is read by its PlayerInput.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/events/EventHub.h"
#include "game/battle/GameplaySettings.h"
#include "game/battle/Order.h"
#include "game/battle/PlayerInput.h"
#include "game/common/EnvironmentType.h"
#include "game/common/Singleton.h"
#include "game/opponents/IGameAI.h"
#include "game/opponents/SimpleAiSettings.h"
#include "game/opponents/TutorialAISettings.h"

namespace Korvane::InGame {
class EnvironmentBase;
class Map;
class TestFollower;
}  // namespace Korvane::InGame

namespace Korvane::Managers {

class GameplayManager : public Plumwick::Base::Singleton<GameplayManager> {
public:
    static constexpr float BonusLevelTime = 60.0f;

    // The settings set on the manager, else the first loaded settings asset, else the
    // defaults of a new asset; never none.
    const Data::GameplaySettings& GameplaySettings() const;
    void SetGameplaySettings(std::shared_ptr<Data::GameplaySettings> settings) {
        _gameplaySettings = std::move(settings);
    }

    // Opponent settings for levels without their own. Without any set here, the "normal"
    // difficulty from the settings folder (the built-in values when that cannot be read).
    void SetDefaultAiSettings(std::shared_ptr<const Data::SimpleAiSettings> settings) {
        _defaultAiSettings = std::move(settings);
    }
    const std::shared_ptr<const Data::SimpleAiSettings>& DefaultAiSettings();
    // The tutorial opponent's settings: the ones set here, else the loaded asset (or the
    // shipped file).
    void SetDefaultTutorialAiSettings(std::shared_ptr<const Data::TutorialAISettings> settings) {
        _defaultTutorialAiSettings = std::move(settings);
    }
    const Data::TutorialAISettings& DefaultTutorialAiSettings() const {
        return _defaultTutorialAiSettings ? *_defaultTutorialAiSettings : Data::TutorialAISettings::Shared();
    }
    // The current level's opponent settings when it has its own, else the default ones.
    std::shared_ptr<const Data::SimpleAiSettings> GetAISettings();

    // The computer opponents of the match, in creation order (owned here).
    const std::vector<std::unique_ptr<InGame::IGameAI>>& Ais() const { return _ais; }
    std::vector<std::unique_ptr<InGame::IGameAI>>& MutableAis() { return _ais; }
    // The first opponent playing that id, or none.
    InGame::IGameAI* FindAi(int playerId) const;

    // Per-player numbers. Ids 0 (nobody) and 1 (the human) and opponent ids without an
    // opponent in the match get the neutral values; an opponent answers for its own id.
    int GetEnvironmentLevelByPlayerId(int playerId, InGame::EnvironmentType type) const;
    int GetCastleBossMaxCapacityByPlayerId(int playerId) const;
    float GetCastleBossUnitsPerSecondByPlayerId(int playerId) const;
    float GetUnitsPerSecondDiffByPlayerId(int playerId) const;
    float GetDefaultUnitsPerSecondByPlayerId(int playerId) const;
    int GetCapacityDiff(int playerId) const;
    // The same for every id.
    float GetDecreaseUnitsPerSecond(int playerId) const;
    float GetDelayBetweenUnitsCreation(int playerId) const;
    // The human wears the helmet skin of the profile; everyone else skin 1.
    int GetUnitSkinId(int playerId) const;
    const engine::Template* GetUnitTemplate(int playerId) const;
    // Every soldier of the current level from this template instead (the demonstration
    // level's hopping soldiers); an empty template puts the skins' templates back.
    void SetUnitTemplateOverride(engine::Template soldier) { _unitTemplateOverride = std::move(soldier); }

    // --- The match ---
    // A level begins (also the tutorial level and a restart).
    void StartMap(InGame::Map* map, const std::vector<InGame::EnvironmentType>& environmentTypeUpgraded, int mapSkinId,
                  bool boost, bool tutorial);
    // The game flow leaves the level.
    void FinishMap();
    void StartRestarting() { _restarting = true; }
    bool Restarting() const { return _restarting; }
    void CompleteMap(bool win);
    void CompleteBonusMap();
    // Ends the level as won at once (from the pause panel).
    void WinGame();
    int GerReward() const;
    std::vector<int> GetPlayerIds() const;

    InGame::Map* CurrentMap() const { return _currentMap.get(); }
    bool GameInProgress() const { return _gameInProgress; }
    int BonusLevelReward() const { return _bonusLevelReward; }
    int BonusLevelMaxReward() const { return _bonusLevelMaxReward; }
    float BonusLevelProgression() const { return (BonusLevelTime - _bonusLevelTimer) / BonusLevelTime; }
    float BonusLevelTimer() const { return _bonusLevelTimer; }
    float LevelTimer() const { return _levelTimer; }
    float LastAiCaptureGlobalTimer() const { return _lastAICaptureGlobalTimer; }
    void SetLastAiCaptureGlobalTimer(float t) { _lastAICaptureGlobalTimer = t; }
    bool Tutorial() const { return _tutorial; }

    // --- Orders: the one door every side's orders come through ---
    // Carries the order out at once and logs it with the match frame and the step it came
    // at. A Send answers per source, in the order of Sources (false for an unknown id).
    std::vector<bool> Issue(const InGame::Order& order, InGame::OrderStep step);
    // Holds an order given between the match's steps (an interface button, the window's
    // autoplayer) until the next input step, where it is issued as an Input order; so a
    // replay can give it again at exactly the same place. A new match drops what waits.
    void Queue(const InGame::Order& order) { _queued.push_back(order); }
    // Called at every input step of the match, after the finger's and the queued orders: a
    // replay gives its recorded input orders there. Empty: none.
    void SetInputStepHook(std::function<void()> hook) { _inputStepHook = std::move(hook); }
    const std::vector<InGame::LoggedOrder>& OrderLog() const { return _orderLog; }
    // Told of every order as it is logged, before it is carried out (the simulator's lines).
    void SetOrderObserver(std::function<void(const InGame::LoggedOrder&)> observer) {
        _orderObserver = std::move(observer);
    }
    // Frames of the current match played so far (frames while paused do not count).
    int MatchFrame() const { return _matchFrame; }

    // --- Boosts ---
    bool MapBoostEnabled() const { return _mapBoostEnabled; }
    bool Frozen() const { return _frozen; }
    bool BoostStarted = false;
    bool FreezeStarted = false;
    void EnableMapBoost();
    void UpdateMapBoost();
    void FreezeEnemies();
    // Each offer comes once a normal level, by the rule of the gameplay settings.
    bool CanShowBoostOffer() const;
    bool CanShowFreezeOffer() const;
    void ShowBoostOffer();
    void ShowFreezeOffer();

    // --- The human's input ---
    // Touch, picking, selection and drag arrows; read at the input step of each frame.
    InGame::PlayerInput& Input();
    void HandlePlayersJump(float deltaTime);

    // The capture effect played at a building that changed owner.
    void SetCaptureEffect(engine::Template effect) { _onEnvironmentPlayerChangedVfx = std::move(effect); }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // One frame of the match, in order (see Update).
    void HandleAI(float deltaTime);
    void HandleRestartButton(float deltaTime);
    void HandleOffers();
    bool OffersAllowed() const;
    // The input step: queued orders first, then the finger.
    void HandleInput(float deltaTime);
    void HandleEnvironmentUpdate(float deltaTime);
    void HandleUnitsCreation(float deltaTime);
    void CheckMapCompletion();
    // Creates the computer opponents of the match (one per opponent start owner).
    void InitializeAI(bool tutorial, const std::vector<InGame::EnvironmentType>& environmentTypeUpgraded);
    bool SoldiersOfSeveralOwners() const;
    engine::Routine WaitForUnitsAndShowUI(bool win);
    engine::Routine WaitForTimeAndShowBonusLevelVictoryUI();
    void OnGoldMineGatheringTick(int playerId, int goldCount);
    void OnEnvironmentPlayerIdChanged(int envId, int playerId, bool idIsChanged);

    engine::Template _onEnvironmentPlayerChangedVfx;
    std::shared_ptr<const Data::SimpleAiSettings> _defaultAiSettings;
    std::shared_ptr<const Data::TutorialAISettings> _defaultTutorialAiSettings;
    std::shared_ptr<Data::GameplaySettings> _gameplaySettings;
    engine::Ref<InGame::Map> _currentMap;
    bool _boostShown = false;
    bool _gameInProgress = false;
    std::vector<std::unique_ptr<InGame::IGameAI>> _ais;
    std::unique_ptr<InGame::PlayerInput> _input;
    engine::Template _unitTemplateOverride;
    bool _tutorial = false;
    int _bonusLevelReward = 0;
    int _bonusLevelMaxReward = 0;
    float _bonusLevelTimer = 0;
    float _restartButtonTimeout = 0;
    float _lastAICaptureGlobalTimer = 0;
    bool _mapBoostEnabled = false;
    bool _frozen = false;
    float _levelTimer = 0;
    bool _freezeOfferShown = false;
    bool _restarting = false;
    float _jumpTimer = 0;
    engine::Ref<InGame::TestFollower> _lastJumpFollower;
    int _lastUnitsJumpCount = 0;
    std::vector<InGame::LoggedOrder> _orderLog;
    std::vector<InGame::Order> _queued;
    std::function<void(const InGame::LoggedOrder&)> _orderObserver;
    std::function<void()> _inputStepHook;
    int _matchFrame = 0;
    // The scene frame StartMap was called in: a match started from inside a frame (a button,
    // a routine) plays its first frame on the next one, as one started between frames does.
    int _startSceneFrame = -1;
    engine::SubscriptionId _goldSubscription = 0;
    engine::SubscriptionId _ownerSubscription = 0;
};

}  // namespace Korvane::Managers
