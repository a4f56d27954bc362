#pragma once
// The human's finger on the battlefield. A touch picks buildings with a sphere cast along the
// camera ray; every own building the finger passes over joins the selection and gets a drag
// arrow to the finger; lifting the finger over any building makes one Send order from the
// selected buildings, handed to the door the match driver gives; lifting it elsewhere, or a
// cancelled touch, drops the selection. The match driver calls HandleTouch and HandleSelection
// at its input step. It never sends soldiers itself: it only builds the order.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/battle/Order.h"

namespace engine {
class Camera;
class Scene;
struct Touch;
}  // namespace engine

namespace Korvane::InGame {

class EnvironmentBase;
namespace UI {
class MeshArrowBase;
}

class PlayerInput {
public:
    // Carries an order out and answers per source, in the order of its Sources.
    using Door = std::function<std::vector<bool>(const Order&)>;

    struct SelectedEnvironment {
        engine::Ref<EnvironmentBase> Environment;
        // Its drag arrow, made from the arrow template when the building was selected.
        engine::Ref<UI::MeshArrowBase> Arrow;
        // The send order's answer for this building; decides how the arrow is dismissed.
        bool CanMove = false;
    };

    explicit PlayerInput(engine::Scene& scene);

    // Reads this frame's touch; a release over a building goes through `door`.
    void HandleTouch(float deltaTime, const Door& door);
    // Points every arrow from its building to the finger's ground point.
    void HandleSelection(float deltaTime);

    const std::vector<SelectedEnvironment>& Selection() const { return _selectedEnvironment; }
    // Selects a building: a new arrow, the grown marker, a click and a haptic tick.
    void AddSelectedEnvironment(EnvironmentBase* environment);
    // Points the entry's arrow from its building to the finger's ground point.
    void UpdateSelectedEnvironment(SelectedEnvironment& selectedEnvironment);
    // Dismisses every arrow as its order went, unselects the buildings and empties the selection.
    void ClearSelection();
    // Where a touch is on the screen: where it went down while it begins, else where it is.
    static engine::Vec2 GetTouchPosition(const engine::Touch& touchInfo);
    engine::Vec2 CurrentTouchPosition() const { return _currentTouchPosition; }
    engine::Vec3 CurrentGroundPosition() const { return _currentGroundPosition; }
    // The drag arrow every selected building gets (MeshArrow's template unless set).
    void SetArrowTemplate(engine::Template arrowTemplate) { _arrowTemplate = std::move(arrowTemplate); }

private:
    // The camera the finger is read through: the camera manager's, else the scene's main one.
    engine::Camera* InputCamera();
    // The finger lifted over `target`: the selected buildings still the human's, except the
    // target itself, send there; each arrow closes as its own building's order went.
    void Release(EnvironmentBase* target, const Door& door);

    engine::Scene& _scene;
    std::vector<SelectedEnvironment> _selectedEnvironment;
    engine::Vec2 _currentTouchPosition;
    engine::Vec3 _currentGroundPosition;
    engine::Ref<engine::Camera> _camera;
    engine::Template _arrowTemplate;
};

}  // namespace Korvane::InGame
