#pragma once
// The gold mine: a capturable building with a fixed stock of coins that it hands to its
// owner while soldiers are stationed in it, the faster the more soldiers it holds. It makes
// no soldiers of its own. Payouts go out as "OnGoldMineGatheringTick" (owner, coins), the
// stock as "OnGoldMineAnimationTick" (id, full stock, coins left); the match driver credits
// the human's payouts to the bonus level, whose end also waits on the mines' stock.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/EnvironmentBase.h"
#include "game/towers/GoldMineSettings.h"

namespace Korvane::InGame {

class GoldMine : public EnvironmentBase {
public:
    void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) override;
    // The common change of owner, then the mine's own maximum.
    void ChangePlayersId(int playerId) override;
    // The mine's level is also its look.
    int GetVisualLevel() override { return _initialLevel; }

    // The settings row of a mine level, or none.
    const Data::GoldMineLevelInfo* GetLevelInfo(int level) const;
    // The payout row for the mine's level and the soldiers inside, or none without a level row.
    const Data::ValuesPerCapacity* GetValuesForCurrentLevelAndCapacity() const;
    // Seconds per coin at the row in force (+infinity without one).
    float GetNextCoinGatheringTime() const;
    // Coins shown per animation tick at the row in force (1 without one).
    int GetGoldPerTick() const;
    ActPhase Phase() const override { return ActPhase::Mines; }
    // Pays the owner for the time gone by and plays the stock's glitter when it is due.
    void Act(float deltaTime) override;
    void GoldAnimationTick();

    int MaxGold() const { return _maxGold; }
    int CurrentGold() const { return _currentGold; }
    int InitialLevel() const { return _initialLevel; }

    // The settings in force: the ones set on the mine, else the shared asset (may be none).
    const Data::GoldMineSettings* Settings() const;

    // Authoring. The stock part of the building's label is told the mine's environment id
    // through `setEnvironmentId`.
    void SetGoldMineSettings(std::shared_ptr<const Data::GoldMineSettings> settings) {
        _goldMineSettings = std::move(settings);
    }
    void SetCoinStorageUI(std::function<void(int environmentId)> setEnvironmentId) {
        _coinStorageUI = std::move(setEnvironmentId);
    }
    void SetGoldVfxList(std::vector<engine::Ref<engine::ParticleEffect>> effects) { _goldVfxList = std::move(effects); }
    const std::vector<engine::Ref<engine::ParticleEffect>>& GoldVfxList() const { return _goldVfxList; }
    void SetInitialLevel(int level) { _initialLevel = level; }

    // The building template's component: the mine with its dressing (entrance, ore cart,
    // gold heaps) and one sparkle effect per mine level.
    static GoldMine* AddTo(engine::GameObject& root);

private:
    std::shared_ptr<const Data::GoldMineSettings> _goldMineSettings;
    std::function<void(int)> _coinStorageUI;
    std::vector<engine::Ref<engine::ParticleEffect>> _goldVfxList;
    int _initialLevel = 1;
    int _currentGold = 100;
    float _goldTimer = 0.0f;
    int _maxGold = 0;
    float _goldAnimationTimer = 0.0f;
};

}  // namespace Korvane::InGame
