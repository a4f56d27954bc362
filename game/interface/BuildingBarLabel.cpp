/*
 * Drives a number with a fill bar in the world over a building. BuildLabel creates or reuses the
 * label, ShowValue updates text and fill, and LateUpdate keeps it facing the camera while shown.
 */
#include "game/interface/BuildingBarLabel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"

namespace Korvane::InGame::UI {

void BuildingBarLabel::BuildLabel(const Look& look) {
    engine::GameObject& go = gameObject();
    engine::WorldLabel* label = go.GetComponent<engine::WorldLabel>();
    if (!label) label = go.AddComponent<engine::WorldLabel>();
    label->FontSize = look.FontSize;
    label->Bold = true;
    label->TextColor = look.TextColor;
    label->OutlineWidth = look.OutlineWidth;
    label->OutlineColor = look.OutlineColor;
    label->BackgroundColor = look.BackgroundColor;
    label->BackgroundRim = look.BackgroundRim;
    label->MinWidth = look.MinWidth;
    label->Padding = {12, 0};
    label->CornerRadius = 12;
    label->ShowBar = true;
    label->BarHeight = 7;
    label->BarGap = 4;
    label->BarColor = look.BarColor;
    label->Offset = {0, look.OffsetY};
    label->SortingOrder = 2;
    label->Text = std::to_string(0);
    _label = label;
    // SetShown may have been called before the label existed; its stored choice is applied now.
    SetShown(_shown);
}

void BuildingBarLabel::ShowValue(int maxValue, int value) {
    engine::WorldLabel* label = _label.get();
    if (!label) return;
    label->Text = std::to_string(value);
    // The casts avoid integer division: 30 of 120 gives 0.25, not 0. A maximum of 0 gives an empty
    // bar.
    label->BarFill = maxValue != 0 ? static_cast<float>(value) / static_cast<float>(maxValue) : 0.0f;
}

void BuildingBarLabel::SetShown(bool shown) {
    _shown = shown;
    if (engine::WorldLabel* label = _label.get()) label->Alpha = shown ? 1.0f : 0.0f;
}

void BuildingBarLabel::Start() { _camera = engine::Camera::Main(scene()); }

void BuildingBarLabel::LateUpdate() {
    if (!_shown) return;
    // Tries again when no main camera was found in Start or the one found has gone.
    if (!_camera) _camera = engine::Camera::Main(scene());
    // Copying the camera's rotation keeps the card parallel to the screen, wherever the building
    // stands.
    if (engine::Camera* camera = _camera.get()) transform().SetRotation(camera->transform().rotation());
}

}  // namespace Korvane::InGame::UI
