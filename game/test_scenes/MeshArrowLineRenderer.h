#pragma once
// The demonstration level's drag arrow: a straight band from the building to the finger,
// two points and nothing else, so the footage reads at a glance.
#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"
#include "game/interface/MeshArrowBase.h"

namespace Korvane::CPITests {

class MeshArrowLineRenderer : public InGame::UI::MeshArrowBase {
public:
    // The arrow as the player input instantiates it (PlayerInput::SetArrowTemplate).
    static engine::Template MakeTemplate();

    void UpdateArrow(engine::Vec3 origin, engine::Vec3 target) override;
    void UpdateArrow() override;
    void DestroyArrow(bool canMove) override;

    static constexpr float DestroyDelay = 0.05f;
    engine::Vec3 Origin() const { return _arrowOrigin; }
    engine::Vec3 Target() const { return _arrowTarget; }
    bool Destroying() const { return _destroy; }

    float _verticalOffset = 0.1f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::LineRenderer> _lineRenderer;
    bool _destroy = false;
    engine::Vec3 _arrowOrigin;
    engine::Vec3 _arrowTarget;
};

}  // namespace Korvane::CPITests
