#pragma once
// A per-scene service ticked by the scene at a fixed point of every frame (tweens, physics).
namespace engine {

class Scene;

enum class FrameStage {
    BeforeUpdate,   // after Start, before any Update
    AfterRoutines,  // after Updates and routines, before LateUpdate
    EndOfFrame,     // after LateUpdate, before destroyed objects are freed
};

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void OnFrame(Scene& scene, FrameStage stage) = 0;
};

}  // namespace engine
