#pragma once
// An extra label over a building: a number with a fill bar on a card of its own, above the
// building's count (the shield's absorption, the gold mine's stored coins). The base keeps the
// building's environment id, builds the card from a kind's look, turns it to the camera while
// shown and shows a value against its maximum; a kind picks the look and listens to its events.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class WorldLabel;
}  // namespace engine

namespace Korvane::InGame::UI {

class BuildingBarLabel : public engine::Component {
public:
    void Initialize(int environmentId) { _environmentId = environmentId; }
    int EnvironmentId() const { return _environmentId; }
    bool Shown() const { return _shown; }
    engine::WorldLabel* Label() const { return _label.get(); }

protected:
    // What differs between the kinds; the layout (bold text, padding, bar size, drawn over the
    // building's own card) is shared.
    struct Look {
        float FontSize = 30;
        engine::Color TextColor{1, 1, 1, 1};
        float OutlineWidth = 3;
        engine::Color OutlineColor{0, 0, 0, 1};
        engine::Color BackgroundColor{0, 0, 0, 1};
        engine::Color BackgroundRim{0, 0, 0, 1};
        float MinWidth = 76;
        engine::Color BarColor{1, 1, 1, 1};
        float OffsetY = -94;  // reference pixels above the anchor
    };

    // Adds the label to this object (or takes the one it has) and gives it `look`; from Awake.
    void BuildLabel(const Look& look);
    // The value as text and value / max as the fill (0 for a max of 0; a fill above 1 is
    // drawn full).
    void ShowValue(int maxValue, int value);
    // Fades the whole card in or out.
    void SetShown(bool shown);

    void Start() override;
    void LateUpdate() override;

private:
    // The label's alpha stands for the canvas group; the text, the card and the bar are one.
    engine::Ref<engine::WorldLabel> _label;
    engine::Ref<engine::Camera> _camera;
    int _environmentId = 0;
    bool _shown = true;
};

}  // namespace Korvane::InGame::UI
