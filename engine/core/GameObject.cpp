/*
 * Owns an object's components and passes its state changes on to them. Attaching wires a component
 * up and brings it to life if the object is active; activation changes run down the tree, and
 * layer and transform changes go just to watching components. Callbacks may alter the object while
 * it is being walked, which shapes the loops here.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Both pointers must be in place before RefreshLiveState, since Awake may already use them.
    raw->_gameObject = this;
    raw->_scene = &_scene;
    _components.push_back(std::move(c));
    if (_destroyed) {
        // Nothing may join an object that is going away: the component is born dead.
        Log::Error("Cannot add a component to '" + _name + "' because it is being destroyed");
        // It stays in the list, so the pointer handed back to the caller still refers to an owned
        // component.
        raw->_destroyed = true;
        raw->MarkDead();
        return raw;
    }
    _scene.Register(raw);
    if (_activeInHierarchy) raw->RefreshLiveState(false);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = _transform.parent();
    bool now = _activeSelf && (!parent || parent->gameObject().activeInHierarchy());
    // Descendants depend on this object only through this flag, so when it is unchanged the whole
    // subtree can be skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // By index, because a callback may add components and reallocate the vector.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshLiveState(!now);
    // A copy, so callbacks that reparent children do not disturb the loop.
    std::vector<Transform*> children = _transform.children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    if (_transformWatchers == 0) return;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_watchesTransform && !c->_destroyed) c->OnLayerChanged();
    }
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::NotifyTransformChanged() {
    if (_transformWatchers == 0) return;
    if (_soleWatcher) {
        // The hook counts only if the sole watcher set it; one left by another component is passed
        // over for the normal virtual call.
        if (_moveHook.owner == _soleWatcher) _moveHook.fn(_moveHook.context, _moveHook.cookie);
        else if (!_soleWatcher->_destroyed) _soleWatcher->OnTransformChanged();
        return;
    }
    // By index: a watcher may add or destroy components.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_watchesTransform && !c->_destroyed) c->OnTransformChanged();
    }
}

}  // namespace engine
