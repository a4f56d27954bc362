/*
 * Runs one match at a time, from StartMap to FinishMap. While a match is in progress, Update
 * advances the opponents, offers, input, buildings and unit creation in a fixed order, with
 * switches on the GameManager able to hold back each group, and then checks whether the match is
 * over. Orders from input and from the queue pass through Issue, which logs them before carrying
 * them out. Completion clears _gameInProgress, which stops Update, and a routine then reports the
 * result and shows the end screen. The per-player getters read their numbers from that opponent's
 * AI and use fixed values or settings when there is none.
 */
#include "game/battle/GameplayManager.h"

#include <algorithm>

#include "engine/core/DestroyAfterTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"
#include "engine/services/Services.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/Map.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/TestFollower.h"
#include "game/common/ArrayExtensions.h"
#include "game/common/InGameEvents.h"
#include "game/common/TransformExtension.h"
#include "game/device/SoundNames.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/common/SingletonAsset.h"
#include "game/opponents/SimpleAI.h"
#include "game/opponents/TutorialAI.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesManager.h"

namespace Korvane::Managers {

using InGame::EnvironmentType;
using InGame::HumanPlayerId;
using InGame::NobodyPlayerId;

void GameplayManager::OnAwake() { _ais.clear(); }

// Tries the settings assigned to this manager, then the loaded asset, then built-in defaults, so
// callers get a usable reference even when no asset exists.
const Data::GameplaySettings& GameplayManager::GameplaySettings() const {
    if (_gameplaySettings) return *_gameplaySettings;
    if (const auto* loaded = Plumwick::Base::SingletonAsset<Data::GameplaySettings>::Instance()) return *loaded;
    static const Data::GameplaySettings defaults;
    return defaults;
}

// The pointer belongs to _ais and dies when HandleAI drops the opponent or the next match clears
// the list, so it should not be kept. An opponent that has been dropped is no longer found, and
// the getters below then use their fallbacks.
InGame::IGameAI* GameplayManager::FindAi(int playerId) const {
    for (const auto& ai : _ais)
        if (ai && ai->PlayerId() == playerId) return ai.get();
    return nullptr;
}

// Only ids above HumanPlayerId are looked up. The human, neutral buildings, opponents without an
// AI and kinds not listed in the switch all get level 1, so a human's real level has to come from
// elsewhere.
int GameplayManager::GetEnvironmentLevelByPlayerId(int playerId, EnvironmentType type) const {
    const InGame::IGameAI* ai = playerId > HumanPlayerId ? FindAi(playerId) : nullptr;
    if (!ai) return 1;
    switch (type) {
        case EnvironmentType::Castle: return ai->CurrentCastleLevel();
        case EnvironmentType::Turret: return ai->CurrentTurretLevel();
        case EnvironmentType::MagicTower: return ai->CurrentMagicTowerLevel();
        case EnvironmentType::CannonTower: return ai->CurrentCannonTowerLevel();
        case EnvironmentType::ShieldTower: return ai->CurrentShieldTowerLevel();
        default: return 1;
    }
}

int GameplayManager::GetCastleBossMaxCapacityByPlayerId(int playerId) const {
    const InGame::IGameAI* ai = playerId > HumanPlayerId ? FindAi(playerId) : nullptr;
    return ai ? ai->CastleMaxCapacity() : 0;
}

float GameplayManager::GetCastleBossUnitsPerSecondByPlayerId(int playerId) const {
    const InGame::IGameAI* ai = playerId > HumanPlayerId ? FindAi(playerId) : nullptr;
    return ai ? ai->CastleUnitsPerSecond() : 1.0f;
}

// A difference is added to some other rate, so zero is the neutral answer for owners without an
// AI; GetCapacityDiff follows the same rule.
float GameplayManager::GetUnitsPerSecondDiffByPlayerId(int playerId) const {
    const InGame::IGameAI* ai = playerId > HumanPlayerId ? FindAi(playerId) : nullptr;
    return ai ? ai->UnitsPerSecondDiff() : 0.0f;
}

// Nobody is handled before the lookup so that neutral buildings get a rate of zero; otherwise they
// would receive the settings value meant for the human and for opponents without an AI.
float GameplayManager::GetDefaultUnitsPerSecondByPlayerId(int playerId) const {
    if (playerId == NobodyPlayerId) return 0.0f;
    const InGame::IGameAI* ai = playerId > HumanPlayerId ? FindAi(playerId) : nullptr;
    return ai ? ai->BaseUnitsPerSecondForNonBarracks() : GameplaySettings().BaseUnitsPerSecondForNonBarracks;
}

int GameplayManager::GetCapacityDiff(int playerId) const {
    const InGame::IGameAI* ai = playerId > HumanPlayerId ? FindAi(playerId) : nullptr;
    return ai ? ai->CapacityDiff() : 0;
}

// The player id is ignored: the rate is the same for each owner.
float GameplayManager::GetDecreaseUnitsPerSecond(int) const {
    return GameplaySettings().DecreasingPlayerUnitsPerSecond;
}

float GameplayManager::GetDelayBetweenUnitsCreation(int) const { return GameplaySettings().DelayBetweenUnitsLine; }

int GameplayManager::GetUnitSkinId(int playerId) const {
    return playerId == HumanPlayerId ? Data::PlayerData::Instance().CurrentHelmetSkin : 1;
}

// The override wins for every player, whatever the skin. The result can be null when there is no
// override and no PlayersManager, so callers must check it.
const engine::Template* GameplayManager::GetUnitTemplate(int playerId) const {
    if (_unitTemplateOverride) return &_unitTemplateOverride;
    PlayersManager* players = PlayersManager::Instance();
    return players ? players->GetUnitTemplateBySkinId(GetUnitSkinId(playerId)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The match

void GameplayManager::OnEnable() {
    // Both handlers capture this, so the subscriptions are kept for OnDisable to cancel; a handler
    // left behind would call into a destroyed manager.
    auto& hub = engine::EventHub::Instance();
    _goldSubscription = hub.Subscribe(InGame::InGameEvents::OnGoldMineGatheringTick,
                                      [this](int playerId, int gold) { OnGoldMineGatheringTick(playerId, gold); });
    _ownerSubscription = hub.Subscribe(
        InGame::InGameEvents::OnEnvironmentPlayerIdChanged,
        [this](int envId, int playerId, bool changed) { OnEnvironmentPlayerIdChanged(envId, playerId, changed); });
}

void GameplayManager::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_goldSubscription);
    hub.Unsubscribe(_ownerSubscription);
    _goldSubscription = _ownerSubscription = 0;
}

// The order matters. _currentMap is set before InitializeAI, which reads the map from it, and the
// opponents exist before InitializeMap runs, so a level asked for during it comes from the AI and
// not from the fallback of 1.
void GameplayManager::StartMap(InGame::Map* map, const std::vector<EnvironmentType>& environmentTypeUpgraded,
                               int mapSkinId, bool boost, bool tutorial) {
    (void)boost;
    _tutorial = tutorial;
    _restarting = false;
    _gameInProgress = true;
    _mapBoostEnabled = false;
    _frozen = false;
    _currentMap = map;
    InitializeAI(tutorial, environmentTypeUpgraded);
    if (map) {
        map->InitializeMap(mapSkinId);
        map->UpdateVisuals();
    }
    Input().ClearSelection();
    // Orders still waiting from before the start are dropped, as their building ids refer to
    // positions in the previous map.
    _queued.clear();
    if (map && map->BonusLevel()) {
        _bonusLevelReward = 0;
        _bonusLevelMaxReward = map->GetBonusReward();
        _bonusLevelTimer = BonusLevelTime;
    }
    _levelTimer = 0;
    _freezeOfferShown = false;
    _boostShown = false;
    _restartButtonTimeout = 5.0f;
    // Nothing of the last match carries over: every match starts from the same driver state.
    _lastAICaptureGlobalTimer = 0;
    // Starting from the same timers, jump state and empty log keeps frame numbers in the order log
    // relative to this match alone.
    _jumpTimer = 0;
    _lastJumpFollower = nullptr;
    _lastUnitsJumpCount = 0;
    _orderLog.clear();
    _matchFrame = 0;
    _startSceneFrame = scene().time().frameCount;
}

void GameplayManager::Update() {
    GameManager* game = GameManager::Instance();
    if (!_gameInProgress || (game && game->FlowState() == GameFlowState::Pause)) return;
    InGame::Map* map = _currentMap.get();
    // The frame in which StartMap ran is skipped, so the match time and _matchFrame begin with the
    // next one.
    if (!map || scene().time().frameCount == _startSceneFrame) return;
    const float dt = scene().time().deltaTime;
    _levelTimer += dt;
    // Counts only frames in which the match advances, not paused ones. Orders are stamped with it,
    // so the first simulated frame is 1.
    ++_matchFrame;
    // Without a GameManager every step runs. UpdateAI holds back more than the opponents: the
    // restart button, the offers and the jumps stop with it, which is also the case during a
    // freeze.
    if (!game || game->UpdateAI) {
        HandleAI(dt);
        HandleRestartButton(dt);
        HandleOffers();
        HandlePlayersJump(dt);
    }
    if (!game || game->UpdatePlayerInput) HandleInput(dt);
    if (!game || game->UpdateEnvironments) {
        // Runs down in each match, but only bonus maps read it. It stands still while building
        // updates are switched off.
        _bonusLevelTimer -= dt;
        HandleEnvironmentUpdate(dt);
    }
    if (!game || game->UpdateFollowers) map->UpdateUnitsCreation(dt);
    // Comes last so that the decision sees the captures and soldiers of this same frame.
    CheckMapCompletion();
}

void GameplayManager::HandleAI(float deltaTime) {
    InGame::Map* map = _currentMap.get();
    if (!map) return;
    // Counted once before the loop, so all opponents are given the same number in this frame.
    const int humanBuildings = static_cast<int>(map->GetEnvironmentsForPlayerId(HumanPlayerId).size());
    // An opponent that owns nothing leaves the match for good.
    for (std::size_t i = 0; i < _ais.size();) {
        InGame::IGameAI* ai = _ais[i].get();
        // Fetched anew for each opponent, so it reflects anything an earlier opponent's update
        // changed.
        std::vector<InGame::EnvironmentBase*> own = map->GetEnvironmentsForPlayerId(ai->PlayerId());
        if (own.empty()) {
            // Erasing moves the next opponent into slot i, so the index is not advanced here;
            // doing so would skip that opponent for a frame. Owning no building is enough to be
            // removed, even with soldiers still on the way.
            _ais.erase(_ais.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ai->UpdateAI(*map, own, deltaTime, humanBuildings);
        ++i;
    }
    if (_lastAICaptureGlobalTimer > 0) _lastAICaptureGlobalTimer -= deltaTime;
}

void GameplayManager::HandleRestartButton(float deltaTime) {
    InGame::Map* map = _currentMap.get();
    if (!map || map->BonusLevel()) return;
    // The frame that uses up the timeout still returns, so the button appears one frame later at
    // the earliest.
    if (_restartButtonTimeout > 0) {
        _restartButtonTimeout -= deltaTime;
        return;
    }
    auto* ui = InGame::UIManager::Instance();
    if (ui && !ui->IsRestartButtonShowed()) ui->ShowRestartButtonUI();
}

// Relies on the caller for a non-null map; Update has checked it. Capacities are advanced before
// the towers, so towers work with this frame's numbers.
void GameplayManager::HandleEnvironmentUpdate(float deltaTime) {
    InGame::Map* map = _currentMap.get();
    map->UpdateEnvironmentCapacity(deltaTime);
    map->UpdateTowers(deltaTime);
}

void GameplayManager::HandleUnitsCreation(float deltaTime) {
    if (InGame::Map* map = _currentMap.get()) map->UpdateUnitsCreation(deltaTime);
}

// A human without buildings is not beaten while soldiers are still out, since they may yet take
// one. Winning asks for more than owning buildings: no opponent may own one and no foreign soldier
// may be left.
void GameplayManager::CheckMapCompletion() {
    InGame::Map* map = _currentMap.get();
    if (!map || map->DisableCompletion()) return;
    const std::vector<int> owners = map->GetCurrentPlayersIds();
    const auto& soldiers = map->CurrentFollowers();
    auto humanSoldier = [](const InGame::TestFollower* f) { return f->PlayerId() == HumanPlayerId; };
    const bool humanHasSoldiers = std::any_of(soldiers.begin(), soldiers.end(), humanSoldier);
    const bool humanOwns = std::find(owners.begin(), owners.end(), HumanPlayerId) != owners.end();
    if (map->BonusLevel()) {
        // A bonus map goes on only while all three hold: time is left, the mines still have gold,
        // and the human has a building or a soldier. The first to fail ends it, and it counts as a
        // win.
        if (_bonusLevelTimer > 0 && map->GetCurrentMinesCapacity() > 0 && (humanOwns || humanHasSoldiers)) return;
        CompleteBonusMap();
        return;
    }
    if (humanOwns) {
        // Neutral ids lie below HumanPlayerId, so unclaimed buildings do not stand in the way of a
        // win. Owners nobody and human pass the test; one building of a higher id fails it.
        const bool noOpponent = std::all_of(owners.begin(), owners.end(), [](int id) { return id <= HumanPlayerId; });
        if (noOpponent && std::all_of(soldiers.begin(), soldiers.end(), humanSoldier)) CompleteMap(true);
    } else if (!humanHasSoldiers) {
        CompleteMap(false);
    }
}

void GameplayManager::CompleteMap(bool win) {
    // The first completion decides. Clearing the flag makes later calls return here, so the result
    // is reported once and a win cannot follow a defeat.
    if (!_gameInProgress) return;
    _gameInProgress = false;
    if (auto* ui = InGame::UIManager::Instance()) {
        ui->HideFreezeOffer(true);
        ui->HideBoostOffer(true);
    }
    Input().ClearSelection();
    StartRoutine(WaitForUnitsAndShowUI(win));
}

void GameplayManager::CompleteBonusMap() {
    if (!_gameInProgress) return;
    _gameInProgress = false;
    Input().ClearSelection();
    StartRoutine(WaitForTimeAndShowBonusLevelVictoryUI());
}

void GameplayManager::WinGame() {
    InGame::Map* map = _currentMap.get();
    if (map && map->BonusLevel()) CompleteBonusMap();
    else CompleteMap(true);
}

// Each soldier is compared with the first, since one difference is enough to prove two owners. An
// empty list skips the loop and never reaches front().
bool GameplayManager::SoldiersOfSeveralOwners() const {
    InGame::Map* map = _currentMap.get();
    if (!map) return false;
    const auto& soldiers = map->CurrentFollowers();
    for (const InGame::TestFollower* f : soldiers)
        if (f->PlayerId() != soldiers.front()->PlayerId()) return true;
    return false;
}

engine::Routine GameplayManager::WaitForUnitsAndShowUI(bool win) {
    // The last fights play out first.
    while (SoldiersOfSeveralOwners()) co_await engine::NextFrame{};
    // The singletons are looked up again after each pause instead of being held across it, because
    // they may be gone by the time the routine resumes. The result is reported half a second
    // before the screen changes.
    co_await engine::WaitForSeconds{0.5f};
    if (GameManager* game = GameManager::Instance()) game->OnMapCompleted(win, false);
    co_await engine::WaitForSeconds{0.5f};
    if (auto* ui = InGame::UIManager::Instance()) {
        ui->HideMapProgressionUI();
        if (win) ui->ShowVictoryUI();
        else ui->ShowDefeatUI();
    }
    engine::Services::Audio().Play(win ? Scripts::Sounds::SoundNames::Victory : Scripts::Sounds::SoundNames::Defeat,
                                   1.0f);
}

// Unlike a normal ending, this does not wait for fights to finish, and it reports a win on a bonus
// map in both arguments.
engine::Routine GameplayManager::WaitForTimeAndShowBonusLevelVictoryUI() {
    co_await engine::WaitForSeconds{0.5f};
    if (GameManager* game = GameManager::Instance()) game->OnMapCompleted(true, true);
    co_await engine::WaitForSeconds{0.5f};
    if (auto* ui = InGame::UIManager::Instance()) {
        ui->HideBonusLevelProgressionUI();
        ui->HideBonusRewardUI();
        ui->ShowBonusLevelVictoryUi();
    }
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Victory, 1.0f);
}

void GameplayManager::FinishMap() {
    if (InGame::Map* map = _currentMap.get()) {
        map->DeinitializeMap();
        // The map object is destroyed with a tiny delay, so it is still valid for the rest of this
        // call. Objects waiting on their own destroy timers are removed at once so that none shows
        // up in the next match.
        scene().Destroy(&map->gameObject(), 0.001f);
        for (auto* leftover : scene().FindObjectsOfType<engine::DestroyAfterTime>())
            scene().DestroyImmediate(&leftover->gameObject());
    }
    // Only a freeze made here is undone. If something else switched UpdateAI off, it stays off.
    if (_frozen)
        if (GameManager* game = GameManager::Instance()) game->UpdateAI = true;
    if (auto* ui = InGame::UIManager::Instance()) {
        ui->HideFreezeOffer(true);
        ui->HideBoostOffer(true);
    }
    // After this a bonus map's reward reads as zero, so GerReward must be asked before FinishMap.
    _bonusLevelReward = 0;
    _bonusLevelMaxReward = 0;
    _bonusLevelTimer = 0;
    _gameInProgress = false;
}

// The tutorial comes first and overrides the map's own reward, bonus or not. Without a map the
// base reward is used.
int GameplayManager::GerReward() const {
    GameManager* game = GameManager::Instance();
    if (game && game->TutorialStarted()) return GameplaySettings().TutorialReward;
    InGame::Map* map = _currentMap.get();
    if (!map) return GameplaySettings().BaseRewardForMap;
    if (map->BonusLevel()) return _bonusLevelReward;
    return map->Reward();
}

std::vector<int> GameplayManager::GetPlayerIds() const {
    InGame::Map* map = _currentMap.get();
    return map ? map->GetCurrentPlayersIds() : std::vector<int>{};
}

// Gold gathered by other players is ignored. The sum matters on bonus maps alone, as other maps
// pay a fixed reward.
void GameplayManager::OnGoldMineGatheringTick(int playerId, int goldCount) {
    if (playerId == HumanPlayerId) _bonusLevelReward += goldCount;
}

void GameplayManager::OnEnvironmentPlayerIdChanged(int envId, int playerId, bool idIsChanged) {
    if (!idIsChanged) return;
    // Done before the effect's early return, so a captured building gains or loses the boost even
    // when no effect template is set.
    UpdateMapBoost();
    InGame::Map* map = _currentMap.get();
    if (!_onEnvironmentPlayerChangedVfx || !map) return;
    InGame::EnvironmentBase* building = nullptr;
    // The new owner's buildings are searched, as ownership has already changed when this event
    // arrives; if the building is not among them, no effect is shown.
    for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(playerId))
        if (b->EnvironmentId() == envId) building = b;
    if (!building) return;
    engine::GameObject* fx = scene().Instantiate(_onEnvironmentPlayerChangedVfx,
                                                 building->transform().position() + engine::Vec3::Up(),
                                                 engine::Quat::Identity());
    // The flag and its particles are optional. Its colour is set before Play below, so the
    // particles start in the new owner's colour.
    if (engine::Transform* flag = Plumwick::Base::TransformExtension::FindDeepChild(&fx->transform(), "Flag")) {
        if (auto* particles = flag->gameObject().GetComponent<engine::ParticleEffect>()) {
            if (auto* players = PlayersManager::Instance())
                if (const auto* info = players->GetPlayerInfoById(playerId))
                    particles->settings.startColor = info->EnvironmentColor();
        }
    }
    if (auto* particles = fx->GetComponentInChildren<engine::ParticleEffect>()) particles->Play();
}

// ---------------------------------------------------------------------------------------------
// Boosts

void GameplayManager::EnableMapBoost() {
    _mapBoostEnabled = true;
    UpdateMapBoost();
}

// Writes the flag on every owned building instead of only adding it, so one that passes from the
// human to an opponent loses the boost and one the human captures gains it.
void GameplayManager::UpdateMapBoost() {
    InGame::Map* map = _currentMap.get();
    if (!map) return;
    for (int owner : map->GetCurrentPlayersIds())
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(owner))
            b->SetMapBoost(owner == HumanPlayerId && _mapBoostEnabled);
}

