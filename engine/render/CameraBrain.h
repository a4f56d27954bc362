#pragma once
// Sits on the real camera and moves it to the live rig (VirtualCamera::Live) after every
// frame's logic: the rig's world pose, and its lens for the camera's current projection.
// A change of live rig blends over BlendTime seconds of the unscaled clock (0 cuts).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    float BlendTime = 0.0f;

    // Moves the camera onto the live rig now, without blending (after a switch made outside
    // a frame, or before the first frame renders).
    void Snap();
    VirtualCamera* LiveRig() const { return _live.get(); }

protected:
    void LateUpdate() override;

private:
    void Apply(float blend);

    Ref<VirtualCamera> _live;
    Vec3 _fromPosition;
    Quat _fromRotation;
    float _fromLens = 0;
    bool _fromOrthographic = true;
    float _blendElapsed = 0;
    bool _blending = false;
};

}  // namespace engine
