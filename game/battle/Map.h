#pragma once
// The level runtime, on the root object of a level: the building list (which building
// stands on which node, with its start owner and count), the send queues, the growth
// timers and the soldiers on the map. It prepares a level, turns send orders into queued
// batches, releases them in lines, grows and drains buildings, and answers queries.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/events/EventHub.h"
#include "game/battle/ActPhase.h"
#include "game/battle/Path.h"

namespace Korvane::Data {
struct SimpleAiSettings;
}
namespace engine {
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace Korvane::InGame {

class EnvironmentBase;
class MapGraph;
class MapNode;
class TestFollower;
class GoldMine;
struct SkinInformation;

enum class TutorialInMap : int { None = 0, TurretTutorial = 1, BonusLevelTutorial = 2 };

// A candidate target of the target searches: the building and the route to it.
struct EnvironmentWithPath {
    EnvironmentWithPath(EnvironmentBase* finishNode, Path path) : ResultPath(std::move(path)), FinishNode(finishNode) {}
    Path ResultPath;
    EnvironmentBase* FinishNode = nullptr;
};

class Map : public engine::Component {
public:
    struct EnvironmentAndNode {
        int PlayerIdOnStart = 0;
        int CapacityOnStart = 10;
        engine::Ref<InGame::EnvironmentBase> EnvironmentBase;
        engine::Ref<MapNode> Node;
    };
    struct UnitsToNode {
        int UnitsCount = 0;
        Path UnitsPath;
        const EnvironmentAndNode* EnvironmentNode = nullptr;
    };
    struct EnvironmentUnitsCreationInfo {
        explicit EnvironmentUnitsCreationInfo(const EnvironmentAndNode* environment) : EnvironmentNode(environment) {}
        std::vector<UnitsToNode> UnitsToNodes;
        float LastCreationTimer = 0.0f;
        const EnvironmentAndNode* EnvironmentNode = nullptr;
        int TotalUnits() const;
    };

    // Level content.
    int LevelNumber() const { return _levelNumber; }
    void SetLevelNumber(int n) { _levelNumber = n; }
    bool BossLevel() const { return _bossLevel; }
    bool InRandomRotation() const { return _inRandomRotation; }
    const std::string& MapName() const { return _mapName; }
    void SetMapName(std::string name) { _mapName = std::move(name); }
    InGame::TutorialInMap TutorialInMap() const { return _tutorialInMap; }
    int Reward() const { return _reward; }
    bool BonusLevel() const { return _bonusLevel; }
    bool DisableCompletion() const { return _disableCompletion; }
    const Data::SimpleAiSettings* AiSettings() const { return _aiSettings.get(); }
    // The same, for holders that must keep the settings alive (the opponents).
    const std::shared_ptr<const Data::SimpleAiSettings>& SharedAiSettings() const { return _aiSettings; }
    const std::string& BossLevelSprite() const { return _bossLevelSprite; }
    void SetLevelFlags(bool bossLevel, bool inRandomRotation, bool bonusLevel, bool disableCompletion, int reward,
                       InGame::TutorialInMap tutorial);
    void SetAiSettings(std::shared_ptr<const Data::SimpleAiSettings> settings) { _aiSettings = std::move(settings); }
    void SetBossLevelSprite(std::string sprite) { _bossLevelSprite = std::move(sprite); }
    // Appends a building list entry; its index is the building's environment id.
    void AddEnvironment(EnvironmentBase* environment, MapNode* node, int playerIdOnStart, int capacityOnStart);
    // Entries never move once added, so pointers to them stay valid for the level.
    const std::deque<EnvironmentAndNode>& Environments() const { return _environments; }
    MapGraph* Graph() const { return _mapGraph.get(); }
    // The scene's physics, looked up once (the soldiers query it every few frames).
    engine::PhysicsWorld& Physics();

    // Lifecycle, driven by the match driver.
    void InitializeMap(int mapSkinId);
    void UpdateVisuals();
    void DeinitializeMap();

    // Per frame.
    void UpdateEnvironmentCapacity(float deltaTime);
    void UpdateUnitsCreation(float deltaTime);
    // Every building with an action of its own acts (towers shoot and slow, mines pay out),
    // phase by phase (see ActPhase).
    void UpdateTowers(float deltaTime);
    // One phase of it: the buildings of that phase act, in building-list order.
    void UpdateTowerPhase(ActPhase phase, float deltaTime);

    // Sending.
    std::vector<bool> StartFollowers(const std::vector<EnvironmentBase*>& environments, EnvironmentBase* finishEnv,
                                     bool tutorial);
    bool StartFollowers(EnvironmentBase* environment, EnvironmentBase* finishEnv);
    bool StartFollowersForEnvironment(const EnvironmentAndNode* startEnv, const EnvironmentAndNode* finishEnv,
                                      bool tutorial);
    void CreateLineOfUnits(EnvironmentUnitsCreationInfo& unitsInfo, const EnvironmentAndNode& startEnv);
    TestFollower* CreateFollower(const engine::Template& followerTemplate, engine::Vec3 position, int playerId,
                                 int capacity, int startEnvironmentId, int finishEnvironmentId, engine::Vec3 offset,
                                 int unitSkinId);
    void RemoveFollower(TestFollower* testFollower);

    // Queries.
    // Every live soldier on the map, in the order they were created.
    const std::vector<TestFollower*>& CurrentFollowers();
    std::vector<int> GetCurrentPlayersIds() const;
    std::vector<EnvironmentBase*> GetEnvironmentsForPlayerId(int playerId) const;
    std::vector<int> GetPlayerIdsOnStart() const;
    int GetPlannedFollowersByPlayerId(int playerId) const;
    int GetBonusReward() const;
    int GetCurrentMinesCapacity() const;
    bool CanCapacityAutoIncrease(const EnvironmentBase* environmentBase) const;
    const std::vector<EnvironmentUnitsCreationInfo>& UnitsInfo() const { return _unitsInfo; }

    // Target searches (the computer opponents' questions) and the forced send.
    std::vector<EnvironmentWithPath> FindNodesToReinforce(EnvironmentBase* startEnv, int playerId) const;
    std::vector<EnvironmentWithPath> FindNodesForConquest(EnvironmentBase* startEnv, int playerId) const;
    bool PathContainsNotCapturedEnvironment(const Path& path, int playerId) const;
    void ForceStartFollowersToEnvironment(EnvironmentBase* startEnv, EnvironmentBase* endEnv, int count);

    // The route choice: the shortest open path for `playerId`, or none.
    std::optional<Path> ChooseRoute(const MapNode* from, const MapNode* to, int playerId) const;
    // The building standing on a node (the first list entry on it), or none.
    EnvironmentBase* EnvironmentOnNode(const MapNode* node) const;
    const EnvironmentAndNode* EntryOf(const EnvironmentBase* environment) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnvironmentPlayerIdChanged(int envId, int playerId, bool idIsChanged);
    std::vector<EnvironmentWithPath> FindTargets(EnvironmentBase* startEnv, int playerId, bool reinforce) const;
    void PrepareGround(engine::GameObject& ground, const SkinInformation* skin);

    std::vector<TestFollower*> _currentFollowers;  // holes (nullptr) until the next read
    std::size_t _followerHoles = 0;
    int _followersCreated = 0;
    int _levelNumber = 0;
    bool _bossLevel = false;
    bool _inRandomRotation = true;
    std::string _mapName;
    std::string _bossLevelSprite;
    InGame::TutorialInMap _tutorialInMap = InGame::TutorialInMap::None;
    int _reward = 100;
    bool _bonusLevel = false;
    bool _disableCompletion = false;
    std::deque<EnvironmentAndNode> _environments;
    std::unordered_map<const MapNode*, std::size_t> _entryOnNode;  // first entry standing on each node
    std::shared_ptr<const Data::SimpleAiSettings> _aiSettings;
    std::vector<float> _environmentTimers;
    std::vector<EnvironmentUnitsCreationInfo> _unitsInfo;
    engine::Ref<MapGraph> _mapGraph;
    engine::PhysicsWorld* _physics = nullptr;
    engine::SubscriptionId _ownerSubscription = 0;
};

}  // namespace Korvane::InGame
