#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {
Scene* g_current = nullptr;
int g_destroyDepth = 0;
}  // namespace

Scene::Scene(std::uint64_t seed) : _random(seed), _routines(*this) { g_current = this; }

Scene::~Scene() {
    Clear();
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
    c->_sceneIndex = _components.size();
    _components.push_back(c);
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->_destroyed) return;
    if (delay > 0) {
        _delayed.push_back({_time.time + delay, Ref<GameObject>(object)});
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

void Scene::DisableTree(GameObject* object) {
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (c->_live) {
            c->_live = false;
            c->OnDisable();
        }
        c->StopAllRoutines();
    }
    for (Transform* child : std::vector<Transform*>(object->transform().children())) DisableTree(&child->gameObject());
}

void Scene::DestroyComponentsOfTree(GameObject* object) {
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (c->_destroyed) continue;
        c->_destroyed = true;
        if (c->_awoken) c->OnDestroy();
        c->StopAllRoutines();
    }
    for (Transform* child : std::vector<Transform*>(object->transform().children()))
        DestroyComponentsOfTree(&child->gameObject());
}

namespace {
void MarkTreeDestroyed(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().children()) MarkTreeDestroyed(&child->gameObject(), out);
}
}  // namespace

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || object->_destroyed) return;
    if (g_destroyDepth > 0) {
        // Destroying from inside another object's teardown: finish that one first.
        Destroy(object);
        return;
    }
    ++g_destroyDepth;
    std::vector<GameObject*> tree;
    MarkTreeDestroyed(object, tree);
    for (GameObject* o : tree) o->_destroyed = true;
    DisableTree(object);
    DestroyComponentsOfTree(object);
    if (Transform* parent = object->transform().parent()) std::erase(parent->_children, &object->transform());
    object->transform()._parent = nullptr;
    // Children first so no freed parent is ever reachable from a live child.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) FreeObject(*it);
    --g_destroyDepth;
}

void Scene::FreeObject(GameObject* object) {
    for (auto& c : object->_components) {
        if (c->_sceneIndex < _components.size() && _components[c->_sceneIndex] == c.get()) {
            _components[c->_sceneIndex] = nullptr;
            ++_holes;
        }
    }
    std::size_t index = object->_sceneIndex;
    object->MarkDead();
    if (index < _objects.size() && _objects[index].get() == object) {
        _objects[index].reset();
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
    c->_destroyed = true;
    if (c->_awoken) c->OnDestroy();
    c->StopAllRoutines();
    if (c->_watchesTransform) c->WatchTransform(false);
    if (c->_sceneIndex < _components.size() && _components[c->_sceneIndex] == c) {
        _components[c->_sceneIndex] = nullptr;
        ++_holes;
    }
    auto& list = c->_gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::Clear() {
    _clearing = true;
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<GameObject*> roots = RootObjects();
        if (roots.empty()) break;
        for (GameObject* r : roots) DestroyImmediate(r);
    }
    _pendingDestroy.clear();
    _pendingComponentDestroy.clear();
    _delayed.clear();
    _pendingStart.clear();
    _pendingStartPtr.clear();
    Compact();
    _clearing = false;
}

void Scene::RunStage(FrameStage stage) {
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrame(*this, stage);
}

void Scene::Tick(float frameTime) {
    _time.frameCount += 1;
    _time.unscaledDeltaTime = frameTime;
    _time.unscaledTime += frameTime;
    _time.deltaTime = frameTime * _time.timeScale;
    _time.time += _time.deltaTime;

    // Start for everything that became enabled since the last frame.
    std::vector<std::shared_ptr<Life>> lives;
    std::vector<Component*> starts;
    lives.swap(_pendingStart);
    starts.swap(_pendingStartPtr);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (!lives[i]->alive) continue;
        Component* c = starts[i];
        c->_startQueued = false;
        if (c->_started || c->_destroyed) continue;
        if (!c->_live) continue;  // queued again when next enabled
        c->_started = true;
        c->Start();
    }

    RunStage(FrameStage::BeforeUpdate);
    std::size_t n = _components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_live && c->_started && !c->_destroyPending) c->Update();
    }
    _routines.Tick();
    RunStage(FrameStage::AfterRoutines);
    n = _components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_live && c->_started && !c->_destroyPending) c->LateUpdate();
    }
    RunStage(FrameStage::EndOfFrame);

    // Delayed destroys that are due join this frame's destroys.
    if (!_delayed.empty()) {
        std::vector<Delayed> keep;
        std::vector<Delayed> due;
        for (auto& d : _delayed) (d.time <= _time.time ? due : keep).push_back(d);
        _delayed.swap(keep);
        for (auto& d : due)
            if (GameObject* o = d.object.get()) Destroy(o);
    }
    while (!_pendingComponentDestroy.empty() || !_pendingDestroy.empty()) {
        auto comps = std::move(_pendingComponentDestroy);
        _pendingComponentDestroy.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyImmediate(c);
        auto objs = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) DestroyImmediate(o);
    }
    if (_holes > 64 && _holes * 4 > _objects.size() + _components.size()) Compact();
}

void Scene::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < _objects.size(); ++r) {
        if (!_objects[r]) continue;
        if (w != r) _objects[w] = std::move(_objects[r]);
        _objects[w]->_sceneIndex = w;
        ++w;
    }
    _objects.resize(w);
    w = 0;
    for (std::size_t r = 0; r < _components.size(); ++r) {
        if (!_components[r]) continue;
        _components[w] = _components[r];
        _components[w]->_sceneIndex = w;
        ++w;
    }
    _components.resize(w);
    _holes = 0;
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
