#include "game/interface/ShieldCapacityUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"
#include "game/common/InGameEvents.h"
#include "game/towers/ShieldTower.h"

namespace Korvane::InGame::UI {

ShieldCapacityUI* ShieldCapacityUI::AttachTo(ShieldTower& tower, engine::GameObject& parent) {
    engine::GameObject* go = parent.scene().CreateObject("ShieldLabel", &parent.transform());
    go->SetLayer(parent.layer());
    auto* ui = go->AddComponent<ShieldCapacityUI>();
    engine::Ref<ShieldCapacityUI> label = ui;
    engine::Ref<ShieldTower> owner = &tower;
    tower.SetShieldCapacityUI([label, owner](int environmentId) {
        ShieldCapacityUI* shield = label.get();
        if (!shield) return;
        shield->Initialize(environmentId);
        if (const ShieldTower* t = owner.get()) {
            shield->SetCapacity(t->MaxShieldCapacity(), t->CurrentShieldCapacity());
            shield->SetVisible(t->ShieldIsShown());
        }
    });
    return ui;
}

void ShieldCapacityUI::Awake() {
    engine::GameObject& go = gameObject();
    engine::WorldLabel* label = go.GetComponent<engine::WorldLabel>();
    if (!label) label = go.AddComponent<engine::WorldLabel>();
    label->FontSize = 30;
    label->Bold = true;
    label->OutlineWidth = 3;
    label->OutlineColor = {0.02f, 0.12f, 0.25f, 1.0f};
    label->BackgroundColor = {0.35f, 0.72f, 0.95f, 1.0f};
    label->BackgroundRim = {0.08f, 0.30f, 0.55f, 1.0f};
    label->MinWidth = 76;
    label->Padding = {12, 0};
    label->CornerRadius = 12;
    label->ShowBar = true;
    label->BarHeight = 7;
    label->BarGap = 4;
    label->BarColor = {0.80f, 0.95f, 1.0f, 1.0f};
    // Above the building's own card.
    label->Offset = {0, -94};
    label->SortingOrder = 2;
    label->Text = std::to_string(0);
    _capacityText = label;
    SetVisible(_shown);
}

void ShieldCapacityUI::Start() { _camera = engine::Camera::Main(scene()); }

void ShieldCapacityUI::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    _capacitySubscription = hub.Subscribe(InGameEvents::OnShieldCapacityChanged, [this](int id, int maxCapacity, int newCapacity) {
        OnShieldCapacityChanged(id, maxCapacity, newCapacity);
    });
    _visibilitySubscription = hub.Subscribe(InGameEvents::OnShieldVisibilityChanged, [this](int id, bool visible) {
        OnShieldVisibilityChanged(id, visible);
    });
}

void ShieldCapacityUI::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_capacitySubscription);
    hub.Unsubscribe(_visibilitySubscription);
    _capacitySubscription = _visibilitySubscription = 0;
}

void ShieldCapacityUI::LateUpdate() {
    if (!_shown) return;
    if (!_camera) _camera = engine::Camera::Main(scene());
    if (engine::Camera* camera = _camera.get()) transform().SetRotation(camera->transform().rotation());
}

void ShieldCapacityUI::OnShieldCapacityChanged(int environmentId, int maxCapacity, int newCapacity) {
    if (environmentId != _environmentId) return;
    SetCapacity(maxCapacity, newCapacity);
}

void ShieldCapacityUI::OnShieldVisibilityChanged(int environmentId, bool visible) {
    if (environmentId != _environmentId) return;
    SetVisible(visible);
}

void ShieldCapacityUI::SetCapacity(int maxCapacity, int newCapacity) {
    engine::WorldLabel* label = _capacityText.get();
    if (!label) return;
    label->Text = std::to_string(newCapacity);
    // Not clamped: the bar itself draws at most full.
    label->BarFill = maxCapacity != 0 ? static_cast<float>(newCapacity) / static_cast<float>(maxCapacity) : 0.0f;
}

void ShieldCapacityUI::SetVisible(bool visible) {
    _shown = visible;
    if (engine::WorldLabel* label = _capacityText.get()) label->Alpha = visible ? 1.0f : 0.0f;
}

}  // namespace Korvane::InGame::UI
