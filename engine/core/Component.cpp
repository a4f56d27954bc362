/*
 * Drives a component's lifecycle from a few flags: changes to the component or its object reach
 * RefreshLiveState, which compares the state it should have with the one it has and makes the
 * callbacks for the difference. Routines live in the scene, keyed by their component. The
 * move-watching methods keep counts and pointers on the game object, which reads them when its
 * transform changes.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return *_scene; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshLiveState(false);
}

void Component::RefreshLiveState(bool objectDeactivated) {
    if (_destroyed) return;
    // A lambda, not a stored value, because Awake, OnEnable and OnDisable can deactivate or
    // destroy the object, so the answer is worked out afresh each time.
    auto active = [this] { return _gameObject->activeInHierarchy() && !_gameObject->_destroyed; };
    if (active() && !_awoken) {
        _awoken = true;
        Awake();
        if (_destroyed) return;
    }
    bool shouldLive = active() && _enabled;
    if (shouldLive && !_live) {
        // Set before the callback, so a nested call from OnEnable sees the component as live and
        // does not enable it twice.
        _live = true;
        OnEnable();
        if (!_started && !_startQueued && !_destroyed) {
            _startQueued = true;
            scene().QueueStart(this);
        }
    } else if (!shouldLive && _live) {
        _live = false;
        OnDisable();
    }
    // Asked again after the callbacks: if OnDisable reactivated the object, its routines keep
    // running.
    if (objectDeactivated && !active()) StopAllRoutines();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!_gameObject->activeInHierarchy() || _destroyed || _gameObject->_destroyed) {
        Log::Error("Coroutine couldn't be started because the game object '" + _gameObject->name() + "' is inactive!");
        return 0;
    }
    _startedRoutines = true;
    return scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (id) scene().routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (_startedRoutines) scene().routines().StopAll(this);
}

void Component::SetMoveHook(void (*fn)(void*, std::uint32_t), void* context, std::uint32_t cookie) {
    _gameObject->_moveHook = {fn, context, cookie, fn ? this : nullptr};
}

void Component::ClearMoveHook() {
    if (_gameObject->_moveHook.owner == this) _gameObject->_moveHook = {};
}

void Component::WatchTransform(bool watch) {
    if (watch == _watchesTransform) return;
    _watchesTransform = watch;
    GameObject& go = *_gameObject;
    go._transformWatchers += watch ? 1 : -1;
    // Looked up afresh on every change: when two watchers drop to one, the one left is not the
    // caller and must be found in the list.
    go._soleWatcher = nullptr;
    if (go._transformWatchers == 1)
        for (const auto& c : go._components)
            if (c->_watchesTransform) go._soleWatcher = c.get();
}

}  // namespace engine
