/*
 * Turns the first touch into a selection of buildings and, on release, into one order. HandleTouch
 * casts a ray through the finger, updates the shared ground position and grows or ends the
 * selection. HandleSelection then aims the arrows at that position, so it belongs after
 * HandleTouch in a step. Release writes the door's answers into the entries, and ClearSelection
 * reads them as it dismisses the arrows.
 */
#include "game/battle/PlayerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/EnvironmentBase.h"
#include "game/common/InGameEvents.h"
#include "game/common/LayersManager.h"
#include "game/device/SoundNames.h"
#include "game/device/Vibration.h"
#include "game/flow/CameraManager.h"
#include "game/interface/MeshArrow.h"
#include "game/interface/MeshArrowBase.h"

namespace Korvane::InGame {

namespace {

// Touch picking: a sphere of this radius along the camera ray, up to this far.
constexpr float kPickRadius = 1.0f;
constexpr float kPickDistance = 300.0f;

// The building whose picking collider the cast met first, if any.
EnvironmentBase* PickEnvironment(engine::PhysicsWorld& physics, const engine::Ray& ray, engine::LayerMask mask,
                                 bool& hitAnything) {
    const std::vector<engine::RaycastHit> hits = physics.SphereCast(ray, kPickRadius, kPickDistance, mask);
    // Reported apart from the result, so the caller can tell a cast that met nothing from one that
    // met a collider without a building.
    hitAnything = !hits.empty();
    if (hits.empty() || !hits.front().Collider) return nullptr;
    return hits.front().Collider->gameObject().GetComponent<EnvironmentBase>();
}

}  // namespace

PlayerInput::PlayerInput(engine::Scene& scene) : _scene(scene) {}

engine::Vec2 PlayerInput::GetTouchPosition(const engine::Touch& touchInfo) {
    return touchInfo.phase == engine::TouchPhase::Began ? touchInfo.startPosition : touchInfo.position;
}

engine::Camera* PlayerInput::InputCamera() {
    // The camera is looked up only while the cached reference is empty, so later touches reuse it;
    // the result is still null when neither source has one.
    if (!_camera) {
        if (Managers::CameraManager::Exists())
            if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) _camera = cameras->MainCamera();
        if (!_camera) _camera = engine::Camera::Main(_scene);
    }
    return _camera.get();
}

// Runs the selection for one step. Began, Moved and Stationary share a branch, so a building joins
// whether the finger lands on it, slides over it or rests there. Ended and Canceled both empty the
// selection, but only Ended can send an order.
void PlayerInput::HandleTouch(float deltaTime, const Door& door) {
    (void)deltaTime;
    const engine::Input& input = engine::Input::Instance();
    if (!input.TouchInProgress()) return;
    // A touch that began on the interface is the interface's for its whole life.
    if (const auto* ui = _scene.FindSystem<engine::UiSystem>(); ui && ui->ConsumesTouch()) return;
    engine::Camera* camera = InputCamera();
    if (!camera) return;

    const engine::Touch& touch = input.GetTouch(0);
    _currentTouchPosition = GetTouchPosition(touch);
    const engine::Ray ray =
        camera->ScreenPointToRay(engine::Vec3{_currentTouchPosition.x, _currentTouchPosition.y, 0.0f});
    engine::PhysicsWorld& physics = _scene.System<engine::PhysicsWorld>();
    const Managers::LayersManager* layers = Managers::LayersManager::Instance();
    // Without a layers manager the masks are built from the fixed game layers, so picking works
    // either way.
    const engine::LayerMask choosing = layers ? layers->EnvironmentChoosingMask
                                              : GameLayers::Mask(GameLayers::EnvironmentChoosing);
    const engine::LayerMask ground = layers ? layers->GroundMask : GameLayers::Mask(GameLayers::Ground);

    switch (touch.phase) {
        case engine::TouchPhase::Began:
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: {
            bool hitAnything = false;
            EnvironmentBase* building = PickEnvironment(physics, ray, choosing, hitAnything);
            if (hitAnything) {
                // The ground position keeps its last value here, so the arrows stay where they
                // were.
                if (!building) return;
                // The arrows snap to whatever building the finger is over, of any owner.
                _currentGroundPosition = building->transform().position();
                // Comes after the snap: a building of another owner attracts the arrows but is
                // never added to the selection by a touch.
                if (building->PlayerId() != HumanPlayerId) return;
                // A finger resting on a building gets here in every step, and without this test
                // each one would add another entry and arrow.
                for (const SelectedEnvironment& entry : _selectedEnvironment)
                    if (entry.Environment.get() == building) return;
                AddSelectedEnvironment(building);
            } else if (const auto hit = physics.Raycast(ray, engine::kInfinity, ground)) {
                _currentGroundPosition = hit->Point;
            }
            break;
        }
        case engine::TouchPhase::Ended: {
            // A touch that selected nothing ends silently, with no order and no selection event.
            if (_selectedEnvironment.empty()) break;
            bool hitAnything = false;
            // Away from any building no order is made, so each CanMove is still false when the
            // arrows are dismissed.
            if (EnvironmentBase* target = PickEnvironment(physics, ray, choosing, hitAnything)) Release(target, door);
            ClearSelection();
            break;
        }
        case engine::TouchPhase::Canceled:
            if (!_selectedEnvironment.empty()) ClearSelection();
            break;
    }
}

