#pragma once
// Lines of styled text ready to draw: rich-text runs broken into lines (at '\n', <br> and,
// with a wrap width, between words), each piece with its position in pixels. Widths come
// from engine::TextMetrics, so the real font decides in a window and the estimate (or a
// test's fixed-advance measurer) decides headless.
//
// Words break at spaces; a word longer than the whole line is split between characters.
// Spaces where a line wraps are dropped; trailing spaces do not count towards a line's
// width (so centred and right-aligned lines stay put).
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {

struct TextLayout {
    struct Piece {
        TextRun::Kind kind = TextRun::Kind::Text;  // Text or Sprite
        std::string text;                          // the characters, or the sprite's name
        TextStyle style;                           // size in pixels
        float x = 0;                               // from the line's left edge
        float width = 0;
        float top = 0;  // from the line's top (baselines line up)
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;  // without trailing spaces
        float height = 0;
        float top = 0;  // from the top of the block
    };

    std::vector<Line> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines

    // Sizes in the runs are reference units; `scale` turns them into pixels. wrapWidth is in
    // pixels, 0 for no wrapping. lineSpacing multiplies every line's height.
    static TextLayout Build(const std::vector<TextRun>& runs, float scale, float wrapWidth, float lineSpacing = 1.0f);

    // Share of a font size above the baseline (DejaVu Sans: ascent 0.93 em, line 1.17 em).
    static constexpr float kAscent = 0.93f;
};

}  // namespace engine
