#pragma once
// The drag arrow drawn on the ground: a band from the building towards the finger that
// arcs a little higher the longer it gets, with a head at the finger. Its length, width and
// arc live on one transform (the arrow "mesh": its base at the local origin, pointing along
// its forward axis, _meshZSize long at scale 1), placed at the start and scaled (width,
// arc, length) between the two ends; the band and the head are drawn from that transform.
//
// Closing: a valid order shrinks the arrow into its tip over 0.3 s; a refused one turns the
// warning colour, swells 25 % wider over 0.2 s and collapses sideways in 0.1 s. Either way
// the object is removed 0.05 s after the animation.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/interface/MeshArrowBase.h"

namespace engine {
class GameObject;
class LineRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Korvane::InGame::UI {

class MeshArrow : public MeshArrowBase {
public:
    void UpdateArrow(engine::Vec3 origin, engine::Vec3 target) override;
    void UpdateArrow() override;
    void DestroyArrow(bool canMove) override;

    // The arrow template the player input makes its arrows from.
    static engine::Template MakeTemplate();

    // Read by tests and the tutorial overlay.
    bool Destroying() const { return _destroy; }
    engine::Vec3 ArrowOrigin() const { return _arrowOrigin; }
    engine::Vec3 ArrowTarget() const { return _arrowTarget; }
    engine::Transform* MeshTransform();
    // The arrow's colour as drawn right now.
    engine::Color CurrentColor() const;
    engine::LineRenderer* Shaft() const { return _shaft.get(); }
    engine::SpriteRenderer* Head() const { return _head.get(); }

    // The colour while following and the warning colour of a refused order.
    void SetColors(engine::Color arrowColor, engine::Color wrongPathColor);
    engine::Color WrongPathColor() const { return _wrongPathColor; }

    static constexpr float ValidCloseDuration = 0.3f;
    static constexpr float RefusedSwellDuration = 0.2f;
    static constexpr float RefusedCollapseDuration = 0.1f;
    static constexpr float RemoveDelay = 0.05f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Settings (scene data).
    float _meshZSize = 1.0f;
    float _verticalOffset = 0.25f;
    float _minXScale = 3.0f;
    float _maxXScale = 5.0f;
    float _minYScale = 0.15f;
    float _maxYScale = 0.9f;
    float _maxDistanceForBending = 5.0f;
    engine::AnimationCurve _bendingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve _xScaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Color _wrongPathColor{1, 1, 1, 1};
    // The colour while following; the material starts with it.
    engine::Color _arrowColor{1.0f, 0.97f, 0.86f, 1.0f};
    // Band width in world units per unit of width scale.
    float _widthPerXScale = 0.11f;

    // Width and arc scale for a length (the curves of the normalized distance).
    engine::Vec2 ScalesForDistance(float distance) const;
    void ApplyDestroyStep(float value);
    void RemoveLater();
    // Draws the band and the head from the mesh transform.
    void SyncVisual();

    engine::Vec3 _arrowOrigin;
    engine::Vec3 _arrowTarget;
    engine::MaterialPtr _material;
    bool _destroy = false;
    engine::Ref<engine::GameObject> _cachedMeshRendererTransform;
    float _destroyValue = 1.0f;
    engine::Tween _destroyTween;

    engine::Ref<engine::LineRenderer> _shaftOutline;
    engine::Ref<engine::LineRenderer> _shaft;
    engine::Ref<engine::SpriteRenderer> _headOutline;
    engine::Ref<engine::SpriteRenderer> _head;
};

}  // namespace Korvane::InGame::UI
