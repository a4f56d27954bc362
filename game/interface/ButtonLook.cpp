/*
 * Keeps a button's colours and the layout of its icon and caption in step with its state, size and
 * text. LateUpdate calls Refresh and then Arrange; both compare with what they last applied and
 * return early when nothing has changed, so running them each frame stays cheap.
 */
#include "game/interface/ButtonLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Korvane::InGame::UI {

namespace {
constexpr float kIconShadowDrop = 6;  // reference units the icon's shadow lies lower
}

void ButtonLook::Refresh() {
    engine::Button* b = Target.get();
    if (!b) return;
    engine::Selectable::State s = b->state();
    // The button can report Disabled though it is itself switched on, as in a locked canvas group;
    // it is then drawn as Normal.
    if (s == engine::Selectable::State::Disabled && b->Interactable && b->isActiveAndEnabled())
        s = engine::Selectable::State::Normal;
    // _state starts as Normal, so without _applied a normal button would never get its first
    // colours.
    if (!_applied || s != _state) Apply(s);
}

void ButtonLook::Apply(engine::Selectable::State state) {
    _state = state;
    _applied = true;
    const engine::ThemeButtonState& s = Style.For(state);
    if (engine::UiImage* face = Face.get()) {
        face->SetColor(s.face);
        face->EdgeColor = s.edge;
        face->GlossColor = s.gloss;
    }
    if (engine::Text* caption = Caption.get()) caption->SetColor(s.text);
    if (engine::UiImage* icon = Icon.get()) {
        icon->SetColor(s.icon);
        icon->Saturation = s.iconSaturation;
    }
    if (engine::UiImage* shadow = IconShadow.get()) {
        // The icon's shadow is the edge colour, so it reads as part of the button; a flat
        // button (no edge) has none.
        shadow->SetColor(s.edge);
    }
}

void ButtonLook::Arrange() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vec2 size = rect->Size();
    engine::Text* caption = Caption.get();
    // Without a caption the text is compared with itself, so only the size can trigger a new
    // layout. A change of Style or Icon alone does not.
    const std::string& text = caption ? caption->text() : _arrangedText;
    if (size.x == _arrangedW && size.y == _arrangedH && text == _arrangedText) return;
    _arrangedW = size.x;
    _arrangedH = size.y;
    _arrangedText = text;

    const float pad = Style.padding;
    const bool round = Style.box.shape == engine::UiShape::Circle;
    // A round face is limited by its shorter side, other shapes by their height.
    const float side = (round ? std::min(size.x, size.y) : size.y) * Style.iconSize;
    engine::UiImage* icon = Icon.get();
    const bool hasCaption = caption && !text.empty();

    auto placeIcon = [&](float centreX) {
        if (!icon) return;
        icon->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {centreX, 0}, {side, side});
        if (engine::UiImage* shadow = IconShadow.get())
            shadow->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {centreX, -kIconShadowDrop}, {side, side});
    };
    if (!hasCaption) {
        placeIcon(size.x * 0.5f);
        if (caption) caption->GetComponent<engine::RectTransform>()->Stretch(pad, 0, pad, 0);
        return;
    }
    auto* captionRect = caption->GetComponent<engine::RectTransform>();
    if (!icon) {
        captionRect->Stretch(pad, 4, pad, 4);
        return;
    }
    // Icon and caption as one group in the middle of the face; a long caption shrinks to fit.
    const float gap = pad * 0.5f;
    // With a width of 400, pad 20, side 60 and a preferred caption width of 150, gap is 10, room
    // 290 and width 154. The group is 224 wide, so left is 88, the icon's centre 118 and the
    // caption's start 158. The floor of 10 keeps the width positive on a narrow button.
    const float room = std::max(10.0f, size.x - 2 * pad - side - gap);
    const float width = std::min(room, caption->PreferredSize().x + 4);
    const float left = (size.x - (side + gap + width)) * 0.5f;
    placeIcon(left + side * 0.5f);
    captionRect->Place({0, 0.5f}, {left + side + gap, 0}, {width, size.y - 8}, {0, 0.5f});
}

}  // namespace Korvane::InGame::UI
