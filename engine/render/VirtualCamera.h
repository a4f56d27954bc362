#pragma once
// A camera rig: a pose (its object's transform) and a lens the real camera takes over while
// the rig has the highest priority among the enabled rigs of the scene. Rigs do not render;
// the CameraBrain on the real camera follows the live one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;

class VirtualCamera : public Component {
public:
    int Priority = 0;
    struct LensSettings {
        float OrthographicSize = 5.0f;  // used while the real camera is orthographic
        float FieldOfView = 60.0f;      // used while it is perspective, degrees
    } Lens;

    // The enabled rig of highest priority (ties: the one enabled first), or none.
    static VirtualCamera* Live(Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The enabled rigs of a scene, in enabling order (Scene::System<VirtualCameraRegistry>()).
class VirtualCameraRegistry : public SceneSystem {
public:
    explicit VirtualCameraRegistry(Scene&) {}
    void OnFrame(Scene&, FrameStage) override {}
    void Add(VirtualCamera* rig);
    void Remove(VirtualCamera* rig);
    const std::vector<VirtualCamera*>& rigs() const { return _rigs; }

private:
    std::vector<VirtualCamera*> _rigs;
};

}  // namespace engine
