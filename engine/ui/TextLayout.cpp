/*
 * Breaks styled runs into positioned lines in three steps. Atomize cuts the runs into measured
 * words, spaces, sprites and breaks; Build groups them into words and decides where lines end;
 * LineBuilder places the pieces and works out each line's width, height and baseline. Only once
 * all lines are finished are they stacked from the top and the block's size taken. From Atomize
 * on, all sizes are in pixels.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/render/TextMetrics.h"
#include "engine/ui/SpriteTable.h"

namespace engine {
namespace {

struct Atom {
    enum class Kind { Fragment, Space, Sprite, Break } kind;
    std::string text;
    TextStyle style;  // size in pixels
    float width = 0;
};

float TextWidth(std::string_view s, const TextStyle& st) {
    if (s.empty()) return 0;
    return TextMetrics::Measure(s, st.size, st.bold, 0).x;
}

// A name missing from the table takes the same 1.1 em as Sprite's default advance, so the text
// still lays out.
float SpriteWidth(const std::string& name, float size) {
    const Sprite* s = SpriteTable::Instance().Find(name);
    return (s ? s->advance : 1.1f) * size;
}

// Reads the length of a UTF-8 sequence from its first byte: 0xE2 gives 3. A stray continuation
// byte counts as 1, so the splitting loop always moves on.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Only the space and the tab separate words here. Each stretch is measured whole, and a run's size
// is scaled before measuring.
std::vector<Atom> Atomize(const std::vector<TextRun>& runs, float scale) {
    std::vector<Atom> atoms;
    for (const TextRun& r : runs) {
        TextStyle st = r.style;
        st.size *= scale;
        switch (r.kind) {
            case TextRun::Kind::LineBreak: atoms.push_back({Atom::Kind::Break, {}, st, 0}); break;
            case TextRun::Kind::Sprite:
                atoms.push_back({Atom::Kind::Sprite, r.text, st, SpriteWidth(r.text, st.size)});
                break;
            case TextRun::Kind::Text: {
                std::size_t i = 0;
                while (i < r.text.size()) {
                    bool space = r.text[i] == ' ' || r.text[i] == '\t';
                    std::size_t j = i;
                    while (j < r.text.size() && (r.text[j] == ' ' || r.text[j] == '\t') == space) ++j;
                    std::string part = r.text.substr(i, j - i);
                    if (space) std::replace(part.begin(), part.end(), '\t', ' ');
                    float w = TextWidth(part, st);
                    atoms.push_back({space ? Atom::Kind::Space : Atom::Kind::Fragment, std::move(part), st, w});
                    i = j;
                }
                break;
            }
        }
    }
    return atoms;
}

// Appends to the last line of the output, which the constructor opens, so even empty input yields
// one line. A line has no height or piece tops until Finish has run on it; NewLine does that for
// the line it closes, and Build must do it for the last.
class LineBuilder {
public:
    LineBuilder(TextLayout& out, float wrap, float spacing) : _out(out), _wrap(wrap), _spacing(spacing) {
        _out.lines.emplace_back();
    }

    float x() const { return _x; }
    bool LineEmpty() const { return _out.lines.back().pieces.empty(); }
    // The 0.01 pixel of slack keeps rounding in summed widths from wrapping a line that fits
    // exactly.
    bool Fits(float w) const { return _wrap <= 0 || _x + w <= _wrap + 0.01f; }

    void Add(const Atom& a) {
        TextLayout::Line& line = _out.lines.back();
        TextRun::Kind kind = a.kind == Atom::Kind::Sprite ? TextRun::Kind::Sprite : TextRun::Kind::Text;
        // Neighbours of one style become one piece, so a word split into characters is joined
        // again on each line.
        if (kind == TextRun::Kind::Text && !line.pieces.empty() && line.pieces.back().kind == TextRun::Kind::Text &&
            line.pieces.back().style == a.style) {
            line.pieces.back().text += a.text;
            line.pieces.back().width += a.width;
        } else {
            line.pieces.push_back({kind, a.text, a.style, _x, a.width, 0});
        }
        _x += a.width;
        // Spaces move x but not the solid end, which later becomes the line's width.
        if (a.kind != Atom::Kind::Space) _solidEnd = _x;
        _lastSize = a.style.size;
    }

    void NewLine(float sizeIfEmpty) {
        Finish(sizeIfEmpty);
        _out.lines.emplace_back();
        _x = 0;
        _solidEnd = 0;
    }

    void Finish(float sizeIfEmpty) {
        TextLayout::Line& line = _out.lines.back();
        line.width = _solidEnd;
        float ascent = 0, descent = 0;
        for (const auto& p : line.pieces) {
            ascent = std::max(ascent, p.style.size * TextLayout::kAscent);
            // Ascent and descent are maximised separately, so mixed sizes share a baseline: beside
            // a piece of size 40 (ascent 37.2), one of size 20 (18.6) starts 18.6 lower.
            descent = std::max(descent, TextMetrics::LineHeight(p.style.size) - p.style.size * TextLayout::kAscent);
        }
        if (line.pieces.empty()) {
            float s = sizeIfEmpty > 0 ? sizeIfEmpty : _lastSize;
            ascent = s * TextLayout::kAscent;
            descent = TextMetrics::LineHeight(s) - ascent;
        }
        float natural = ascent + descent;
        // Piece tops use the unscaled ascent, so extra line spacing opens up below the text.
        line.height = natural * _spacing;
        for (auto& p : line.pieces) p.top = ascent - p.style.size * TextLayout::kAscent;
    }

    float lastSize() const { return _lastSize; }
    void SetLastSize(float s) { _lastSize = s; }

private:
    TextLayout& _out;
    float _wrap, _spacing;
    float _x = 0, _solidEnd = 0;
    float _lastSize = 0;
};

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, float scale, float wrapWidth, float lineSpacing) {
    TextLayout out;
    std::vector<Atom> atoms = Atomize(runs, scale);
    LineBuilder lb(out, wrapWidth, lineSpacing);
    if (!runs.empty()) lb.SetLastSize(runs.front().style.size * scale);

    std::size_t i = 0;
    while (i < atoms.size()) {
        if (atoms[i].kind == Atom::Kind::Break) {
            lb.NewLine(atoms[i].style.size);
            // A break at the very end leaves an empty last line, and this size gives it its
            // height.
            lb.SetLastSize(atoms[i].style.size);
            ++i;
            continue;
        }
        // Spaces before the next word, then the word: every atom up to the next space/break.
        std::size_t s0 = i;
        float spaceW = 0;
        while (i < atoms.size() && atoms[i].kind == Atom::Kind::Space) spaceW += atoms[i++].width;
        std::size_t w0 = i;
        float wordW = 0;
        // Fragments and sprites with no space between them count as one word and wrap together.
        while (i < atoms.size() && (atoms[i].kind == Atom::Kind::Fragment || atoms[i].kind == Atom::Kind::Sprite))
            wordW += atoms[i++].width;
        std::size_t w1 = i;

        if (w0 == w1) {  // spaces at the end or before a break: keep them, they do not wrap
            for (std::size_t k = s0; k < w0; ++k) lb.Add(atoms[k]);
            continue;
        }
        // With a wrap width of 100, x at 60, a space of 5 and a word of 40 make 105, so the word
        // opens a new line and the space is dropped. On an empty line leading spaces are kept as
        // an indent.
        if (!lb.LineEmpty() && !lb.Fits(spaceW + wordW)) {
            lb.NewLine(0);
        } else {
            for (std::size_t k = s0; k < w0; ++k) lb.Add(atoms[k]);
        }
        if (lb.Fits(wordW)) {
            for (std::size_t k = w0; k < w1; ++k) lb.Add(atoms[k]);
            continue;
        }
        // Longer than a whole line: split between characters, at least one per line.
        for (std::size_t k = w0; k < w1; ++k) {
            const Atom& a = atoms[k];
            if (a.kind == Atom::Kind::Sprite) {
                if (!lb.LineEmpty() && !lb.Fits(a.width)) lb.NewLine(0);
                lb.Add(a);
                continue;
            }
            std::size_t c = 0;
            while (c < a.text.size()) {
                // The minimum guards against a sequence cut short at the end of the text.
                std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(a.text[c])), a.text.size() - c);
                Atom ch{Atom::Kind::Fragment, a.text.substr(c, n), a.style, 0};
                ch.width = TextWidth(ch.text, ch.style);
                // A character wider than the wrap width still goes onto an empty line, otherwise
                // the loop would open lines forever.
                if (!lb.LineEmpty() && !lb.Fits(ch.width)) lb.NewLine(0);
                lb.Add(ch);
                c += n;
            }
        }
    }
    lb.Finish(0);

    float y = 0;
    for (Line& l : out.lines) {
        l.top = y;
        y += l.height;
        out.width = std::max(out.width, l.width);
    }
    out.height = y;
    return out;
}

}  // namespace engine
