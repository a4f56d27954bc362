#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Prefetch.h"

namespace engine {
namespace {
Scene* g_current = nullptr;

// Restores a counter even when a callback throws through the scene.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

bool LaterDelayed(const auto& a, const auto& b) { return a.time != b.time ? a.time > b.time : a.order > b.order; }
}  // namespace

Scene::Scene(std::uint64_t seed) : _random(seed), _routines(*this) { g_current = this; }

Scene::~Scene() {
    Clear();
    ReleaseDestroyed();
    _systemsByType.clear();
    _systems.clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::MakeCurrent() { g_current = this; }

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->_sceneIndex = _objects.size();
    _objects.push_back(std::move(obj));
    ++_liveObjects;
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* Scene::Instantiate(const Template& t, Transform* parent) {
    GameObject* root = CreateObject(t.name, parent);
    root->SetActive(false);
    if (t.build) t.build(*root);
    root->SetActive(t.activeOnStart);
    return root;
}

GameObject* Scene::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* root = CreateObject(t.name, parent);
    root->SetActive(false);
    root->transform().SetPositionAndRotation(position, rotation);
    if (t.build) t.build(*root);
    root->SetActive(t.activeOnStart);
    return root;
}

void Scene::Register(Component* c) {
    c->_sceneIndex = static_cast<std::uint32_t>(_components.size());
    _components.push_back(c);
    if (c->_receivesUpdates) {
        c->_updateIndex = static_cast<std::uint32_t>(_updatables.size());
        _updatables.push_back(c);
        if (c->_receivesLateUpdates) {
            c->_lateUpdateIndex = static_cast<std::uint32_t>(_lateUpdatables.size());
            _lateUpdatables.push_back(c);
        }
    }
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->_destroyed) return;
    if (delay > 0) {
        _delayed.push_back({_time.time + delay, _delayedOrder++, Ref<GameObject>(object)});
        std::push_heap(_delayed.begin(), _delayed.end(), LaterDelayed<Delayed, Delayed>);
        return;
    }
    if (object->_destroyPending) return;
    object->_destroyPending = true;
    _pendingDestroy.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyed || component->_destroyPending) return;
    component->_destroyPending = true;
    _pendingComponentDestroy.emplace_back(component);
}

// Pre-order (parent, then each child's subtree); marks every object as being destroyed so the
// tree can no longer change shape while its callbacks run. Objects already being destroyed
// (in an earlier tree of the same batch) are left out.
void Scene::CollectTree(GameObject* object, std::vector<GameObject*>& out) {
    object->_destroyed = true;
    out.push_back(object);
    for (Transform* child : object->transform().children())
        if (!child->gameObject()._destroyed) CollectTree(&child->gameObject(), out);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || object->_destroyed) return;
    DestroyTrees({object});
}

void Scene::DestroyTrees(const std::vector<GameObject*>& roots) {
    if (_destroyDepth > 0) {
        // From inside another teardown: finish that one first.
        for (GameObject* o : roots)
            if (o && !o->_destroyed) _deferredImmediate.emplace_back(o);
        return;
    }
    {
        DepthGuard guard(_destroyDepth);
        std::vector<GameObject*> objects;
        std::vector<std::size_t> treeStart;
        for (GameObject* r : roots) {
            if (!r || r->_destroyed) continue;
            treeStart.push_back(objects.size());
            CollectTree(r, objects);
        }
        treeStart.push_back(objects.size());

        for (std::size_t t = 0; t + 1 < treeStart.size(); ++t) {
            const std::size_t begin = treeStart[t], end = treeStart[t + 1];
            // OnDisable for the whole tree first, then OnDestroy. Indices, not iterators: a
            // callback may add components to an object of the tree.
            for (std::size_t k = begin; k < end; ++k) {
                GameObject* o = objects[k];
                for (std::size_t i = 0; i < o->_components.size(); ++i) {
                    Component* c = o->_components[i].get();
                    if (c->_live) {
                        c->_live = false;
                        c->OnDisable();
                    }
                    c->StopAllRoutines();
                }
            }
            for (std::size_t k = begin; k < end; ++k) {
                GameObject* o = objects[k];
                for (std::size_t i = 0; i < o->_components.size(); ++i) {
                    Component* c = o->_components[i].get();
                    if (c->_destroyed) continue;
                    c->_destroyed = true;
                    if (c->_awoken) c->OnDestroy();
                    c->StopAllRoutines();  // also those started from OnDisable
                    c->MarkDead();
                }
            }
            for (std::size_t k = begin; k < end; ++k) objects[k]->MarkDead();
        }

        // Unhook the trees from their surviving parents: one pass per parent however many
        // of its children went, so a frame that kills many soldiers stays linear. The pass
        // looks the children up among the roots that went instead of reading each child's
        // object: a level holds thousands of soldiers that are not in the cache.
        std::vector<Transform*> parents;
        std::vector<const Transform*> gone;
        for (std::size_t t = 0; t + 1 < treeStart.size(); ++t) {
            Transform& root = objects[treeStart[t]]->transform();
            if (root._parent && !root._parent->gameObject()._destroyed) {
                parents.push_back(root._parent);
                gone.push_back(&root);
            }
        }
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        std::sort(gone.begin(), gone.end());
        for (Transform* p : parents)
            std::erase_if(p->_children,
                          [&gone](const Transform* c) { return std::binary_search(gone.begin(), gone.end(), c); });
        for (std::size_t t = 0; t + 1 < treeStart.size(); ++t) objects[treeStart[t]]->transform()._parent = nullptr;

        for (GameObject* o : objects) Bury(o);
    }
    // Destroys asked for from inside these teardowns.
    while (_destroyDepth == 0 && !_deferredImmediate.empty()) {
        std::vector<Ref<GameObject>> deferred;
        deferred.swap(_deferredImmediate);
        std::vector<GameObject*> next;
        for (auto& r : deferred)
            if (GameObject* o = r.get(); o && !o->_destroyed) next.push_back(o);
        DestroyTrees(next);
    }
}