// Builds one order from the selection and spreads the answers back over it. Entries left out of
// the order keep CanMove false. With buildings 7, 9 and 12 selected and 9 as target, the sources
// are 7 and 12 and entryOfSource is 0 and 2, so answers of true and false land in entries 0 and 2.
void PlayerInput::Release(EnvironmentBase* target, const Door& door) {
    std::vector<int> sources;
    std::vector<std::size_t> entryOfSource;
    for (std::size_t k = 0; k < _selectedEnvironment.size(); ++k) {
        const EnvironmentBase* b = _selectedEnvironment[k].Environment.get();
        // Ownership is checked again because a building can change hands between being selected
        // and the release, and its reference may have become empty.
        if (!b || b->PlayerId() != HumanPlayerId || b == target) continue;
        sources.push_back(b->EnvironmentId());
        entryOfSource.push_back(k);
    }
    // A tap on a single own building ends here, as its only entry is the target itself.
    if (sources.empty() || !door) return;
    const std::vector<bool> answers = door(Order::Send(HumanPlayerId, std::move(sources), target->EnvironmentId()));
    // Each answer goes to the entry of the building it is about.
    for (std::size_t i = 0; i < answers.size() && i < entryOfSource.size(); ++i)
        _selectedEnvironment[entryOfSource[i]].CanMove = answers[i];
}

void PlayerInput::HandleSelection(float deltaTime) {
    (void)deltaTime;
    for (SelectedEnvironment& entry : _selectedEnvironment) UpdateSelectedEnvironment(entry);
}

void PlayerInput::AddSelectedEnvironment(EnvironmentBase* environment) {
    if (!environment) return;
    // Made on first use, and only if SetArrowTemplate has not supplied one.
    if (!_arrowTemplate) _arrowTemplate = UI::MeshArrow::MakeTemplate();
    SelectedEnvironment entry;
    entry.Environment = environment;
    // If no arrow object comes back, the building is still selected, and later code skips the
    // empty arrow reference.
    if (engine::GameObject* arrow = _scene.Instantiate(_arrowTemplate))
        entry.Arrow = arrow->GetComponent<UI::MeshArrowBase>();
    _selectedEnvironment.push_back(std::move(entry));
    environment->Select();
    // Aims the new arrow at once, through the stored entry because the local one has been moved
    // from.
    UpdateSelectedEnvironment(_selectedEnvironment.back());
    Utility::Vibration::Vibrate(engine::HapticType::Selection);
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Click, 1.0f);
    engine::EventHub::Instance().Publish(InGameEvents::OnPlayerSelectionChanged,
                                         static_cast<int>(_selectedEnvironment.size()));
}

void PlayerInput::UpdateSelectedEnvironment(SelectedEnvironment& selectedEnvironment) {
    UI::MeshArrowBase* arrow = selectedEnvironment.Arrow.get();
    EnvironmentBase* building = selectedEnvironment.Environment.get();
    if (arrow && building) arrow->UpdateArrow(building->transform().position(), _currentGroundPosition);
}

// Must run after Release, since CanMove decides how each arrow goes. Both references are tested
// because an arrow or a building may be gone by now.
void PlayerInput::ClearSelection() {
    for (SelectedEnvironment& entry : _selectedEnvironment) {
        if (UI::MeshArrowBase* arrow = entry.Arrow.get()) arrow->DestroyArrow(entry.CanMove);
        if (EnvironmentBase* b = entry.Environment.get()) b->Unselect();
    }
    _selectedEnvironment.clear();
    // Published after the list is emptied, so a listener that reads Selection() agrees with the
    // count of 0.
    engine::EventHub::Instance().Publish(InGameEvents::OnPlayerSelectionChanged, 0);
}

}  // namespace Korvane::InGame