void GameplayManager::FreezeEnemies() {
    if (!_gameInProgress) return;
    // Remembers that the freeze switched UpdateAI off, so FinishMap knows to switch it back on. It
    // also keeps the freeze offer from appearing again.
    _frozen = true;
    if (GameManager* game = GameManager::Instance()) game->UpdateAI = false;
    if (InGame::Map* map = _currentMap.get())
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(HumanPlayerId))
            b->ChangeCapacity(b->MaxCapacity(), false);
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Freezing, 1.0f);
    // Published last, so listeners find the opponents already stopped and the human's buildings
    // already changed.
    engine::EventHub::Instance().Publish(InGame::InGameEvents::OnFreezeEnemies);
}

bool GameplayManager::OffersAllowed() const {
    const InGame::Map* map = _currentMap.get();
    const GameManager* game = GameManager::Instance();
    return _gameInProgress && map && !map->BonusLevel() && !(game && game->TutorialStarted()) && !_restarting;
}

bool GameplayManager::CanShowBoostOffer() const {
    const float after = GameplaySettings().BoostOfferAfter;
    // A negative setting turns the offer off. With 20, it may appear once 20 seconds of match time
    // have passed, unless the boost is already on.
    return OffersAllowed() && after >= 0 && !_boostShown && !_mapBoostEnabled && _levelTimer >= after;
}

