/*
 * Keeps the two ends of a drag arrow and hands them to a line renderer on the same object, again
 * on every frame until the arrow is told to go.
 */
#include "game/test_scenes/MeshArrowLineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Korvane::CPITests {

engine::Template MeshArrowLineRenderer::MakeTemplate() {
    return engine::Template{"MeshArrowLineRenderer", [](engine::GameObject& root) {
                                // The line renderer is added first so that it is already on the
                                // object when Awake looks it up.
                                auto* line = root.AddComponent<engine::LineRenderer>();
                                line->width = 0.35f;
                                line->color = {1.0f, 0.92f, 0.62f, 1.0f};
                                line->softEdge = 0.05f;
                                root.AddComponent<MeshArrowLineRenderer>();
                            }};
}

void MeshArrowLineRenderer::Awake() { _lineRenderer = gameObject().GetComponent<engine::LineRenderer>(); }

void MeshArrowLineRenderer::Start() { UpdateArrow(); }

void MeshArrowLineRenderer::Update() {
    if (!_destroy) UpdateArrow();
}

void MeshArrowLineRenderer::UpdateArrow(engine::Vec3 origin, engine::Vec3 target) {
    if (_destroy) return;
    const engine::Vec3 up = engine::Vec3::Up() * _verticalOffset;
    // The stored ends include the lift, so (2, 0, 3) is kept, and returned by Origin, as (2, 0.1,
    // 3).
    _arrowOrigin = origin + up;
    _arrowTarget = target + up;
    UpdateArrow();
}

void MeshArrowLineRenderer::UpdateArrow() {
    transform().SetPosition(_arrowOrigin);
    if (engine::LineRenderer* line = _lineRenderer.get()) {
        // The ends are world positions; in local space the object's own position, just set to the
        // origin, would be added to them again.
        line->useWorldSpace = true;
        line->SetPositions({_arrowOrigin, _arrowTarget});
    }
}

// Whatever the order's fate, the straight arrow simply goes.
void MeshArrowLineRenderer::DestroyArrow(bool) {
    // A repeated call is ignored, so the destruction is scheduled once. From then on the flag
    // freezes the arrow where it is for the short delay.
    if (_destroy) return;
    _destroy = true;
    scene().Destroy(&gameObject(), DestroyDelay);
}

}  // namespace Korvane::CPITests
