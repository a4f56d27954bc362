#include "game/interface/GoldMineCoinStorageUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"
#include "game/common/InGameEvents.h"
#include "game/towers/GoldMine.h"

namespace Korvane::InGame::UI {

GoldMineCoinStorageUI* GoldMineCoinStorageUI::AttachTo(GoldMine& mine, engine::GameObject& parent) {
    engine::GameObject* go = parent.scene().CreateObject("GoldLabel", &parent.transform());
    go->SetLayer(parent.layer());
    auto* ui = go->AddComponent<GoldMineCoinStorageUI>();
    engine::Ref<GoldMineCoinStorageUI> label = ui;
    mine.SetCoinStorageUI([label](int environmentId) {
        if (GoldMineCoinStorageUI* gold = label.get()) gold->Initialize(environmentId);
    });
    return ui;
}

void GoldMineCoinStorageUI::Awake() {
    engine::GameObject& go = gameObject();
    engine::WorldLabel* label = go.GetComponent<engine::WorldLabel>();
    if (!label) label = go.AddComponent<engine::WorldLabel>();
    label->FontSize = 32;
    label->Bold = true;
    label->TextColor = {1.0f, 0.93f, 0.45f, 1.0f};
    label->OutlineWidth = 3.5f;
    label->OutlineColor = {0.30f, 0.16f, 0.0f, 1.0f};
    label->BackgroundColor = {0.22f, 0.16f, 0.08f, 0.85f};
    label->BackgroundRim = {0.85f, 0.62f, 0.10f, 1.0f};
    label->MinWidth = 84;
    label->Padding = {12, 0};
    label->CornerRadius = 12;
    label->ShowBar = true;
    label->BarHeight = 7;
    label->BarGap = 4;
    label->BarColor = {1.0f, 0.80f, 0.15f, 1.0f};
    label->Offset = {0, -96};
    label->SortingOrder = 2;
    label->Text = std::to_string(0);
    _goldText = label;
}

void GoldMineCoinStorageUI::Start() { _camera = engine::Camera::Main(scene()); }

void GoldMineCoinStorageUI::OnEnable() {
    _tickSubscription = engine::EventHub::Instance().Subscribe(
        InGameEvents::OnGoldMineAnimationTick,
        [this](int id, int maxGold, int newGoldValue) { OnGoldMineAnimationTick(id, maxGold, newGoldValue); });
}

void GoldMineCoinStorageUI::OnDisable() {
    engine::EventHub::Instance().Unsubscribe(_tickSubscription);
    _tickSubscription = 0;
}

void GoldMineCoinStorageUI::LateUpdate() {
    if (!_camera) _camera = engine::Camera::Main(scene());
    if (engine::Camera* camera = _camera.get()) transform().SetRotation(camera->transform().rotation());
}

void GoldMineCoinStorageUI::OnGoldMineAnimationTick(int environmentId, int maxGold, int newGoldValue) {
    if (environmentId != _environmentId) return;
    engine::WorldLabel* label = _goldText.get();
    if (!label) return;
    label->Text = std::to_string(newGoldValue);
    label->BarFill = maxGold != 0 ? static_cast<float>(newGoldValue) / static_cast<float>(maxGold) : 0.0f;
}

}  // namespace Korvane::InGame::UI