bool GameplayManager::CanShowFreezeOffer() const {
    const Data::GameplaySettings& s = GameplaySettings();
    if (!OffersAllowed() || s.FreezeOfferAfter < 0 || _freezeOfferShown || _frozen || _levelTimer < s.FreezeOfferAfter)
        return false;
    InGame::Map* map = _currentMap.get();
    int human = 0, opponents = 0;
    for (int owner : map->GetCurrentPlayersIds()) {
        // Units in neutral buildings count for neither side.
        if (owner <= NobodyPlayerId) continue;
        int sum = 0;
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(owner)) sum += b->CurrentCapacity();
        if (owner == HumanPlayerId) human += sum;
        else opponents += sum;
    }
    // Soldiers on the road have left their building's count, so each is added as one unit; without
    // them a large attack would look like a loss of strength.
    for (const InGame::TestFollower* f : map->CurrentFollowers()) {
        if (f->PlayerId() == HumanPlayerId) ++human;
        else if (f->PlayerId() > HumanPlayerId) ++opponents;
    }
    // With a share of 0.5, a human with 12 units against 30 gets the offer, as 12 is below 15,
    // while one with 15 does not. All opponents are added together, not compared one by one.
    return static_cast<float>(human) < s.FreezeOfferBelowShare * static_cast<float>(opponents);
}

