/*
 * Compares the live rig with the remembered one each LateUpdate and, when it changed, keeps the
 * camera's present pose and lens as the start of a blend. Apply then writes either the rig's
 * values or a mix of start and rig. The rig is read afresh each time, so a blend follows a rig
 * that is itself moving.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

namespace {

float LensOf(const Camera& camera) { return camera.orthographic ? camera.orthographicSize : camera.fieldOfView; }
float LensOf(const Camera& camera, const VirtualCamera& rig) {
    return camera.orthographic ? rig.Lens.OrthographicSize : rig.Lens.FieldOfView;
}
// Eases both ends of a blend: 0.25 gives 0.156, 0.5 gives 0.5, and 1 gives exactly 1.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

void CameraBrain::Snap() {
    _live = VirtualCamera::Live(scene());
    _blending = false;
    Apply(1.0f);
}

void CameraBrain::LateUpdate() {
    Camera* camera = GetComponent<Camera>();
    VirtualCamera* live = VirtualCamera::Live(scene());
    if (!camera || !live) return;
    if (live != _live.get()) {
        const bool first = !_live;
        _live = live;
        // Read from the camera itself, not from the old rig, so a switch in the middle of a blend
        // goes on from where the view is.
        _fromPosition = transform().position();
        _fromRotation = transform().rotation();
        _fromLens = LensOf(*camera);
        _fromOrthographic = camera->orthographic;
        _blendElapsed = 0;
        // The first rig has nothing to blend from and is taken at once.
        _blending = !first && BlendTime > 0;
    }
    if (_blending) {
        _blendElapsed += scene().time().unscaledDeltaTime;
        // BlendTime is public and may drop to 0 during a blend, hence the second test. With 0.5 s
        // and a 0.1 s frame, the frame of the switch already applies SmoothStep(0.2) = 0.104.
        const float t = BlendTime > 0 ? std::min(1.0f, _blendElapsed / BlendTime) : 1.0f;
        if (t >= 1.0f) _blending = false;
        Apply(SmoothStep(t));
    } else {
        Apply(1.0f);
    }
}

void CameraBrain::Apply(float blend) {
    Camera* camera = GetComponent<Camera>();
    VirtualCamera* rig = _live.get();
    if (!camera || !rig) return;
    const Transform& pose = rig->transform();
    if (blend >= 1.0f) {
        transform().SetPositionAndRotation(pose.position(), pose.rotation());
        if (camera->orthographic) camera->orthographicSize = rig->Lens.OrthographicSize;
        else camera->fieldOfView = rig->Lens.FieldOfView;
        return;
    }
    transform().SetPositionAndRotation(Vec3::Lerp(_fromPosition, pose.position(), blend),
                                       Quat::Slerp(_fromRotation, pose.rotation(), blend));
    // A projection switched during the blend has no lens to blend from.
    const float lens = camera->orthographic == _fromOrthographic ? math::Lerp(_fromLens, LensOf(*camera, *rig), blend)
                                                                 : LensOf(*camera, *rig);
    if (camera->orthographic) camera->orthographicSize = lens;
    else camera->fieldOfView = lens;
}

}  // namespace engine
