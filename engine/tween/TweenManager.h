#pragma once
// Runs a scene's tweens: every frame after the routines (FrameStage::AfterRoutines) each
// playing tween moves on by the frame's game time (or unscaled time, see Tween::SetUpdate).
// A tween whose target was destroyed is dropped without any callback. Get it with
// scene.System<TweenManager>(); the functions of engine/tween/Tweens.h do that for you.
//
// Steady tweens cost no allocation per frame: a step, a retarget or a restart only writes
// numbers. Tweens made while the manager is stepping (in callbacks) first move next frame.
#include <memory>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
struct Time;

class TweenManager final : public SceneSystem {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void OnFrame(Scene& scene, FrameStage stage) override;

    // Starts running a tween state made by the factory functions.
    Tween Add(std::shared_ptr<TweenCore> core);
    // Kills every tween animating `target` (or linked to it), sequences holding one included;
    // with `complete` they first jump to their end. Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens alive at top level (nested ones count with their sequence).
    std::size_t Count() const;
    Scene& scene() const { return _scene; }

private:
    // Moves one tween on by the frame's time; false when it is dead and leaves the list.
    static bool Step(TweenCore& core, const Time& time);

    Scene& _scene;
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    std::vector<std::shared_ptr<TweenCore>> _added;    // made while stepping
    std::vector<std::shared_ptr<TweenCore>> _dropped;  // left the list this frame, released after the step
    bool _stepping = false;
};

}  // namespace engine