void GameplayManager::HandleOffers() {
    if (CanShowBoostOffer()) ShowBoostOffer();
    if (CanShowFreezeOffer()) ShowFreezeOffer();
}

void GameplayManager::ShowBoostOffer() {
    // Set even when there is no UI to show it, so the offer is made at most once per match and not
    // retried every frame. The freeze offer works the same way.
    _boostShown = true;
    if (auto* ui = InGame::UIManager::Instance()) ui->ShowBoostOffer();
}

void GameplayManager::ShowFreezeOffer() {
    _freezeOfferShown = true;
    if (auto* ui = InGame::UIManager::Instance()) ui->ShowFreezeOffer();
}

// ---------------------------------------------------------------------------------------------
// Orders and the human's input

std::vector<bool> GameplayManager::Issue(const InGame::Order& order, InGame::OrderStep step) {
    InGame::Map* map = _currentMap.get();
    // Logged before anything is carried out, so the log and the observer also get orders that turn
    // out to have no effect.
    _orderLog.push_back({_matchFrame, step, order});
    if (_orderObserver) _orderObserver(_orderLog.back());
    // Building ids are positions in the map's list. An id out of range gives null instead of
    // reading past the end. The lambda uses the map directly, so each case checks for one before
    // calling it.
    auto building = [map](int id) -> InGame::EnvironmentBase* {
        const auto& entries = map->Environments();
        return id >= 0 && static_cast<std::size_t>(id) < entries.size()
                   ? entries[static_cast<std::size_t>(id)].EnvironmentBase.get()
                   : nullptr;
    };
    switch (order.Kind) {
        case InGame::OrderKind::Send: {
            // Without a map the caller still gets one answer per source, all false.
            if (!map) return std::vector<bool>(order.Sources.size(), false);
            std::vector<InGame::EnvironmentBase*> sources;
            sources.reserve(order.Sources.size());
            // Unknown ids are kept as null entries, so positions in this list go on matching those
            // in order.Sources.
            for (int id : order.Sources) sources.push_back(building(id));
            return map->StartFollowers(sources, building(order.Target), _tutorial && order.PlayerId == HumanPlayerId);
        }
        // Only the first source is used, and no per-source result is returned.
        case InGame::OrderKind::ForceSend:
            if (map && !order.Sources.empty())
                map->ForceStartFollowersToEnvironment(building(order.Sources.front()), building(order.Target),
                                                      order.Count);
            return {};
        case InGame::OrderKind::Boost: EnableMapBoost(); return {};
        case InGame::OrderKind::Freeze: FreezeEnemies(); return {};
    }
    return {};
}