void Scene::Bury(GameObject* object) {
    for (auto& c : object->_components) {
        c->_destroyed = true;
        c->MarkDead();
        if (c->_sceneIndex < _components.size() && _components[c->_sceneIndex] == c.get()) {
            _components[c->_sceneIndex] = nullptr;
            ++_holes;
        }
        if (c->_updateIndex < _updatables.size() && _updatables[c->_updateIndex] == c.get())
            _updatables[c->_updateIndex] = nullptr;
        if (c->_lateUpdateIndex < _lateUpdatables.size() && _lateUpdatables[c->_lateUpdateIndex] == c.get())
            _lateUpdatables[c->_lateUpdateIndex] = nullptr;
    }
    object->MarkDead();
    std::size_t index = object->_sceneIndex;
    if (index < _objects.size() && _objects[index].get() == object) {
        _graveyard.push_back(std::move(_objects[index]));
        --_liveObjects;
        ++_holes;
    }
}

void Scene::DestroyImmediate(Component* c) {
    if (!c || c->_destroyed) return;
    if (c->_live) {
        c->_live = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
    if (c->_destroyed) return;  // OnDisable destroyed it already
    c->_destroyed = true;
    if (c->_awoken) c->OnDestroy();
    c->StopAllRoutines();
    if (c->_watchesTransform) c->WatchTransform(false);
    if (c->_sceneIndex < _components.size() && _components[c->_sceneIndex] == c) {
        _components[c->_sceneIndex] = nullptr;
        ++_holes;
    }
    if (c->_updateIndex < _updatables.size() && _updatables[c->_updateIndex] == c)
        _updatables[c->_updateIndex] = nullptr;
    if (c->_lateUpdateIndex < _lateUpdatables.size() && _lateUpdatables[c->_lateUpdateIndex] == c)
        _lateUpdatables[c->_lateUpdateIndex] = nullptr;
    c->MarkDead();
    // The component stays in its object's list (skipped by every lookup) until the end of
    // the frame, so a loop over that list in progress never sees it shift.
    GameObject* go = c->_gameObject;
    if (!go->_destroyed && !go->_componentSweepQueued) {
        go->_componentSweepQueued = true;
        _componentSweep.emplace_back(go);
    }
}

void Scene::ReleaseDestroyed() {
    if (_tickDepth > 0 || _destroyDepth > 0) return;
    std::vector<Ref<GameObject>> sweep;
    sweep.swap(_componentSweep);
    for (auto& r : sweep) {
        GameObject* go = r.get();
        if (!go) continue;
        go->_componentSweepQueued = false;
        std::erase_if(go->_components, [](const std::unique_ptr<Component>& c) { return c->_destroyed; });
    }
    // Destructors of the released objects may destroy more; keep going until it settles.
    while (!_graveyard.empty()) {
        std::vector<std::unique_ptr<GameObject>> dead;
        dead.swap(_graveyard);
        dead.clear();
    }
}

void Scene::Clear() {
    if (_destroyDepth > 0) {
        // Clearing from inside a teardown: everything goes right after it.
        for (GameObject* r : RootObjects()) _deferredImmediate.emplace_back(r);
        return;
    }
    bool wasClearing = _clearing;
    _clearing = true;
    // OnDestroy may create objects; a few passes catch those too.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<GameObject*> roots = RootObjects();
        if (roots.empty()) break;
        DestroyTrees(roots);
    }
    _clearing = wasClearing;
    if (_tickDepth == 0) {
        ReleaseDestroyed();
        Compact();
    }
}

