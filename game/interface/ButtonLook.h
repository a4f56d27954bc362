#pragma once
// The themed look of a button made by UiKit: recolours its face, raised edge, sheen,
// caption and icon for the state it is in (normal, highlighted, pressed, disabled), and
// keeps the icon and the caption centred together on the face as the caption's text or the
// button's size change.
//
// Grey means the button itself is switched off (Interactable false): a button that only
// sits in a locked canvas group (a panel fading out) keeps its colours.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Theme.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace Korvane::InGame::UI {

class ButtonLook : public engine::Component {
public:
    engine::ThemeButtonStyle Style;
    engine::Ref<engine::Button> Target;
    engine::Ref<engine::UiImage> Face;
    engine::Ref<engine::Text> Caption;
    engine::Ref<engine::UiImage> Icon;
    engine::Ref<engine::UiImage> IconShadow;

    // Puts the colours of the state on every part.
    void Apply(engine::Selectable::State state);
    // Applies the look of the button's state when it has changed.
    void Refresh();
    // Places the icon and the caption for the button's current size and caption text.
    void Arrange();

    engine::Selectable::State shownState() const { return _state; }

protected:
    void LateUpdate() override {
        Refresh();
        Arrange();
    }

private:
    engine::Selectable::State _state = engine::Selectable::State::Normal;
    bool _applied = false;
    std::string _arrangedText;
    float _arrangedW = -1, _arrangedH = -1;
};

}  // namespace Korvane::InGame::UI
