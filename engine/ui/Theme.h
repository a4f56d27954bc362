#pragma once
// The look of an interface as data: named colours, sizes, shadows and the styles of panels,
// texts and buttons (with a look for each button state), and the show and hide animation of
// views. Read from one JSON file; every problem is one DataError naming the file, the JSON
// path and what is wrong:
//   data/ui/theme.json: buttons.primary.pressed.face: "#12G" is not a colour (#RRGGBB, #RRGGBBAA or a name of "colors")
//
//   {
//     "colors":    { "text": "#FFFFFF", "green": "#5CCB2F", ... },
//     "radii":     { "m": 32 },  "spacing": { "m": 32 },  "fontSizes": { "title": 96 },
//     "shadows":   { "soft": { "color": "#00000055", "offset": [0, -10], "softness": 24 } },
//     "panels":    { "dialog": { "color": "panel", "radius": "l", "border": { "width": 6, "color": "rim" },
//                                "shadow": "soft", "padding": "l" } },
//     "texts":     { "title": { "size": "title", "color": "text", "bold": true,
//                               "outline": { "width": 5, "color": "ink" }, "shadow": "text" } },
//     "buttons":   { "primary": { "radius": "m", "edgeDepth": 14, "shadow": "soft", "text": "button",
//                                 "normal": { "face": "green", "edge": "greenDark" },
//                                 "pressed": { ... }, "disabled": { ... } } },
//     "view":      { "show": 0.25, "hide": 0.18, "hiddenScale": 0.85, "showEase": "OutBack" }
//   }
//
// A colour is "#RRGGBB", "#RRGGBBAA" or a name of "colors"; a size is a number or a name of
// the table it belongs to (radii for radii, spacing for paddings, fontSizes for text sizes).
// Button states other than normal copy normal for what they leave out.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonView.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiShapes.h"

namespace engine {

class Text;
class UiImage;
class UiView;

struct ThemeShadow {
    Color color{0, 0, 0, 0};
    Vec2 offset{0, -8};  // reference units, y up
    float softness = 0;
};

// How a UiImage looks: shape, fill, border, shadow, raised edge and sheen.
struct ThemeBox {
    UiShape shape = UiShape::RoundedRect;
    Color fill{1, 1, 1, 1};
    float radius = 0;
    float borderWidth = 0;
    Color border{0, 0, 0, 0};
    ThemeShadow shadow;
    float edgeDepth = 0;
    Color edge{0, 0, 0, 0};
    Color gloss{1, 1, 1, 0};

    void ApplyTo(UiImage& image) const;
};

struct ThemePanelStyle {
    ThemeBox box;
    float padding = 0;  // room to leave inside, for what is put on the panel
};

struct ThemeTextStyle {
    float size = 36;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    float outlineWidth = 0;
    Color outline{0, 0, 0, 1};
    ThemeShadow shadow;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float minSize = 0;  // above 0: best fit between this and `size`
    float lineSpacing = 1;

    void ApplyTo(Text& text) const;
};

struct ThemeButtonState {
    Color face{1, 1, 1, 1};
    Color edge{0, 0, 0, 0};
    Color gloss{1, 1, 1, 0};
    Color text{1, 1, 1, 1};
    Color icon{1, 1, 1, 1};
    float iconSaturation = 1;  // 0 greys a picture icon
};

struct ThemeButtonStyle {
    ThemeBox box;           // fill and edge come from the state
    std::string textStyle;  // a name of "texts"
    float iconSize = 0.6f;  // share of the button's height
    float padding = 24;     // between the edge, the icon and the caption
    float pressedScale = 0.94f;
    ThemeButtonState normal, highlighted, pressed, disabled;

    const ThemeButtonState& For(Selectable::State state) const;
};

struct ThemeViewAnimation {
    float show = 0.25f;
    float hide = 0.18f;
    float hiddenScale = 0.85f;
    Ease showEase = Ease::OutBack;
    Ease hideEase = Ease::InQuad;

    void ApplyTo(UiView& view) const;
};

class Theme {
public:
    static Theme FromJson(const JsonView& json);
    // Throws DataError.
    static Theme LoadFile(const std::string& file);

    const std::string& file() const { return _file; }

    std::optional<Color> FindColor(std::string_view name) const;
    const ThemePanelStyle* FindPanel(std::string_view name) const;
    const ThemeTextStyle* FindText(std::string_view name) const;
    const ThemeButtonStyle* FindButton(std::string_view name) const;
    // A size of "radii", "spacing" or "fontSizes"; the fallback when there is none.
    float Radius(std::string_view name, float fallback = 0) const;
    float Spacing(std::string_view name, float fallback = 0) const;
    float FontSize(std::string_view name, float fallback = 36) const;
    const ThemeViewAnimation& view() const { return _view; }

    // Fails with a DataError naming the file unless every name is a style of the group
    // ("panels", "texts" or "buttons"): a program states the styles it relies on.
    void Require(std::string_view group, const std::vector<std::string_view>& names) const;
    std::vector<std::string> Names(std::string_view group) const;

private:
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;

    std::string _file;
    Table<Color> _colors;
    Table<float> _radii, _spacing, _fontSizes;
    Table<ThemeShadow> _shadows;
    Table<ThemePanelStyle> _panels;
    Table<ThemeTextStyle> _texts;
    Table<ThemeButtonStyle> _buttons;
    ThemeViewAnimation _view;

    friend class ThemeReader;
};

}  // namespace engine