void Scene::RunStage(FrameStage stage) {
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrame(*this, stage);
}

void Scene::DrainPendingDestroys() {
    while (!_pendingComponentDestroy.empty() || !_pendingDestroy.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(_pendingComponentDestroy);
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyImmediate(c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(_pendingDestroy);
        std::vector<GameObject*> roots;
        roots.reserve(objs.size());
        for (auto& r : objs)
            if (GameObject* o = r.get(); o && !o->_destroyed) roots.push_back(o);
        DestroyTrees(roots);
    }
}

void Scene::Tick(float frameTime) {
    {
        DepthGuard guard(_tickDepth);
        _time.frameCount += 1;
        _time.unscaledDeltaTime = frameTime;
        _time.unscaledTime += frameTime;
        _time.deltaTime = frameTime * _time.timeScale;
        _time.time += _time.deltaTime;

        // Start for everything that became enabled since the last frame.
        std::vector<Life> lives;
        std::vector<Component*> starts;
        lives.swap(_pendingStart);
        starts.swap(_pendingStartPtr);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (!lives[i].alive()) continue;
            Component* c = starts[i];
            c->_startQueued = false;
            if (c->_started || c->_destroyed) continue;
            if (!c->_live) continue;  // queued again when next enabled
            c->_started = true;
            c->Start();
        }

        RunStage(FrameStage::BeforeUpdate);
        // Components added during the loop sit past n: their first Update is next frame.
        std::size_t n = _updatables.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Components are scattered on the heap: ask for the next ones early, and once a
            // component has arrived, for what its Update reads elsewhere. A destroyed slot
            // holds null, and there is nothing to fetch there.
            if (i + 16 < n) {
                if (const Component* next = _updatables[i + 16]) PrefetchBytes(next, 320);
            }
            if (i + 8 < n) {
                if (const Component* next = _updatables[i + 8]; next && next->_prefetchesForUpdate)
                    next->PrefetchForUpdate();
            }
            Component* c = _updatables[i];
            if (c && c->_live && c->_started && !c->_destroyPending) c->Update();
        }
        _routines.Tick();
        RunStage(FrameStage::AfterRoutines);
        n = _lateUpdatables.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = _lateUpdatables[i];
            if (c && c->_live && c->_started && !c->_destroyPending) c->LateUpdate();
        }
        RunStage(FrameStage::EndOfFrame);

        // Delayed destroys that are due join this frame's destroys.
        while (!_delayed.empty() && _delayed.front().time <= _time.time) {
            std::pop_heap(_delayed.begin(), _delayed.end(), LaterDelayed<Delayed, Delayed>);
            Ref<GameObject> due = std::move(_delayed.back().object);
            _delayed.pop_back();
            if (GameObject* o = due.get()) Destroy(o);
        }
        DrainPendingDestroys();
    }
    ReleaseDestroyed();
    if (_tickDepth == 0 && _holes > 64 && _holes * 4 > _objects.size() + _components.size()) Compact();
}

void Scene::CloseGaps(std::vector<Component*>& list, std::uint32_t Component::*place) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->*place = static_cast<std::uint32_t>(w);
        ++w;
    }
    list.resize(w);
}

void Scene::Compact() {
    if (_tickDepth > 0) return;  // a frame is walking these lists by index
    std::size_t w = 0;
    for (std::size_t r = 0; r < _objects.size(); ++r) {
        if (!_objects[r]) continue;
        if (w != r) _objects[w] = std::move(_objects[r]);
        _objects[w]->_sceneIndex = w;
        ++w;
    }
    _objects.resize(w);
    CloseGaps(_components, &Component::_sceneIndex);
    CloseGaps(_updatables, &Component::_updateIndex);
    CloseGaps(_lateUpdatables, &Component::_lateUpdateIndex);
    _holes = 0;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        if (!_pendingStart[i].alive()) continue;
        _pendingStart[keep] = std::move(_pendingStart[i]);
        _pendingStartPtr[keep] = _pendingStartPtr[i];
        ++keep;
    }
    _pendingStart.resize(keep);
    _pendingStartPtr.resize(keep);
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(_liveObjects);
    for (const auto& o : _objects)
        if (o && !o->_destroyed) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (o && !o->_destroyed && !o->transform().parent()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects)
        if (o && !o->_destroyed && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

}  // namespace engine