// Created on first use, so StartMap and the completion steps can clear the selection before any
// touch has been handled.
InGame::PlayerInput& GameplayManager::Input() {
    if (!_input) _input = std::make_unique<InGame::PlayerInput>(scene());
    return *_input;
}

void GameplayManager::HandleInput(float deltaTime) {
    // Taken out first: an order carried out here may queue another, which waits a frame.
    std::vector<InGame::Order> queued;
    queued.swap(_queued);
    // Queued orders run before this frame's touches, so a touch acts on the state they leave
    // behind.
    for (const InGame::Order& order : queued) Issue(order, InGame::OrderStep::Input);
    InGame::PlayerInput& input = Input();
    // The handler returns Issue's result to the input code, so a gesture learns for each source
    // whether its order was accepted.
    input.HandleTouch(deltaTime, [this](const InGame::Order& order) { return Issue(order, InGame::OrderStep::Input); });
    input.HandleSelection(deltaTime);
    if (_inputStepHook) _inputStepHook();
}

// ---------------------------------------------------------------------------------------------
// Cosmetic jumps of the human's soldiers

void GameplayManager::HandlePlayersJump(float deltaTime) {
    // Only the timer runs between jumps; the soldiers are not searched until it has run out.
    if (_jumpTimer > 0) {
        _jumpTimer -= deltaTime;
        return;
    }
    InGame::Map* map = _currentMap.get();
    if (!map) return;
    // Soldiers in mid-jump and the one that jumped last are left out. A lone soldier therefore
    // does not jump again until another one has.
    std::vector<InGame::TestFollower*> candidates;
    for (InGame::TestFollower* f : map->CurrentFollowers())
        if (f->PlayerId() == HumanPlayerId && !f->Jumping() && f != _lastJumpFollower.get()) candidates.push_back(f);
    engine::Random& random = engine::Random::Shared();
    if (!candidates.empty()) {
        // A new series is sized only when the last one is used up: a quarter of the candidates,
        // rounded down, or one if there are three or fewer. Twelve candidates give 3 jumps, five
        // give 1.
        if (_lastUnitsJumpCount == 0)
            _lastUnitsJumpCount = candidates.size() > 3 ? static_cast<int>(candidates.size() / 4) : 1;
        InGame::TestFollower* chosen = *Plumwick::Base::ArrayExtensions::PopRandomElement(candidates, random);
        chosen->Jump();
        _lastJumpFollower = chosen;
        --_lastUnitsJumpCount;
    }
    // Jumps within a series follow quickly and a longer pause comes after its last one. In a
    // series of 3 the count falls to 2, 1 and 0, giving two short waits and then a long one.
    _jumpTimer = _lastUnitsJumpCount >= 1 ? random.Range(0.2f, 0.3f) : random.Range(0.3f, 0.8f);
}

