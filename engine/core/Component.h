#pragma once
// Behaviour attached to a scene object.
//
// Lifecycle, as the scene calls it:
//   Awake      once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, at the start of the first frame in which it is enabled, before Update
//   Update     every frame while enabled and active, in creation order
//   (routines resume after all Updates)
//   LateUpdate every frame after the routines
//   OnDisable  each time it stops being enabled and active (also right before destruction)
//   OnDestroy  once, when it is destroyed (end of frame, or at once for DestroyImmediate)
// Deactivating the object stops the component's routines; disabling the component does not.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _live; }
    // Marked for destruction at the end of the frame (or already being destroyed).
    bool IsDestroying() const { return _destroyPending || _destroyed; }

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called when this object's (or a parent's) transform changed; only after WatchTransform(true).
    virtual void OnTransformChanged() {}
    // Called when this object's layer changed; only after WatchTransform(true).
    virtual void OnLayerChanged() {}
    void WatchTransform(bool watch);
    // While this component is the only watcher of its object, `fn(context, cookie)` is called
    // instead of OnTransformChanged: the object need not reach into the component on every
    // move (it matters for the kinds that move by the thousand). One hook per object.
    void SetMoveHook(void (*fn)(void* context, std::uint32_t cookie), void* context, std::uint32_t cookie);
    void ClearMoveHook();
    // Components that never act per frame (renderers, colliders, markers) clear this in their
    // constructor, so the frame loop does not visit them at all...
    bool _receivesUpdates = true;
    // ...and those with an Update but no LateUpdate may clear this one, so the late loop
    // skips them (it matters for the kinds that exist by the thousand).
    bool _receivesLateUpdates = true;
    // Kinds whose Update reads other blocks (a collider, a target) set this and override
    // PrefetchForUpdate: the frame loop calls it a few components ahead, so those blocks are
    // on their way by the time Update runs. It only asks for memory; it changes nothing.
    bool _prefetchesForUpdate = false;
    virtual void PrefetchForUpdate() const {}

private:
    friend class GameObject;
    friend class Scene;
    void RefreshLiveState(bool objectDeactivated);

    // Set by the first routine started: stopping the routines of one that never had any (most
    // parts of a soldier torn down in a fight) need not look through the scene's routines.
    bool _startedRoutines = false;
    GameObject* _gameObject = nullptr;
    Scene* _scene = nullptr;  // the object's, kept here so scene() reads no other object
    // Places in the scene's lists (32 bits keep the fields every frame reads in fewer lines).
    std::uint32_t _sceneIndex = 0;
    std::uint32_t _updateIndex = 0xFFFFFFFFu;
    std::uint32_t _lateUpdateIndex = 0xFFFFFFFFu;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;
    bool _destroyPending = false;
    bool _destroyed = false;
    bool _watchesTransform = false;
};

}  // namespace engine
