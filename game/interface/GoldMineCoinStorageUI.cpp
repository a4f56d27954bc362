/*
 * Shows one gold mine's stored coins and keeps the value current through the event hub. AttachTo
 * creates the label object and hands the mine a callback that passes the environment id to
 * Initialize; after that, ticks carrying the same id reach ShowValue. The subscription lasts from
 * OnEnable to OnDisable, so a disabled label misses the ticks sent meanwhile.
 */
#include "game/interface/GoldMineCoinStorageUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/common/InGameEvents.h"
#include "game/towers/GoldMine.h"

namespace Korvane::InGame::UI {

GoldMineCoinStorageUI* GoldMineCoinStorageUI::AttachTo(GoldMine& mine, engine::GameObject& parent) {
    engine::GameObject* go = parent.scene().CreateObject("GoldLabel", &parent.transform());
    go->SetLayer(parent.layer());
    auto* ui = go->AddComponent<GoldMineCoinStorageUI>();
    // The mine's callback holds a checked reference, so it does nothing once the label is gone.
    engine::Ref<GoldMineCoinStorageUI> label = ui;
    mine.SetCoinStorageUI([label](int environmentId) {
        if (GoldMineCoinStorageUI* gold = label.get()) gold->Initialize(environmentId);
    });
    return ui;
}

void GoldMineCoinStorageUI::Awake() {
    Look look;
    look.FontSize = 32;
    look.TextColor = {1.0f, 0.93f, 0.45f, 1.0f};
    look.OutlineWidth = 3.5f;
    look.OutlineColor = {0.30f, 0.16f, 0.0f, 1.0f};
    look.BackgroundColor = {0.22f, 0.16f, 0.08f, 0.85f};
    look.BackgroundRim = {0.85f, 0.62f, 0.10f, 1.0f};
    look.MinWidth = 84;
    look.BarColor = {1.0f, 0.80f, 0.15f, 1.0f};
    look.OffsetY = -96;
    BuildLabel(look);
}

void GoldMineCoinStorageUI::OnEnable() {
    _tickSubscription = engine::EventHub::Instance().Subscribe(
        InGameEvents::OnGoldMineAnimationTick,
        [this](int id, int maxGold, int newGoldValue) { OnGoldMineAnimationTick(id, maxGold, newGoldValue); });
}

void GoldMineCoinStorageUI::OnDisable() {
    engine::EventHub::Instance().Unsubscribe(_tickSubscription);
    _tickSubscription = 0;
}

void GoldMineCoinStorageUI::OnGoldMineAnimationTick(int environmentId, int maxGold, int newGoldValue) {
    // The event is shared by all gold labels; the id check drops the ticks of other mines.
    if (environmentId == EnvironmentId()) ShowValue(maxGold, newGoldValue);
}

}  // namespace Korvane::InGame::UI