// Loads the named asset once and keeps it. If it cannot be loaded, default values are stored
// instead, so the result is not null and the load is not tried again.
const std::shared_ptr<const Data::SimpleAiSettings>& GameplayManager::DefaultAiSettings() {
    if (!_defaultAiSettings) {
        _defaultAiSettings = Data::SimpleAiSettings::TryLoadNamed(Data::SimpleAiSettings::DefaultName);
        if (!_defaultAiSettings) _defaultAiSettings = std::make_shared<const Data::SimpleAiSettings>();
    }
    return _defaultAiSettings;
}

// Settings carried by the map take precedence over the shared defaults.
std::shared_ptr<const Data::SimpleAiSettings> GameplayManager::GetAISettings() {
    InGame::Map* map = _currentMap.get();
    if (map && map->SharedAiSettings()) return map->SharedAiSettings();
    return DefaultAiSettings();
}

void GameplayManager::InitializeAI(bool tutorial, const std::vector<EnvironmentType>& environmentTypeUpgraded) {
    _ais.clear();
    InGame::Map* map = _currentMap.get();
    if (!map) return;
    // One settings object is shared by all ordinary opponents of the match.
    const std::shared_ptr<const Data::SimpleAiSettings> settings = GetAISettings();
    const Data::PlayerData& profile = Data::PlayerData::Instance();
    const TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();

    // A kind bought in the menu just before this level does not yet raise the opponents.
    auto levelFor = [&](EnvironmentType kind, int humanLevel, int diff) {
        const bool upgraded = std::find(environmentTypeUpgraded.begin(), environmentTypeUpgraded.end(), kind) !=
                              environmentTypeUpgraded.end();
        // For a human at level 3 with a difference of 1, the opponent gets 4, or 3 if that kind
        // was upgraded just before.
        const int level = humanLevel + diff + (upgraded ? -1 : 0);
        const int maxLevel = upgrades ? upgrades->GetMaxLevel(kind) : level;
        // The lower bound is applied last, so the result is at least 1 whatever the maximum says:
        // human level 1 with a difference of -2 gives -1, raised to 1. Without an upgrades manager
        // there is no upper limit.
        return std::max(1, std::min(level, maxLevel));
    };

    // One AI is made for each opponent present at the start. Neutral buildings and the human get
    // none, which is why the getters above have fallbacks for them.
    for (int playerId : map->GetPlayerIdsOnStart()) {
        if (playerId == NobodyPlayerId || playerId == HumanPlayerId) continue;
        if (tutorial) {
            _ais.push_back(std::make_unique<InGame::TutorialAI>(playerId, DefaultTutorialAiSettings()));
            continue;
        }
        _ais.push_back(std::make_unique<InGame::SimpleAI>(
            playerId, settings,
            levelFor(EnvironmentType::Castle, profile.BarracksTowerLevel, settings->BarracksLevelsDiff()),
            levelFor(EnvironmentType::Turret, profile.TurretTowerLevel, settings->TurretLevelsDiff()),
            levelFor(EnvironmentType::MagicTower, profile.MagicTowerLevel, settings->MagicTowerLevelsDiff()),
            levelFor(EnvironmentType::CannonTower, profile.CannonTowerLevel, settings->CannonTowerLevelsDiff()),
            levelFor(EnvironmentType::ShieldTower, profile.ShieldTowerLevel, settings->ShieldTowerLevel())));
    }
}

}  // namespace Korvane::Managers
