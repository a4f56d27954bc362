/*
 * Puts a shield label on a building and keeps its numbers and visibility matched to one tower.
 * AttachTo creates the object, and the callback it leaves with the tower supplies the id and the
 * dome's state at that moment. From then on the label follows two hub events, subscribed only
 * while the component is enabled, and ignores those that carry another building's id.
 */
#include "game/interface/ShieldCapacityUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/common/InGameEvents.h"
#include "game/towers/ShieldTower.h"

namespace Korvane::InGame::UI {

ShieldCapacityUI* ShieldCapacityUI::AttachTo(ShieldTower& tower, engine::GameObject& parent) {
    engine::GameObject* go = parent.scene().CreateObject("ShieldLabel", &parent.transform());
    go->SetLayer(parent.layer());
    auto* ui = go->AddComponent<ShieldCapacityUI>();
    engine::Ref<ShieldCapacityUI> label = ui;
    engine::Ref<ShieldTower> owner = &tower;
    // Both captures are Refs, so the callback can outlive either object: with the label gone it
    // does nothing, with the tower gone it still sets the id but leaves the values and visibility
    // alone.
    tower.SetShieldCapacityUI([label, owner](int environmentId) {
        ShieldCapacityUI* shield = label.get();
        if (!shield) return;
        shield->Initialize(environmentId);
        if (const ShieldTower* t = owner.get()) {
            shield->ShowValue(t->MaxShieldCapacity(), t->CurrentShieldCapacity());
            shield->SetShown(t->ShieldIsShown());
        }
    });
    return ui;
}

void ShieldCapacityUI::Awake() {
    Look look;
    look.FontSize = 30;
    look.OutlineWidth = 3;
    look.OutlineColor = {0.02f, 0.12f, 0.25f, 1.0f};
    look.BackgroundColor = {0.35f, 0.72f, 0.95f, 1.0f};
    look.BackgroundRim = {0.08f, 0.30f, 0.55f, 1.0f};
    look.MinWidth = 76;
    look.BarColor = {0.80f, 0.95f, 1.0f, 1.0f};
    look.OffsetY = -94;
    // Hidden until the tower raises its dome.
    SetShown(false);
    BuildLabel(look);
}

void ShieldCapacityUI::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    // The handlers capture a bare this, so OnDisable has to remove them before the label goes.
    _capacitySubscription = hub.Subscribe(
        InGameEvents::OnShieldCapacityChanged,
        [this](int id, int maxCapacity, int newCapacity) { OnShieldCapacityChanged(id, maxCapacity, newCapacity); });
    _visibilitySubscription = hub.Subscribe(InGameEvents::OnShieldVisibilityChanged,
                                            [this](int id, bool visible) { OnShieldVisibilityChanged(id, visible); });
}

void ShieldCapacityUI::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_capacitySubscription);
    hub.Unsubscribe(_visibilitySubscription);
    _capacitySubscription = _visibilitySubscription = 0;
}

void ShieldCapacityUI::OnShieldCapacityChanged(int environmentId, int maxCapacity, int newCapacity) {
    if (environmentId == EnvironmentId()) ShowValue(maxCapacity, newCapacity);
}

void ShieldCapacityUI::OnShieldVisibilityChanged(int environmentId, bool visible) {
    if (environmentId == EnvironmentId()) SetShown(visible);
}

}  // namespace Korvane::InGame::UI
