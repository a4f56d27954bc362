/*
 * Parses the text into styled runs, lays them out in a rect and sends the pieces to the draw list.
 * Draw calls Layout and Layout calls runs(); both keep their last result behind a key of the
 * values it depends on. The public fields therefore need no dirty flag: a change is noticed on the
 * next call. There is one cache slot per step, so alternating between two rects or scales rebuilds
 * the layout each time.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/SpriteTable.h"

namespace engine {

void Text::SetText(std::string text) { _text = std::move(text); }

const std::vector<TextRun>& Text::runs() const {
    ParseKey key{_text, {FontSize, color(), Bold, Italic}, ParseRichText};
    if (!_parsed || !(key == _parseKey)) {
        _runs = RichText::Parse(_text, key.style, key.rich);
        _parseKey = std::move(key);
        _parsed = true;
        // LayoutKey holds this number in place of the runs, so a new parse makes the old layout
        // stale.
        ++_parseVersion;
    }
    return _runs;
}

TextLayout Text::BuildAt(float fontSize, Vec2 rectSize, float scale) const {
    const std::vector<TextRun>& r = runs();
    // Runs are parsed with FontSize as their base, so another size is reached by a ratio and
    // inline sizes keep their proportion: FontSize 36 tried at 18 with scale 2 builds at 2 * 0.5 =
    // 1.
    float k = FontSize > 0 ? fontSize / FontSize : 1.0f;
    return TextLayout::Build(r, scale * k, WordWrap ? rectSize.x * scale : 0.0f, LineSpacing);
}

const TextLayout& Text::Layout(Vec2 rectSize, float scale) const {
    runs();
    LayoutKey key{_parseVersion, rectSize, scale, WordWrap, AutoSize, MinSize, MaxSize, LineSpacing};
    if (_laidOut && key == _layoutKey) return _layout;
    _layoutKey = key;
    _laidOut = true;
    if (!AutoSize) {
        _layoutSize = FontSize;
        _layout = BuildAt(FontSize, rectSize, scale);
        return _layout;
    }
    // Best fit: halve the interval of sizes until it is under half a unit wide.
    const float w = rectSize.x * scale + 0.01f, h = rectSize.y * scale + 0.01f;
    auto fits = [&](const TextLayout& l) { return l.width <= w && l.height <= h; };
    float lo = std::min(MinSize, MaxSize), hi = std::max(MinSize, MaxSize);
    TextLayout best = BuildAt(hi, rectSize, scale);
    if (fits(best)) {
        _layoutSize = hi;
        _layout = std::move(best);
        return _layout;
    }
    TextLayout low = BuildAt(lo, rectSize, scale);
    float bestSize = lo;
    best = std::move(low);
    // hi is a size that did not fit; the smallest size stays the result if no tried one fits. From
    // 18 to 72 the gap of 54 takes seven halvings to get to 0.42.
    while (hi - lo > 0.5f) {
        float mid = (lo + hi) * 0.5f;
        TextLayout l = BuildAt(mid, rectSize, scale);
        if (fits(l)) {
            lo = mid;
            bestSize = mid;
            best = std::move(l);
        } else {
            hi = mid;
        }
    }
    _layoutSize = bestSize;
    _layout = std::move(best);
    return _layout;
}

float Text::ResolvedFontSize(Vec2 rectSize) const {
    Layout(rectSize, 1.0f);
    return _layoutSize;
}

Vec2 Text::PreferredSize(float wrapWidth) const {
    TextLayout l = TextLayout::Build(runs(), 1.0f, WordWrap ? wrapWidth : 0.0f, LineSpacing);
    return {l.width, l.height};
}

void Text::Draw(const UiDrawArgs& a) {
    if (_text.empty() || a.scale <= 0) return;
    const TextLayout& layout = Layout({a.rect.width / a.scale, a.rect.height / a.scale}, a.scale);
    // Needs TextAnchor numbered row by row from the upper left. The index counts halves of the
    // free room: a 120 pixel line in a 200 pixel rect starts at 0, 40 or 80.
    const int col = static_cast<int>(Alignment) % 3, row = static_cast<int>(Alignment) / 3;
    const float top = a.rect.y + (a.rect.height - layout.height) * 0.5f * static_cast<float>(row);
    const float outline = OutlineWidth * a.scale;

    auto emit = [&](Vec2 offset, const engine::Color* only) {
        for (const TextLayout::Line& line : layout.lines) {
            float left = a.rect.x + (a.rect.width - line.width) * 0.5f * static_cast<float>(col);
            float lineTop = top + line.top;
            for (const TextLayout::Piece& p : line.pieces) {
                Vec2 pos{left + p.x + offset.x, lineTop + p.top + offset.y};
                if (p.kind == TextRun::Kind::Sprite) {
                    const Sprite* s = SpriteTable::Instance().Find(p.text);
                    // A sprite that is not registered draws nothing, but the layout has already
                    // left room for it.
                    if (!s) continue;
                    float side = p.style.size;
                    // Centres the square in the sprite's advance: at size 40 and advance 1.1 it
                    // leaves 2 pixels on either side.
                    RectF box{pos.x + (p.width - side) * 0.5f, pos.y + p.style.size * 0.08f, side, side};
                    engine::Color tint = only ? *only
                                              : (TintSprites ? p.style.color : engine::Color{1, 1, 1, p.style.color.a});
                    tint.a *= a.alpha * stateTint().a;
                    s->Draw(a.list, box, tint);
                    continue;
                }
                TextItem item;
                item.text = p.text;
                item.position = pos;
                item.pixelSize = p.style.size;
                item.color = DrawColor(only ? only->WithAlpha(only->a * p.style.color.a) : p.style.color, a.alpha);
                item.anchor = TextAnchor::UpperLeft;
                item.bold = p.style.bold;
                item.italic = p.style.italic;
                if (!only && outline > 0) {
                    item.outlineWidth = outline;
                    item.outlineColor = Color8::From(OutlineColor);
                }
                a.list.AddText(std::move(item));
            }
        }
    };
    // The shadow pass comes first so that the text covers it. Its offset has y up while the screen
    // has y down: {3, -3} at scale 2 lands 6 pixels right and 6 down.
    if (ShadowColor.a > 0) emit({ShadowOffset.x * a.scale, -ShadowOffset.y * a.scale}, &ShadowColor);
    emit({}, nullptr);
}

}  // namespace engine
