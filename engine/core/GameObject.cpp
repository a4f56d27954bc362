#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    _scene.Register(raw);
    if (_activeInHierarchy) raw->RefreshLiveState(false);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = _transform.parent();
    bool now = _activeSelf && (!parent || parent->gameObject().activeInHierarchy());
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshLiveState(!now);
    std::vector<Transform*> children = _transform.children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::NotifyTransformChanged() {
    if (_transformWatchers == 0) return;
    for (auto& c : _components)
        if (c->_watchesTransform && !c->_destroyed) c->OnTransformChanged();
}

}  // namespace engine
