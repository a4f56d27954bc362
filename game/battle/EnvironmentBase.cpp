/*
 * Keeps a building's owner, soldier count, stats and look in step and announces changes through
 * the event hub. Arrivals, departures and boosts end in ChangeCapacity, which stores the count and
 * publishes it with the current maximum; a capture first goes through ChangePlayersId, which
 * recolours the building, picks its visual variant, recomputes its stats and then publishes the
 * owner. Stats and visual levels come from the gameplay and upgrade managers, so both should exist
 * before Initialize. The boost is a flag applied when the maximum and the rate are read, leaving
 * the stored stats unboosted.
 */
#include "game/battle/EnvironmentBase.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/PlayersManager.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"
#include "game/flow/SkinInformation.h"
#include "game/interface/EnvironmentUI.h"
#include "game/progress/TowerUpgradesManager.h"

namespace Korvane::InGame {

using Managers::GameplayManager;
using Managers::PlayersManager;
using Managers::TowerUpgradesManager;

namespace {

// Without a gameplay manager the boost multipliers come from default settings, so the derived
// values can still be read.
const Data::GameplaySettings& Settings() {
    if (GameplayManager* gm = GameplayManager::Instance()) return gm->GameplaySettings();
    static const Data::GameplaySettings defaults;
    return defaults;
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------

void EnvironmentBase::OnEnable() {
    // The callback holds a raw this pointer, so the subscription has to end in OnDisable, before
    // the building can go away. An id of zero means not subscribed.
    _freezeSubscription =
        engine::EventHub::Instance().Subscribe(InGameEvents::OnFreezeEnemies, [this]() { OnFreezeEnemies(); });
}

void EnvironmentBase::OnDisable() {
    if (_freezeSubscription) engine::EventHub::Instance().Unsubscribe(_freezeSubscription);
    _freezeSubscription = 0;
}

void EnvironmentBase::OnDestroy() { OnDestroyInternal(); }

// OnDestroy only forwards here, so an override has to call this version too or the building's
// tweens are not stopped.
void EnvironmentBase::OnDestroyInternal() { KillTweens(); }

// The order matters: ids are stored before anything is published, and the owner's stats are
// computed before the count so that the first capacity event carries the right maximum.
void EnvironmentBase::Initialize(int environmentId, int playersId, int capacityOnStart,
                                 const SkinInformation* mapSkinInfo) {
    _collider = GetComponent<engine::Collider>();
    _mapBoostEnabled = false;

    _environmentId = environmentId;
    // Storing the owner here makes the later ChangePlayersId call see no difference, so its event
    // reports a refresh rather than a capture.
    _playerId = playersId;
    if (UI::EnvironmentUI* ui = EnvironmentUi()) ui->SetEnvironmentId(environmentId);

    if (mapSkinInfo) {
        for (const auto& ref : _levelsInformation) {
            VisualLevelData* level = ref.get();
            if (!level) continue;
            if (level->GroundBase && mapSkinInfo->LevelMaterial)
                level->GroundBase->SetSharedMaterial(mapSkinInfo->LevelMaterial);
            if (level->RangeUI) level->RangeUI->color = mapSkinInfo->RangeUIColor;
        }
    }

    ChangePlayersId(_playerId);
    ChangeCapacity(capacityOnStart, true);
    TweenSelectionScale(0.0f);
    // Boost is already off, but this call also tells the building's interface so and publishes the
    // count again.
    SetMapBoost(false);
}

// ---- owner -----------------------------------------------------------------------------

void EnvironmentBase::ChangePlayersId(int playerId) {
    const int oldPlayerId = _playerId;
    // Set before the material and the visuals are chosen, because GetVisualLevel reads the stored
    // owner and not the parameter.
    _playerId = playerId;

    PlayersManager* players = PlayersManager::Instance();
    const Data::PlayerInformation* info = players ? players->GetPlayerInfoById(playerId) : nullptr;
    // Every variant is recoloured, so a later change of visual level shows the right owner.
    if (engine::MaterialPtr material = GetTowerMaterial(info)) {
        for (const auto& ref : _levelsInformation) {
            if (VisualLevelData* level = ref.get())
                for (const auto& renderer : level->MeshesForPlayerMaterialChange)
                    if (renderer) renderer->SetSharedMaterial(material);
        }
    }

    UpdateVisuals();

    // An owner with no player information gets the light switched on.
    if (engine::MeshRenderer* light = _lightMesh.get()) light->SetEnabled(info ? info->EnableDoorLight() : true);

    // Only a real change to the human removes the freeze visual; a refresh, or a capture by anyone
    // else, leaves it in place.
    if (oldPlayerId != playerId && playerId == HumanPlayerId && _freezeObject) {
        scene().Destroy(_freezeObject.get());
        _freezeObject.Reset();
    }

    // Stats come before the event so that listeners asking for MaxCapacity get the new owner's
    // value.
    ApplyStatsForOwner(playerId);

    // The last argument tells listeners a true change of owner from a refresh with the same one.
    engine::EventHub::Instance().Publish(InGameEvents::OnEnvironmentPlayerIdChanged, _environmentId, _playerId,
                                         oldPlayerId != playerId);
}

void EnvironmentBase::ApplyStatsForOwner(int playerId) {
    GameplayManager* gm = GameplayManager::Instance();
    TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();
    // With either manager missing the previous stats stay as they were.
    if (!gm || !upgrades) return;

    const int diff = gm->GetCapacityDiff(playerId);
    // The human and nobody both build on the human's purchased levels (level 0).
    auto levelOf = [&](InGame::EnvironmentType kind) {
        return IsOpponentPlayerId(playerId) ? gm->GetEnvironmentLevelByPlayerId(playerId, kind) : 0;
    };
    auto capacityOf = [&](InGame::EnvironmentType kind, int level) {
        // The owner's difference is added after rounding: an upgrade value of 20.4 with a
        // difference of 5 gives 25.
        return diff + engine::math::RoundToInt(upgrades->GetCurrentValue1(kind, level));
    };

    // Towers produce at half the castle's rate, so a castle rate of 1.0 gives 0.5. An opponent's
    // own default rate replaces this when it is at least 0.1; a smaller one counts as not set.
    float towerRate =
        upgrades->GetCurrentValue2(InGame::EnvironmentType::Castle, levelOf(InGame::EnvironmentType::Castle)) * 0.5f;
    if (IsOpponentPlayerId(playerId)) {
        float rate = gm->GetDefaultUnitsPerSecondByPlayerId(playerId);
        if (!(rate < 0.1f)) towerRate = rate;
    }

    const InGame::EnvironmentType kind = _environmentType;
    switch (kind) {
        case InGame::EnvironmentType::Castle:
        case InGame::EnvironmentType::ShieldTower:
            _maxCapacity = capacityOf(kind, levelOf(kind));
            _currentUnitsPerSecond = upgrades->GetCurrentValue2(kind, levelOf(kind));
            break;
        case InGame::EnvironmentType::Turret:
        case InGame::EnvironmentType::MagicTower:
        case InGame::EnvironmentType::CannonTower:
            _maxCapacity = capacityOf(kind, levelOf(kind));
            _currentUnitsPerSecond = towerRate;
            break;
        case InGame::EnvironmentType::CastleBoss:
            // A boss castle held by the human has the stats of an ordinary castle at level 0. For
            // everybody else, nobody included, the boss values come from the gameplay manager.
            if (playerId == HumanPlayerId) {
                _maxCapacity = capacityOf(InGame::EnvironmentType::Castle, 0);
                _currentUnitsPerSecond = upgrades->GetCurrentValue2(InGame::EnvironmentType::Castle, 0);
            } else {
                _maxCapacity = diff + gm->GetCastleBossMaxCapacityByPlayerId(playerId);
                _currentUnitsPerSecond = gm->GetCastleBossUnitsPerSecondByPlayerId(playerId);
            }
            break;
        case InGame::EnvironmentType::GoldMine:
            _maxCapacity = capacityOf(kind, levelOf(kind));
            // A gold mine has a maximum but a production rate of zero.
            _currentUnitsPerSecond = 0.0f;
            break;
    }
}

// ---- look ------------------------------------------------------------------------------

int EnvironmentBase::GetVisualLevel() {
    // A boss castle has a single look, so upgrade levels are not consulted. Level 1 is also the
    // answer while a manager is missing.
    if (_environmentType == InGame::EnvironmentType::CastleBoss) return 1;
    GameplayManager* gm = GameplayManager::Instance();
    TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance();
    if (!gm || !upgrades) return 1;
    const int level = _playerId == HumanPlayerId ? 0 : gm->GetEnvironmentLevelByPlayerId(_playerId, _environmentType);
    return upgrades->GetCurrentVisualLevel(_environmentType, level);
}

void EnvironmentBase::UpdateVisuals() {
    const int visualLevel = GetVisualLevel();
    for (std::size_t i = 0; i < _levelsInformation.size(); ++i)
        if (VisualLevelData* level = _levelsInformation[i].get())
            level->gameObject().SetActive(visualLevel == static_cast<int>(i) + 1);

    VisualLevelData* current = visualLevel >= 1 && visualLevel <= static_cast<int>(_levelsInformation.size())
                                   ? _levelsInformation[static_cast<std::size_t>(visualLevel - 1)].get()
                                   : nullptr;
    if (!current) {
        // Content without a variant for this level: the building stays undrawn rather than
        // reading past its list.
        engine::Log::Warning("Building " + std::to_string(_environmentId) + " (" +
                             std::string(ToString(_environmentType)) + ") has no visual variant for visual level " +
                             std::to_string(visualLevel));
        // With no current visual the arrival bounce is skipped and a freeze visual hangs on the
        // building itself.
        _currentVisual.Reset();
        return;
    }
    _currentVisual = &current->gameObject();
    _currentVisual->SetActive(true);
}

// Picks from the kind's own list by visual level, the barracks list serving kinds without one. A
// level outside the list, or an empty entry, falls back to the first barracks material. The result
// is null when there is no player information or that list is empty, and ChangePlayersId then
// leaves the materials as they are.
engine::MaterialPtr EnvironmentBase::GetTowerMaterial(const Data::PlayerInformation* playerInfo) {
    if (!playerInfo) return nullptr;
    const Data::MaterialList* list = &playerInfo->BarracksMaterials();
    switch (_environmentType) {
        case InGame::EnvironmentType::Turret: list = &playerInfo->TurretMaterial(); break;
        case InGame::EnvironmentType::MagicTower: list = &playerInfo->MagicMaterials(); break;
        case InGame::EnvironmentType::CastleBoss: list = &playerInfo->BossTowerMaterials(); break;
        case InGame::EnvironmentType::CannonTower: list = &playerInfo->CannonMaterials(); break;
        case InGame::EnvironmentType::GoldMine: list = &playerInfo->GoldMineMaterials(); break;
        case InGame::EnvironmentType::ShieldTower: list = &playerInfo->ShieldTowerMaterials(); break;
        default: break;
    }
    const int visualLevel = GetVisualLevel();
    if (visualLevel >= 1 && visualLevel <= static_cast<int>(list->size()) &&
        (*list)[static_cast<std::size_t>(visualLevel - 1)])
        return (*list)[static_cast<std::size_t>(visualLevel - 1)];
    const auto& fallback = playerInfo->BarracksMaterials();
    return fallback.empty() ? nullptr : fallback.front();
}

UI::EnvironmentUI* EnvironmentBase::EnvironmentUi() const { return _environmentUi.get(); }

void EnvironmentBase::SetEnvironmentUi(UI::EnvironmentUI* ui) { _environmentUi = ui; }

// ---- capacity --------------------------------------------------------------------------

int EnvironmentBase::MaxCapacity() const {
    // Multiplying on read means ending the boost restores the exact maximum: 20 with a multiplier
    // of 2 reads as 40, then as 20 again.
    return _mapBoostEnabled ? _maxCapacity * Settings().BoostMaxCapacityMultiplier : _maxCapacity;
}

float EnvironmentBase::CurrentUnitsPerSecond() const {
    return _mapBoostEnabled ? _currentUnitsPerSecond * Settings().BoostUnitsPerSecondMultiplier
                            : _currentUnitsPerSecond;
}

void EnvironmentBase::ChangeCapacity(int newCapacity, bool /*force*/) {
    _currentCapacity = newCapacity;
    // Published even when the count is unchanged, since callers rely on this to announce a new
    // maximum as well.
    engine::EventHub::Instance().Publish(InGameEvents::OnCapacityUpdated, _environmentId, newCapacity, MaxCapacity());
}

void EnvironmentBase::IncreaseCapacity(int add) { ChangeCapacity(_currentCapacity + add, false); }

int EnvironmentBase::PopFollowers() {
    const int present = _currentCapacity;
    // Integer division keeps the odd soldier at home: of 7, 3 leave and 4 stay, and a lone soldier
    // never leaves.
    const int half = present / 2;
    ChangeCapacity(present - half, false);
    // A boss castle gives up the same half but only half of it marches.
    if (_environmentType == InGame::EnvironmentType::CastleBoss)
        return engine::math::RoundToInt(static_cast<float>(half) * 0.5f);
    return half;
}

int EnvironmentBase::PopFollowersForce(int followersCount) {
    ChangeCapacity(_currentCapacity - followersCount, false);
    return followersCount;
}

void EnvironmentBase::OnFollowerArrived(int playerId, int capacity) {
    // The count is settled first because a capture can switch the visual variant, and the bounce
    // has to play on the one now showing.
    ApplyArrival(playerId, capacity);
    PlayArrivalBounce();
}

void EnvironmentBase::ApplyArrival(int playerId, int capacity) {
    // Read before any owner change, because listeners to that change may alter the stored count.
    const int present = _currentCapacity;
    int newCapacity;
    if (playerId == _playerId) {
        // Reinforcements are not capped, so the count may rise above the maximum.
        newCapacity = present + capacity;
    } else if (present < capacity) {
        // Captured. The owner-change listeners may touch the count (the boost fills a building
        // the human takes); the arrival's own result replaces whatever they left.
        ChangePlayersId(playerId);
        newCapacity = capacity - present;
    } else {
        newCapacity = present - capacity;
    }
    ChangeCapacity(newCapacity, false);
}

// ---- boosts ----------------------------------------------------------------------------

void EnvironmentBase::SetMapBoost(bool mapBoostEnabled) {
    if (mapBoostEnabled) {
        // Only the switch from off to on fills the building; enabling an active boost again does
        // not refill it.
        if (!_mapBoostEnabled) {
            // The flag has to be set first, or MaxCapacity would return the normal maximum and the
            // fill would fall short.
            _mapBoostEnabled = true;
            _currentCapacity = MaxCapacity();
        }
    } else {
        // The count stays; above the normal maximum the level runtime drains it.
        _mapBoostEnabled = false;
    }
    if (UI::EnvironmentUI* ui = EnvironmentUi()) ui->SetMapBoostEnabled(mapBoostEnabled);
    // Needed in both directions: even with the same count the maximum has changed, and listeners
    // learn of it only through this event.
    ChangeCapacity(_currentCapacity, false);
}

void EnvironmentBase::OnFreezeEnemies() {
    // Buildings that belong to nobody are frozen too; only the human's are left out.
    if (_playerId == HumanPlayerId) return;
    if (_onFreezeObject) {
        // A second freeze in the same match replaces the visual instead of stacking one that
        // a capture could no longer remove.
        if (_freezeObject) scene().Destroy(_freezeObject.get());
        // Hung on the visible variant when there is one, so it follows that variant's transform,
        // including the arrival bounce.
        engine::Transform* parent = _currentVisual ? &_currentVisual->transform() : &transform();
        _freezeObject = scene().Instantiate(_onFreezeObject, parent);
    }
    if (_onFreezeEffect) {
        // The effect has no parent and is placed at the building's position, and it is removed by
        // time and not by a capture.
        engine::GameObject* effect = scene().Instantiate(_onFreezeEffect);
        effect->transform().SetPosition(transform().position());
        scene().Destroy(effect, FreezeEffectLifetime);
    }
}

// ---- selection -------------------------------------------------------------------------

void EnvironmentBase::Select() { TweenSelectionScale(_selectionObjectScale); }

void EnvironmentBase::Unselect() { TweenSelectionScale(0.0f); }

void EnvironmentBase::EnableSelection(bool enable) {
    // The collider is looked up in Initialize, so before that, or on a building without one, this
    // does nothing.
    if (engine::Collider* collider = _collider.get()) collider->SetEnabled(enable);
}

// ---- tweens ----------------------------------------------------------------------------

void EnvironmentBase::TweenSelectionScale(float scale) {
    engine::GameObject* marker = _selectionObject.get();
    if (!marker) return;
    // The newest order wins: a quick select-unselect must not leave two tweens fighting.
    engine::tween::Kill(marker->transform());
    engine::tween::Scale(marker->transform(), scale, SelectionTweenDuration);
}

void EnvironmentBase::PlayArrivalBounce() {
    engine::GameObject* visual = _currentVisual.get();
    if (!visual) return;
    // Arrivals can come faster than the 0.175 seconds a bounce lasts, so the running one is
    // stopped first. Both steps aim at fixed scales, so an interrupted bounce still ends at 1.0.
    _currentScaleSeq.Kill();
    engine::Transform& t = visual->transform();
    _currentScaleSeq = engine::tween::Sequence(*visual);
    _currentScaleSeq.Append(engine::tween::Scale(t, 1.1f, 0.1f).SetEase(engine::Ease::OutBack))
        .Append(engine::tween::Scale(t, 1.0f, 0.075f));
}

// Covers the marker, the building's own transform and the bounce sequence, which runs on the
// visual variant and so needs its own stop.
void EnvironmentBase::KillTweens() {
    if (engine::GameObject* marker = _selectionObject.get()) engine::tween::Kill(marker->transform());
    engine::tween::Kill(transform());
    _currentScaleSeq.Kill();
}

}  // namespace Korvane::InGame
