#pragma once
// A running match for the tower tests: two castles joined by one straight road along z
// (x = 0, from z = -8 to z = 8) and towers standing on their own nodes beside it. Soldiers
// are sent along the road, or placed standing still where a test wants them (a standing
// soldier never touches anything, so only the towers act on it).
#include <memory>
#include <string>
#include <vector>

#include "MatchTestScene.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/device/SoundNames.h"
#include "game/opponents/IGameAI.h"

namespace match_test {

struct TowerSpot {
    const char* type;
    int owner;
    double x;
    double z;
};

// Building 0: castle at z = -8, building 1: castle at z = +8, then the towers in order.
inline nlohmann::json RoadLevel(int fromOwner, int toOwner, const std::vector<TowerSpot>& towers,
                                int fromCapacity = 20) {
    nlohmann::json nodes = nlohmann::json::array(), envs = nlohmann::json::array();
    nodes.push_back({{"position", {0.0, -8.0}}, {"connections", {1}}});
    nodes.push_back({{"position", {0.0, 8.0}}, {"connections", {0}}});
    envs.push_back(
        {{"type", "Castle"}, {"node", 0}, {"playerIdOnStart", fromOwner}, {"capacityOnStart", fromCapacity}});
    envs.push_back({{"type", "Castle"}, {"node", 1}, {"playerIdOnStart", toOwner}, {"capacityOnStart", 10}});
    for (const TowerSpot& t : towers) {
        const int node = static_cast<int>(nodes.size());
        nodes.push_back({{"position", {t.x, t.z}}, {"connections", nlohmann::json::array()}});
        envs.push_back({{"type", t.type}, {"node", node}, {"playerIdOnStart", t.owner}, {"capacityOnStart", 10}});
    }
    return {{"format", 1},
            {"levelNumber", 1},
            {"mapName", "Tower Road"},
            {"nodes", nodes},
            {"roads", {{{"node1", 0}, {"node2", 1}}}},
            {"environments", envs}};
}

// An opponent that only answers for its upgrade levels.
class LevelOnlyAi : public Korvane::InGame::IGameAI {
public:
    LevelOnlyAi(int playerId, int level) : _playerId(playerId), _level(level) {}
    int CurrentTurretLevel() const override { return _level; }
    int CurrentMagicTowerLevel() const override { return _level; }
    int CurrentCastleLevel() const override { return 1; }
    int CurrentCannonTowerLevel() const override { return _level; }
    int CurrentShieldTowerLevel() const override { return 1; }
    float CastleUnitsPerSecond() const override { return 1.0f; }
    float UnitsPerSecondDiff() const override { return 0.0f; }
    int CapacityDiff() const override { return 0; }
    float BaseUnitsPerSecondForNonBarracks() const override { return 0.1f; }
    int CastleMaxCapacity() const override { return 50; }
    int PlayerId() const override { return _playerId; }
    bool OnPause() const override { return true; }
    void SetOnPause(bool) override {}
    void UpdateAI(Map&, const std::vector<EnvironmentBase*>&, float, int) override {}

private:
    int _playerId;
    int _level;
};

class TowerTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        game->UpdateAI = false;
        settings->UnitsCountInLine = 1;
        settings->DelayBetweenUnitsLine = 0.5f;
        settings->PlayerUnitsSpeed = settings->EnemiesUnitsSpeed = 3.0f;
    }

    template <class T>
    T* Tower(int id) const {
        return dynamic_cast<T*>(B(id));
    }

    // A soldier standing still at `position` (on the ground), owned by `owner`.
    TestFollower* Place(int owner, engine::Vec3 position) {
        TestFollower* soldier = map->CreateFollower(TestFollower::DefaultTemplate(), position, owner, 1, 0, 1, {}, 1);
        engine::tween::Kill(soldier->transform());  // its idle move tween would pull it to the origin
        return soldier;
    }

    // The opponents of the match become stand-ins that answer with `level` for every tower kind.
    void OpponentLevels(std::vector<int> playerIds, int level) {
        gameplay->MutableAis().clear();
        for (int id : playerIds) gameplay->MutableAis().push_back(std::make_unique<LevelOnlyAi>(id, level));
    }

    // Ended, or already taken off the scene (read through a reference: the object may be freed).
    static bool Gone(const engine::Ref<TestFollower>& soldier) { return !soldier || soldier->Destroyed(); }

    template <class T>
    std::vector<T*> All() const {
        return scene->FindObjectsOfType<T>();
    }

    // Ticks until `done` holds (true) or `seconds` ran out (false).
    template <class F>
    bool TickUntil(F done, double seconds = 3.0) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    int SwordSounds() const {
        int n = 0;
        for (const auto& name : sounds->PlayedNames()) n += name == Korvane::Scripts::Sounds::SoundNames::Sword;
        return n;
    }
};

}  // namespace match_test
