/*
 * Runs a level from set-up to teardown. Buildings are listed first; InitializeMap then gives each
 * list entry a growth timer and a send queue at the same index, so the list has to be complete
 * before it runs. A send order picks a route, takes soldiers out of the building and parks them as
 * a batch in its queue; UpdateUnitsCreation later cuts lines off the front batch and turns them
 * into scene objects. Owners are read from the buildings at the moment they are needed, and a
 * capture event empties the queues of the captured building.
 */
#include "game/battle/Map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/TestFollower.h"
#include "game/common/ArrayExtensions.h"
#include "game/common/GameLayers.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"
#include "game/common/TransformExtension.h"
#include "game/flow/MapSkinManager.h"
#include "game/flow/SkinInformation.h"
#include "game/towers/GoldMine.h"

namespace Korvane::InGame {

using Managers::GameplayManager;

// Counts soldiers already taken from the building but still waiting. CreateLineOfUnits lowers the
// batch counts, so the sum drops with each line released; an empty queue gives 0.
int Map::EnvironmentUnitsCreationInfo::TotalUnits() const {
    int total = 0;
    for (const auto& b : UnitsToNodes) total += b.UnitsCount;
    return total;
}

void Map::SetLevelFlags(bool bossLevel, bool inRandomRotation, bool bonusLevel, bool disableCompletion, int reward,
                        InGame::TutorialInMap tutorial) {
    _bossLevel = bossLevel;
    _inRandomRotation = inRandomRotation;
    _bonusLevel = bonusLevel;
    _disableCompletion = disableCompletion;
    _reward = reward;
    _tutorialInMap = tutorial;
}

// Must run before InitializeMap: an entry added later would have no growth timer and no queue,
// while the update loops index the timers by list position. An entry without a node is kept, but
// sends and target searches pass it over.
void Map::AddEnvironment(EnvironmentBase* environment, MapNode* node, int playerIdOnStart, int capacityOnStart) {
    EnvironmentAndNode entry;
    entry.EnvironmentBase = environment;
    entry.Node = node;
    entry.PlayerIdOnStart = playerIdOnStart;
    entry.CapacityOnStart = capacityOnStart;
    _environments.push_back(std::move(entry));
    if (node) _entryOnNode.emplace(node, _environments.size() - 1);  // keeps the first entry per node
}

void Map::Awake() { _mapGraph = gameObject().GetComponent<MapGraph>(); }

// The pointer is cached on first use and not refreshed, so it relies on the scene keeping the same
// physics system.
engine::PhysicsWorld& Map::Physics() {
    if (!_physics) _physics = &scene().System<engine::PhysicsWorld>();
    return *_physics;
}

void Map::OnEnable() {
    // The handler captures this map, so the subscription must not outlive it; OnDisable ends it.
    _ownerSubscription = engine::EventHub::Instance().Subscribe(
        InGameEvents::OnEnvironmentPlayerIdChanged,
        [this](int envId, int playerId, bool changed) { OnEnvironmentPlayerIdChanged(envId, playerId, changed); });
}

void Map::OnDisable() {
    engine::EventHub::Instance().Unsubscribe(_ownerSubscription);
    _ownerSubscription = 0;
}

// Can run again for a new round: it rebuilds the timers, queues and soldier list from the building
// list. A missing skin is allowed and leaves materials and ground details alone.
void Map::InitializeMap(int mapSkinId) {
    const SkinInformation* skin =
        Managers::MapSkinManager::Instance() ? Managers::MapSkinManager::Instance()->GetSkinById(mapSkinId) : nullptr;
    // Covers a call made before Awake has found the graph.
    if (!_mapGraph) _mapGraph = gameObject().GetComponent<MapGraph>();

    // The ground catches the touch rays, so it gets a thin collider on the ground layer.
    if (engine::Transform* ground = Plumwick::Base::TransformExtension::FindDeepChild(&transform(), "GroundPlane")) {
        PrepareGround(ground->gameObject(), skin);
    }
    if (engine::Transform* props = Plumwick::Base::TransformExtension::FindDeepChild(&transform(), "GroundProps"))
        props->gameObject().SetActive(false);
    if (skin && !skin->GroundDetails.empty()) {
        const engine::Template detail = *Plumwick::Base::ArrayExtensions::GetRandomElement(skin->GroundDetails);
        scene().Instantiate(detail, engine::Vec3{}, engine::Quat::Identity(), &transform());
    }

    if (_mapGraph) _mapGraph->Initialize(skin);
    _environmentTimers.clear();
    _unitsInfo.clear();
    // Leftover soldiers are only detached, not destroyed. With index -1 a late RemoveFollower from
    // one of them is ignored and cannot touch the new list.
    for (TestFollower* f : _currentFollowers)
        if (f) f->SetMapIndex(-1);
    _currentFollowers.clear();
    _followerHoles = 0;
    _followersCreated = 0;

    for (std::size_t i = 0; i < _environments.size(); ++i) {
        EnvironmentAndNode& entry = _environments[i];
        // A missing building still gets a timer and a queue below, which keeps all three lists
        // aligned by index.
        if (EnvironmentBase* b = entry.EnvironmentBase.get())
            b->Initialize(static_cast<int>(i), entry.PlayerIdOnStart, entry.CapacityOnStart, skin);
        _environmentTimers.push_back(0.0f);
        // The queue keeps a pointer to the entry. That works because appending to a deque does not
        // move its elements; a vector would break it.
        _unitsInfo.emplace_back(&entry);
    }
    UpdateVisuals();
}

// Hands each building the owner id it already has, so ChangePlayersId runs while ownership stays
// the same.
void Map::UpdateVisuals() {
    for (auto& entry : _environments)
        if (EnvironmentBase* b = entry.EnvironmentBase.get()) b->ChangePlayersId(b->PlayerId());
}

// Destroys the soldiers and empties their list. Timers, queues and the spawn counter keep their
// values until the next InitializeMap.
void Map::DeinitializeMap() {
    for (TestFollower* f : _currentFollowers) {
        if (!f) continue;
        // Cleared before Destroy, so a RemoveFollower call during destruction returns early and
        // leaves the list being walked untouched.
        f->SetMapIndex(-1);
        scene().Destroy(&f->gameObject());
    }
    _currentFollowers.clear();
    _followerHoles = 0;
}

// ---------------------------------------------------------------------------------------------
// Growth and drain

void Map::UpdateEnvironmentCapacity(float deltaTime) {
    // Without a manager nothing is frozen, growth runs at the building's own rate and overloaded
    // buildings do not drain.
    GameplayManager* gm = GameplayManager::Instance();
    bool frozen = gm && gm->Frozen();
    for (std::size_t i = 0; i < _environments.size(); ++i) {
        EnvironmentBase* b = _environments[i].EnvironmentBase.get();
        if (!b) continue;
        int owner = b->PlayerId();
        // A skipped building keeps the time it has gathered, so growth resumes from there. The
        // drain below is reached only if an overloaded building does not also report itself as
        // full.
        if (owner == NobodyPlayerId || !b->EnableAutoIncreaseCapacity || (frozen && owner != HumanPlayerId) ||
            b->CapacityIsFull())
            continue;
        float rate = b->CurrentUnitsPerSecond();
        // A building with practically no rate of its own gets no player bonus and stays still. For
        // the others the bonus may be negative, but the floor of 0.1 guarantees one unit every 10
        // seconds at the slowest.
        if (rate >= 0.001f) {
            rate += gm ? gm->GetUnitsPerSecondDiffByPlayerId(owner) : 0.0f;
            if (rate <= 0.1f) rate = 0.1f;
        }
        bool overloaded = b->CapacityIsOverload();
        // Draining replaces the growth rate completely, so the floor above does not apply and a
        // drain rate of 0 stops it.
        if (overloaded) rate = gm ? gm->GetDecreaseUnitsPerSecond(owner) : 0.0f;
        // Also guards the divisions by the rate below.
        if (rate < 0.001f) continue;
        _environmentTimers[i] += deltaTime;
        // At a rate of 0.5 a unit is due every 2 seconds. If the timer reaches 2.1, one unit is
        // added and 0.1 is carried over, so the average rate does not depend on frame length. At
        // most one unit changes per call, and growth and drain share the timer.
        if (_environmentTimers[i] >= 1.0f / rate) {
            b->IncreaseCapacity(overloaded ? -1 : 1);
            _environmentTimers[i] -= 1.0f / rate;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sending

std::vector<bool> Map::StartFollowers(const std::vector<EnvironmentBase*>& environments, EnvironmentBase* finishEnv,
                                      bool tutorial) {
    // Starts as all false, which is also the full answer when the destination is not on the list.
    std::vector<bool> result(environments.size(), false);
    const EnvironmentAndNode* destination = EntryOf(finishEnv);
    if (!destination) return result;
    // Each answer stays at the place of the building it is about, also past an unknown one.
    for (std::size_t k = 0; k < environments.size(); ++k)
        if (const EnvironmentAndNode* e = EntryOf(environments[k]))
            result[k] = StartFollowersForEnvironment(e, destination, tutorial);
    return result;
}

bool Map::StartFollowers(EnvironmentBase* environment, EnvironmentBase* finishEnv) {
    return StartFollowersForEnvironment(EntryOf(environment), EntryOf(finishEnv), false);
}

// Queues one batch from a building. True means the order was acceptable, not that soldiers will
// leave; false means it could not be carried out.
bool Map::StartFollowersForEnvironment(const EnvironmentAndNode* startEnv, const EnvironmentAndNode* finishEnv,
                                       bool tutorial) {
    if (!startEnv || !finishEnv) return false;
    EnvironmentBase* source = startEnv->EnvironmentBase.get();
    EnvironmentBase* target = finishEnv->EnvironmentBase.get();
    MapNode* from = startEnv->Node.get();
    MapNode* to = finishEnv->Node.get();
    if (!source || !target || !from || !to) return false;
    // In the tutorial level the human cannot reinforce.
    if (tutorial && source->PlayerId() == target->PlayerId()) return false;
    // Too few soldiers to send counts as an accepted order with nothing to do: no batch is queued
    // and no event is published.
    if (!source->HasCapacityToMove()) return true;
    // The route is fixed here, for the owner at the time of the order, and travels with the batch;
    // a later change of ownership along the way does not alter it. It is chosen before the
    // soldiers are popped, so a blocked order costs the building nothing.
    std::optional<Path> route = ChooseRoute(from, to, source->PlayerId());
    if (!route) return false;
    int n = source->PopFollowers();
    // The environment id doubles as the queue index because InitializeMap numbers buildings by
    // list position. Forced queues are appended behind these and do not shift them.
    auto index = static_cast<std::size_t>(source->EnvironmentId());
    if (index >= _unitsInfo.size()) return false;
    _unitsInfo[index].UnitsToNodes.push_back({n, std::move(*route), finishEnv});
    engine::EventHub::Instance().Publish(InGameEvents::FollowersStarted, source->PlayerId());
    return true;
}

// Releases at most one line per queue and call. Each queue has its own timer, so a forced queue
// runs beside the building's ordinary one instead of waiting behind it.
void Map::UpdateUnitsCreation(float deltaTime) {
    GameplayManager* gm = GameplayManager::Instance();
    bool frozen = gm && gm->Frozen();
    for (std::size_t i = 0; i < _environments.size(); ++i) {
        EnvironmentBase* b = _environments[i].EnvironmentBase.get();
        if (!b) continue;
        if (frozen && b->PlayerId() != HumanPlayerId) continue;
        // The building's own queue and any forced queues of it, in list order.
        for (std::size_t q = 0; q < _unitsInfo.size(); ++q) {
            EnvironmentUnitsCreationInfo& info = _unitsInfo[q];
            const EnvironmentBase* sender = info.EnvironmentNode ? info.EnvironmentNode->EnvironmentBase.get()
                                                                 : nullptr;
            if (!sender || sender->EnvironmentId() != static_cast<int>(i)) continue;
            // The timer stands still while nothing waits, so idle time does not build up into a
            // burst of lines.
            if (info.UnitsToNodes.empty() || info.TotalUnits() == 0) continue;
            info.LastCreationTimer += deltaTime;
            float delay = gm ? gm->GetDelayBetweenUnitsCreation(b->PlayerId()) : 0.15f;
            // With a delay of 0.15 and frames of 0.1 seconds, the first frame releases nothing;
            // the second reaches 0.2, releases a line and carries 0.05 over.
            if (delay <= info.LastCreationTimer) {
                CreateLineOfUnits(info, *info.EnvironmentNode);
                info.LastCreationTimer -= delay;
            }
        }
    }
}

// Cuts one line off the front batch and spawns it side by side at the start node. Later batches
// wait until the front one is used up.
void Map::CreateLineOfUnits(EnvironmentUnitsCreationInfo& unitsInfo, const EnvironmentAndNode& startEnv) {
    if (unitsInfo.UnitsToNodes.empty()) return;
    GameplayManager* gm = GameplayManager::Instance();
    // The conditional yields a temporary, and binding it to the const reference keeps it alive to
    // the end of the method.
    const auto& settings = gm ? gm->GameplaySettings() : Data::GameplaySettings{};
    UnitsToNode& batch = unitsInfo.UnitsToNodes.front();
    const int lineSize = settings.UnitsCountInLine;
    int n;
    // Path and destination are copied out first because the erase below leaves the batch reference
    // dangling.
    Path path = batch.UnitsPath;
    const EnvironmentAndNode* destination = batch.EnvironmentNode;
    // A batch of 10 with lines of 4 leaves as 4, 4 and 2. A count equal to the line size takes the
    // other branch, so no empty batch stays behind.
    if (lineSize < batch.UnitsCount) {
        n = lineSize;
        batch.UnitsCount -= lineSize;
    } else {
        n = batch.UnitsCount;
        unitsInfo.UnitsToNodes.erase(unitsInfo.UnitsToNodes.begin());
    }
    if (n <= 0) return;
    EnvironmentBase* source = startEnv.EnvironmentBase.get();
    MapNode* startNode = startEnv.Node.get();
    if (!source || !startNode || !destination || !destination->EnvironmentBase) return;

    const float d = settings.DifBetweenUnitsInLine;
    float firstLeft = 0.0f;
    // Centres the line on the node. With a spacing of 1, four soldiers start at -1.5 and stand at
    // -1.5, -0.5, 0.5 and 1.5; five start at -2 and end at 2. A single soldier keeps 0.
    if (n % 2 == 0) firstLeft = (n - 1) * 0.5f * d;
    else if (n > 1) firstLeft = std::floor(n * 0.5f) * d;
    const int owner = source->PlayerId();
    const engine::Template* unitTemplate = gm ? gm->GetUnitTemplate(owner) : nullptr;
    const int skinId = gm ? gm->GetUnitSkinId(owner) : 1;
    for (int e = 0; e < n; ++e) {
        // Drawn anew for each soldier, so the line is slightly ragged instead of perfectly
        // straight.
        float forward = engine::Random::Shared().Range(-0.25f, 0.25f);
        engine::Vec3 offset{-firstLeft + e * d, 0.0f, forward};
        TestFollower* follower =
            CreateFollower(unitTemplate && *unitTemplate ? *unitTemplate : TestFollower::DefaultTemplate(),
                           startNode->transform().position(), owner, 1, source->EnvironmentId(),
                           destination->EnvironmentBase->EnvironmentId(), offset, skinId);
        if (follower) follower->SetPath(_mapGraph.get(), startNode, path);
    }
}

// Spawns one soldier and registers it. The index it gets is the slot it is about to fill, so it
// has to be set before the push_back.
TestFollower* Map::CreateFollower(const engine::Template& followerTemplate, engine::Vec3 position, int playerId,
                                  int capacity, int startEnvironmentId, int finishEnvironmentId, engine::Vec3 offset,
                                  int unitSkinId) {
    engine::GameObject* go =
        scene().Instantiate(followerTemplate, position + offset, engine::Quat::Identity(), &transform());
    auto* follower = go->GetComponent<TestFollower>();
    // The instance is destroyed again, so a template without the component leaves no stray object
    // and uses up no spawn number.
    if (!follower) {
        engine::Log::Error("The soldier template '" + followerTemplate.name + "' has no TestFollower");
        scene().Destroy(go);
        return nullptr;
    }
    follower->Setup(this, playerId, capacity, startEnvironmentId, finishEnvironmentId, offset, unitSkinId);
    follower->SetMapIndex(static_cast<int>(_currentFollowers.size()));
    // Numbers start at 1 after InitializeMap and are not reused when soldiers are removed, unlike
    // the map index, which can shift.
    follower->SetSpawnNumber(++_followersCreated);
    _currentFollowers.push_back(follower);
    return follower;
}

void Map::RemoveFollower(TestFollower* testFollower) {
    if (!testFollower) return;
    int index = testFollower->MapIndex();
    // The pointer comparison makes sure the slot really belongs to this soldier. A second removal
    // stops at the -1 set by the first.
    if (index < 0 || index >= static_cast<int>(_currentFollowers.size()) || _currentFollowers[index] != testFollower)
        return;
    // Leaves a hole instead of erasing, so the indices of the other soldiers stay right and a loop
    // over the list is not disturbed.
    _currentFollowers[index] = nullptr;
    testFollower->SetMapIndex(-1);
    ++_followerHoles;
}

// Closes the holes before handing out the list. The reference is to the live list: a removal
// during a walk puts nullptr into it, a new soldier may reallocate it, and a nested call may
// compact it, so walkers must check for null and not create soldiers or call this again.
const std::vector<TestFollower*>& Map::CurrentFollowers() {
    if (_followerHoles > 0) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < _currentFollowers.size(); ++r) {
            TestFollower* f = _currentFollowers[r];
            if (!f) continue;
            // Survivors slide down in order and learn their new slot: A, hole, C becomes A, C, and
            // C's index goes from 2 to 1. Without that, RemoveFollower would reject C.
            if (w != r) {
                f->SetMapIndex(static_cast<int>(w));
                _currentFollowers[w] = f;
            }
            ++w;
        }
        _currentFollowers.resize(w);
        _followerHoles = 0;
    }
    return _currentFollowers;
}

void Map::OnEnvironmentPlayerIdChanged(int envId, int playerId, bool idIsChanged) {
    (void)playerId;
    // A report without a real change of owner must not cost the building its waiting soldiers.
    if (!idIsChanged) return;
    // Soldiers taken from the building but not yet released are lost with the capture.
    for (auto& info : _unitsInfo) {
        const EnvironmentBase* sender = info.EnvironmentNode ? info.EnvironmentNode->EnvironmentBase.get() : nullptr;
        // Matches on the sender, so forced queues of the building are emptied too. Batches from
        // elsewhere heading for it stay queued.
        if (sender && sender->EnvironmentId() == envId) info.UnitsToNodes.clear();
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<int> Map::GetCurrentPlayersIds() const {
    std::vector<int> ids;
    for (const auto& e : _environments)
        if (const EnvironmentBase* b = e.EnvironmentBase.get())
            Plumwick::Base::ArrayExtensions::AddIfNotExist(ids, b->PlayerId());
    return ids;
}

std::vector<EnvironmentBase*> Map::GetEnvironmentsForPlayerId(int playerId) const {
    std::vector<EnvironmentBase*> out;
    for (const auto& e : _environments)
        if (EnvironmentBase* b = e.EnvironmentBase.get(); b && b->PlayerId() == playerId) out.push_back(b);
    return out;
}

std::vector<int> Map::GetPlayerIdsOnStart() const {
    std::vector<int> ids;
    // Reads the entry's start owner, so it does not follow captures and counts entries whose
    // building is gone.
    for (const auto& e : _environments) Plumwick::Base::ArrayExtensions::AddIfNotExist(ids, e.PlayerIdOnStart);
    return ids;
}

// Sums soldiers waiting in the queues, forced ones included, by the sender's current owner. Those
// already walking are not part of it.
int Map::GetPlannedFollowersByPlayerId(int playerId) const {
    int total = 0;
    for (const auto& info : _unitsInfo) {
        const EnvironmentBase* sender = info.EnvironmentNode ? info.EnvironmentNode->EnvironmentBase.get() : nullptr;
        if (sender && sender->PlayerId() == playerId) total += info.TotalUnits();
    }
    return total;
}

bool Map::CanCapacityAutoIncrease(const EnvironmentBase* environmentBase) const {
    return environmentBase && environmentBase->EnableAutoIncreaseCapacity;
}

void Map::UpdateTowers(float deltaTime) {
    // The outer loop runs over phases, so the buildings of one phase have all had their turn
    // before the next phase begins. It relies on the phases being numbered from 0 up to Count.
    for (int phase = 0; phase < static_cast<int>(ActPhase::Count); ++phase)
        UpdateTowerPhase(static_cast<ActPhase>(phase), deltaTime);
}

void Map::UpdateTowerPhase(ActPhase phase, float deltaTime) {
    // While the opponents are frozen only the human's buildings act; the others do not even
    // reload, and their mines stand still.
    GameplayManager* gm = GameplayManager::Instance();
    const bool frozen = gm && gm->Frozen();
    for (const auto& entry : _environments) {
        EnvironmentBase* b = entry.EnvironmentBase.get();
        if (b && b->Phase() == phase && (!frozen || b->PlayerId() == HumanPlayerId)) b->Act(deltaTime);
    }
}

// Both sums are only asked on bonus levels; a level without mines answers 0.
int Map::GetBonusReward() const {
    // Adds up what the mines can yield at most, whoever owns them. The cast gives null for other
    // buildings and for missing ones, so both are skipped.
    int total = 0;
    for (const auto& entry : _environments)
        if (const auto* mine = dynamic_cast<const GoldMine*>(entry.EnvironmentBase.get())) total += mine->MaxGold();
    return total;
}

// The same sum over the gold the mines hold at the moment.
int Map::GetCurrentMinesCapacity() const {
    int total = 0;
    for (const auto& entry : _environments)
        if (const auto* mine = dynamic_cast<const GoldMine*>(entry.EnvironmentBase.get())) total += mine->CurrentGold();
    return total;
}

// Finds the entry by address. The returned pointer may be stored, as the send queues do.
const Map::EnvironmentAndNode* Map::EntryOf(const EnvironmentBase* environment) const {
    if (!environment) return nullptr;
    for (const auto& e : _environments)
        if (e.EnvironmentBase.get() == environment) return &e;
    return nullptr;
}

// Null for a bare node, for a null node and for an entry whose building is gone.
EnvironmentBase* Map::EnvironmentOnNode(const MapNode* node) const {
    auto it = _entryOnNode.find(node);
    return it == _entryOnNode.end() ? nullptr : _environments[it->second].EnvironmentBase.get();
}

// ---------------------------------------------------------------------------------------------
// Route choice and target searches

bool Map::PathContainsNotCapturedEnvironment(const Path& path, int playerId) const {
    const auto& nodes = path.Nodes();
    // Leaves out the last node, since the destination may well belong to someone else; on A, B, C
    // only A and B are checked. Writing i + 1 < size instead of i < size - 1 avoids unsigned
    // wrap-around on an empty path, which answers false.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const EnvironmentBase* b = EnvironmentOnNode(nodes[i]);
        if (b && b->PlayerId() != playerId) return true;
    }
    return false;
}

// Collects the reachable buildings in list order, not by distance. The start building is not
// filtered out, so for its own player it appears if the graph gives a route from a node to itself.
std::vector<EnvironmentWithPath> Map::FindTargets(EnvironmentBase* startEnv, int playerId, bool reinforce) const {
    std::vector<EnvironmentWithPath> result;
    const EnvironmentAndNode* start = EntryOf(startEnv);
    if (!start || !start->Node) return result;
    for (const auto& candidate : _environments) {
        EnvironmentBase* b = candidate.EnvironmentBase.get();
        if (!b || !candidate.Node) continue;
        // Keeps the player's own buildings when reinforcing and all others when conquering.
        if ((b->PlayerId() == playerId) != reinforce) continue;
        if (std::optional<Path> route = ChooseRoute(start->Node.get(), candidate.Node.get(), playerId))
            result.emplace_back(b, std::move(*route));
    }
    return result;
}

std::vector<EnvironmentWithPath> Map::FindNodesToReinforce(EnvironmentBase* startEnv, int playerId) const {
    return FindTargets(startEnv, playerId, true);
}

// Neutral buildings count as targets too, because their owner id differs from the player's.
std::vector<EnvironmentWithPath> Map::FindNodesForConquest(EnvironmentBase* startEnv, int playerId) const {
    return FindTargets(startEnv, playerId, false);
}

// Sends a given number past the usual checks: it does not ask HasCapacityToMove and publishes no
// start event. Entries are matched by environment id here, not by address.
void Map::ForceStartFollowersToEnvironment(EnvironmentBase* startEnv, EnvironmentBase* endEnv, int count) {
    if (!startEnv || !endEnv) return;
    const EnvironmentAndNode* start = nullptr;
    const EnvironmentAndNode* end = nullptr;
    for (const auto& e : _environments) {
        const EnvironmentBase* b = e.EnvironmentBase.get();
        if (!b) continue;
        if (!start && b->EnvironmentId() == startEnv->EnvironmentId()) start = &e;
        if (!end && b->EnvironmentId() == endEnv->EnvironmentId()) end = &e;
    }
    if (!start || !end || !start->Node || !end->Node) return;
    std::optional<Path> route = ChooseRoute(start->Node.get(), end->Node.get(), startEnv->PlayerId());
    if (!route) return;
    // Popped only once a route exists, so a blocked order takes no soldiers.
    int n = startEnv->PopFollowersForce(count);
    EnvironmentUnitsCreationInfo info(start);
    info.UnitsToNodes.push_back({n, std::move(*route), end});
    // Appending may move the whole queue list, so no reference into it may be held across this
    // call. The queue stays on the list after it runs empty, until the next InitializeMap.
    _unitsInfo.push_back(std::move(info));
}

}  // namespace Korvane::InGame

namespace Korvane::InGame {

std::optional<Path> Map::ChooseRoute(const MapNode* from, const MapNode* to, int playerId) const {
    MapGraph* graph = _mapGraph.get();
    if (!graph || !from || !to) return std::nullopt;
    // The graph knows nodes but not buildings, so it gets a callback that answers with the current
    // owner of the building on a node, or nothing for a bare one.
    return graph->FindRoute(from, to, playerId, [this](const MapNode* node) -> std::optional<int> {
        if (const EnvironmentBase* b = EnvironmentOnNode(node)) return b->PlayerId();
        return std::nullopt;
    });
}

// Dresses the ground in the skin and makes it ready for touch rays. The layer and collider are set
// even without a skin.
void Map::PrepareGround(engine::GameObject& ground, const SkinInformation* skin) {
    if (skin && skin->LevelMaterial)
        if (auto* mesh = ground.GetComponentInChildren<engine::MeshRenderer>(true))
            mesh->SetSharedMaterial(skin->LevelMaterial);
    // The road bands take the skin's road tint.
    if (skin && skin->RoadMaterial)
        for (auto* band : gameObject().GetComponentsInChildren<engine::LineRenderer>(true))
            if (band->gameObject().name() == "RoadBand") band->color = skin->RoadMaterial->color;
    ground.SetLayer(GameLayers::Ground);
    auto* box = ground.GetComponent<engine::BoxCollider>();
    // An existing collider is reused, so preparing the level again does not stack a second one.
    if (!box) box = ground.AddComponent<engine::BoxCollider>();
    box->SetSize({20.0f, 0.05f, 20.0f});
    // Half the height of 0.05 below zero, so the box reaches from -0.05 to 0 and its top lies
    // level with the ground's origin.
    box->SetCenter({0.0f, -0.025f, 0.0f});
}

}  // namespace Korvane::InGame
