#pragma once
// A text element of the interface: the string it shows (with the rich-text subset, see
// RichText.h), its size and colour, alignment inside its rect, word wrap, optional best
// fit between two sizes, and an outline or drop shadow to stay readable over the battle.
// Sizes are reference units of the canvas, like every other interface length.
//
// Texts do not take touches by default (labels lie over buttons and buildings); set
// RaycastTarget for one that should.
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    Text() { RaycastTarget = false; }

    const std::string& text() const { return _text; }
    void SetText(std::string text);

    float FontSize = 36;
    bool Bold = false;
    bool Italic = false;
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool WordWrap = true;
    bool ParseRichText = true;
    float LineSpacing = 1.0f;
    // Best fit: the largest size between MinSize and MaxSize at which the text fits its rect.
    bool AutoSize = false;
    float MinSize = 18;
    float MaxSize = 72;
    // Readability over busy backgrounds; widths and offsets in reference units.
    float OutlineWidth = 0;
    engine::Color OutlineColor{0, 0, 0, 1};
    Vec2 ShadowOffset{3, -3};
    engine::Color ShadowColor{0, 0, 0, 0};  // transparent: no shadow
    // Inline sprites keep their own colours unless this is set (then they take the text's).
    bool TintSprites = false;

    // The text as runs of one style (sizes in reference units).
    const std::vector<TextRun>& runs() const;
    // The lines as they would be drawn in a rect of `rectSize` reference units at `scale`
    // pixels per unit (1 gives reference units), best fit applied. The result is cached:
    // the reference holds until the next call with other arguments or another text.
    const TextLayout& Layout(Vec2 rectSize, float scale = 1.0f) const;
    // The size used for that rect (FontSize unless best fit picked another).
    float ResolvedFontSize(Vec2 rectSize) const;
    // Size the text needs in reference units, unwrapped or wrapped at `wrapWidth`.
    Vec2 PreferredSize(float wrapWidth = 0) const;

    void Draw(const UiDrawArgs& args) override;

private:
    struct ParseKey {
        std::string text;
        TextStyle style;
        bool rich = true;
        bool operator==(const ParseKey&) const = default;
    };
    struct LayoutKey {
        std::uint64_t parse = 0;
        Vec2 rect;
        float scale = 0;
        bool wrap = true, autoSize = false;
        float minSize = 0, maxSize = 0, lineSpacing = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    TextLayout BuildAt(float fontSize, Vec2 rectSize, float scale) const;

    std::string _text;
    mutable ParseKey _parseKey;
    mutable std::vector<TextRun> _runs;
    mutable std::uint64_t _parseVersion = 0;
    mutable bool _parsed = false;
    mutable LayoutKey _layoutKey;
    mutable TextLayout _layout;
    mutable float _layoutSize = 0;
    mutable bool _laidOut = false;
};

}  // namespace engine
