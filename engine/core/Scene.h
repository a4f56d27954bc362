#pragma once
// The scene: owns every object, ticks frames with any frame time, runs routines and the
// registered systems, and frees destroyed objects at the end of the frame.
//
// One frame (Tick):
//   clocks advance -> Start of new components -> systems(BeforeUpdate) -> Update
//   -> routines -> systems(AfterRoutines) -> LateUpdate -> systems(EndOfFrame)
//   -> delayed destroys that are due -> objects destroyed this frame are torn down
//   -> memory of everything destroyed during the frame is released.
//
// Destroying an object tree: OnDisable for every enabled component of the tree (parent
// first, then its children depth first), then OnDestroy for every component that woke,
// in the same order. While that runs the tree keeps its shape: nothing can be re-parented
// into or out of it. Every reference to the tree reads as gone right afterwards; the memory
// itself is released only at the end of the frame (or by Clear outside a frame), so a
// component that destroys its own object from inside a callback never runs on freed memory.
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene singletons and other global lookups use (the most recently made current).
    static Scene* Current();
    void MakeCurrent();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);

    // Destroyed at the end of this frame (or after `delay` seconds of game time).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Destroyed right now: OnDisable and OnDestroy run and every reference reads as gone
    // before returning. Called from inside another object's teardown, it runs right after
    // that teardown instead.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Destroys every object (as at the end of a scene).
    void Clear();
    // True while Clear runs: the scene is going away, so nothing should be created for it.
    bool IsClearing() const { return _clearing; }

    void Tick(float frameTime);
    const Time& time() const { return _time; }
    Time& mutableTime() { return _time; }
    void SetTimeScale(float scale) { _time.timeScale = scale; }
    Random& random() { return _random; }
    RoutineRunner& routines() { return _routines; }

    // Live objects, in creation order.
    std::vector<GameObject*> Objects() const;
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    std::size_t ObjectCount() const { return _liveObjects; }

    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

private:
    friend class GameObject;
    friend class Component;
    void Register(Component* c);
    void QueueStart(Component* c) {
        _pendingStart.push_back(c->LifeToken());
        _pendingStartPtr.push_back(c);
    }
    void RunStage(FrameStage stage);
    void DestroyTrees(const std::vector<GameObject*>& roots);
    static void CollectTree(GameObject* object, std::vector<GameObject*>& out);
    void DrainPendingDestroys();
    void Bury(GameObject* object);
    void ReleaseDestroyed();
    void Compact();
    // Drops the empty entries of one of the component lists, renumbering each one's place in it.
    static void CloseGaps(std::vector<Component*>& list, std::uint32_t Component::*place);

    Time _time;
    Random _random;
    RoutineRunner _routines;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order, holes until compacted
    std::vector<Component*> _components;
    std::vector<Component*> _updatables;      // the components Update is called on, creation order
    std::vector<Component*> _lateUpdatables;  // those LateUpdate is called on, creation order
    std::size_t _liveObjects = 0;
    std::size_t _holes = 0;
    std::vector<Life> _pendingStart;
    std::vector<Component*> _pendingStartPtr;
    std::vector<Ref<GameObject>> _pendingDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    // Delayed destroys as a min-heap on (time, order asked).
    struct Delayed {
        double time;
        std::uint64_t order;
        Ref<GameObject> object;
    };
    std::vector<Delayed> _delayed;
    std::uint64_t _delayedOrder = 0;
    // Asked for from inside a teardown; run once the outermost teardown is done.
    std::vector<Ref<GameObject>> _deferredImmediate;
    // Torn-down objects whose memory is released at the end of the frame.
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    // Live objects holding destroyed components to release at the end of the frame.
    std::vector<Ref<GameObject>> _componentSweep;
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    std::unordered_map<std::type_index, SceneSystem*> _systemsByType;
    int _tickDepth = 0;
    int _destroyDepth = 0;
    bool _clearing = false;
};

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : _components) {
        if (!c || c->_destroyed) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : _components) {
        if (!c || c->_destroyed) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
T& Scene::System() {
    auto it = _systemsByType.find(typeid(T));
    if (it != _systemsByType.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    _systemsByType[typeid(T)] = sys.get();
    _systems.push_back(std::move(sys));
    return ref;
}

template <class T>
T* Scene::FindSystem() const {
    auto it = _systemsByType.find(typeid(T));
    return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine
