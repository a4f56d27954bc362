/*
 * Turns marked-up text into a flat list of styled runs: text, line breaks and sprites. Parse scans
 * from left to right, hands what sits between angle brackets to ParseTag, and keeps the open
 * styles in counters and stacks from which the style of each run is computed. Whatever is not a
 * well-formed known tag stays in the output as plain text, so bad markup is shown rather than
 * lost. The Builder joins neighbouring pieces, which lets the scanner emit text in small bits.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {
namespace {

constexpr float kMaxSize = 1000.0f;  // keeps a stray <size=99999> from laying out a monster

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values, which plain char can
    // hold for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // Strips one matching pair only; the size test keeps a lone quote from counting as both ends.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus.
    if (s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole text, so "12abc" fails, and the finite test turns away
    // "inf" and "nan", which from_chars would take.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One parsed tag. `close` is a closing tag; the value is what follows '='.
struct Tag {
    enum class Name { Bold, Italic, Color, Size, LineBreak, Sprite } name;
    bool close = false;
    Color color;
    // Already absolute: ParseTag resolves percentages and signed steps before storing it.
    float size = 0;
    std::string sprite;
};

// The value of attribute `key` among space-separated attributes ("name=X tint=1").
std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view key) {
    // Each pass reads one key and, if '=' follows it directly, its value. Only the key read from
    // the text is lowered, so the caller must pass `key` in lower case.
    std::size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
        std::size_t start = i;
        while (i < attrs.size() && attrs[i] != '=' && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
        std::string_view k = attrs.substr(start, i - start);
        if (i >= attrs.size() || attrs[i] != '=') {
            // Spaces were skipped above, so an empty key without '=' means the end of the text. A
            // bare word such as "big" is passed over.
            if (k.empty()) break;
            continue;
        }
        ++i;
        std::size_t vs = i;
        if (i < attrs.size() && (attrs[i] == '"' || attrs[i] == '\'')) {
            char q = attrs[i];
            std::size_t close = attrs.find(q, i + 1);
            // An unclosed quote leaves no way to tell where the value ends, so the search gives
            // up.
            if (close == std::string_view::npos) return std::nullopt;
            i = close + 1;
        } else {
            while (i < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
        }
        if (Lower(k) == key) return Unquote(attrs.substr(vs, i - vs));
    }
    return std::nullopt;
}

// Parses the inside of "<...>" given the size the markup is relative to; nullopt when it
// is not a tag we know, written as we expect it.
std::optional<Tag> ParseTag(std::string_view body, float currentSize, float baseSize) {
    body = Trim(body);
    if (body.empty()) return std::nullopt;
    Tag t;
    if (body.front() == '/') {
        t.close = true;
        body.remove_prefix(1);
    }
    std::size_t eq = body.find('=');
    std::size_t sp = body.find(' ');
    // npos is the largest value, so the minimum picks whichever separator exists, or npos when the
    // name fills the whole body.
    std::size_t nameEnd = std::min(eq, sp);
    std::string name = Lower(Trim(body.substr(0, nameEnd)));
    std::string_view rest = nameEnd == std::string_view::npos ? std::string_view{} : body.substr(nameEnd);

    // Accepts a tag only when nothing follows its name, so "<b x>" is left as text. The closing
    // flag is already set in `t` by then.
    auto plain = [&](Tag::Name n) -> std::optional<Tag> {
        if (!Trim(rest).empty()) return std::nullopt;
        t.name = n;
        return t;
    };
    if (name == "b") return plain(Tag::Name::Bold);
    if (name == "i") return plain(Tag::Name::Italic);
    if (name == "br" || name == "br/") {
        if (t.close) return std::nullopt;
        std::string_view r = Trim(rest);
        // Covers "<br />", where the space ends the name and leaves the slash in the rest.
        if (!r.empty() && r != "/") return std::nullopt;
        t.name = Tag::Name::LineBreak;
        return t;
    }
    if (t.close) {
        if (name == "color") return plain(Tag::Name::Color);
        if (name == "size") return plain(Tag::Name::Size);
        return std::nullopt;
    }
    // An opening colour or size tag is nothing without a value. A sprite tag gets past here
    // because its branch does its own check for a name.
    if (eq == std::string_view::npos && name != "sprite") return std::nullopt;
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
    if (name == "color") {
        t.name = Tag::Name::Color;
        if (!RichText::ParseColor(value, t.color)) return std::nullopt;
        return t;
    }
    if (name == "size") {
        t.name = Tag::Name::Size;
        std::string_view v = Trim(value);
        float size = 0;
        if (!v.empty() && v.back() == '%') {
            auto pct = ParseFloat(v.substr(0, v.size() - 1));
            if (!pct) return std::nullopt;
            // Percentages refer to the base size, not the enclosing one, so they do not compound:
            // with a base of 40, 150% is 60 even inside another size tag.
            size = baseSize * *pct / 100.0f;
        } else if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
            auto d = ParseFloat(v.substr(1));
            if (!d) return std::nullopt;
            // Signed values step from the size in force at this point: "+10" inside a size of 60
            // gives 70.
            size = currentSize + (v.front() == '+' ? *d : -*d);
        } else {
            if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") v.remove_suffix(2);
            auto abs = ParseFloat(v);
            if (!abs) return std::nullopt;
            size = *abs;
        }
        // Written as a negation so that NaN fails too. Stepping -30 from a size of 20 gives -10,
        // and the tag is refused.
        if (!(size > 0)) return std::nullopt;
        t.size = std::min(size, kMaxSize);
        return t;
    }
    if (name == "sprite") {
        t.name = Tag::Name::Sprite;
        // "<sprite name=X>" (the usual form) or "<sprite=X>" / "<sprite="X">".
        std::optional<std::string_view> n;
        // An '=' before the first space means the value belongs to the tag itself. In "sprite
        // name=X" the space is at 6 and the '=' at 11, so the attributes are searched instead.
        if (eq != std::string_view::npos && eq < sp) n = Unquote(body.substr(eq + 1));
        else n = Attribute(rest, "name");
        if (!n || n->empty() || n->find_first_of("<>\"' ") != std::string_view::npos) return std::nullopt;
        t.sprite = std::string(*n);
        return t;
    }
    return std::nullopt;
}

// Builds runs, merging neighbours of the same style.
class Builder {
public:
    explicit Builder(std::vector<TextRun>& out) : _out(out) {}
    void Text(std::string_view s, const TextStyle& style) {
        if (s.empty()) return;
        // Only a text run of equal style that is still last can grow; a break or a sprite in
        // between starts a new run.
        if (!_out.empty() && _out.back().kind == TextRun::Kind::Text && _out.back().style == style)
            _out.back().text.append(s);
        else _out.push_back({TextRun::Kind::Text, std::string(s), style});
    }
    void Char(char c, const TextStyle& style) { Text(std::string_view(&c, 1), style); }
    // Breaks are not merged, so two in a row remain two runs.
    void Break(const TextStyle& style) { _out.push_back({TextRun::Kind::LineBreak, {}, style}); }
    void Sprite(std::string name, const TextStyle& style) {
        _out.push_back({TextRun::Kind::Sprite, std::move(name), style});
    }

private:
    std::vector<TextRun>& _out;
};

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Trim(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() == 3 || hex.size() == 4) {
            // Alpha stays 1 when only three digits are given.
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < hex.size(); ++i) {
                int d = HexDigit(hex[i]);
                if (d < 0) return false;
                // Multiplying by 17 repeats the digit, as the short form means: f is 15 * 17 =
                // 255, and 8 is 136, the same as 88 in hex.
                c[i] = static_cast<float>(d * 17) / 255.0f;
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        if (hex.size() != 6 && hex.size() != 8) return false;
        // A string_view need not end in a null, so the text is copied before being passed as a C
        // string.
        std::string z(value);
        return Color::FromHex(z.c_str(), out);
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNamed[] = {
        {"white", {1, 1, 1}},         {"black", {0, 0, 0}},
        {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},          {"yellow", {1, 1, 0}},
        {"orange", {1, 0.5f, 0}},     {"purple", {0.627f, 0.125f, 0.941f}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
    };
    std::string lower = Lower(value);
    for (const Named& n : kNamed)
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const TextStyle& base, bool rich) {
    std::vector<TextRun> runs;
    Builder b(runs);
    // Sizes and colours need stacks because a closing tag must bring back the enclosing value;
    // bold and italic only need to know how many are open.
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0, italic = 0;
    auto style = [&] {
        TextStyle s = base;
        if (!sizes.empty()) s.size = sizes.back();
        // The base alpha still applies inside a colour tag, so text that is half faded stays so: a
        // tag alpha of 0.5 over a base of 0.5 gives 0.25.
        if (!colors.empty()) s.color = colors.back().WithAlpha(colors.back().a * base.color.a);
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Dropped in both modes, so "\r\n" yields a single break.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            b.Break(style());
            ++i;
            continue;
        }
        if (c != '<' || !rich) {
            // Takes the longest stretch with no special character in one go. Starting at i + 1
            // guarantees progress, and without markup a '<' is ordinary text.
            std::size_t next = i + 1;
            while (next < text.size() && text[next] != '\n' && text[next] != '\r' && (!rich || text[next] != '<'))
                ++next;
            b.Text(text.substr(i, next - i), style());
            i = next;
            continue;
        }
        std::size_t close = text.find('>', i + 1);
        std::size_t reopen = text.find('<', i + 1);
        std::size_t newline = text.find('\n', i + 1);
        // A tag must close before the next '<' and on the same line. In "a < b <b>c</b>" the first
        // '<' is therefore literal and the bold tag after it still works.
        if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close) ||
            (newline != std::string_view::npos && newline < close)) {
            b.Char('<', style());
            ++i;
            continue;
        }
        std::optional<Tag> tag = ParseTag(text.substr(i + 1, close - i - 1), style().size, base.size);
        if (!tag) {
            // Only the bracket is emitted and scanning resumes right behind it. The rest of an
            // unknown tag such as "<foo>" follows as text, and the Builder joins it into one run.
            b.Char('<', style());
            ++i;
            continue;
        }
        switch (tag->name) {
            case Tag::Name::Bold:
                // Stopping at zero keeps a stray closing tag from cancelling a later opening one:
                // in "</b><b>x" the x is still bold.
                if (tag->close) bold = std::max(0, bold - 1);
                else ++bold;
                break;
            case Tag::Name::Italic:
                if (tag->close) italic = std::max(0, italic - 1);
                else ++italic;
                break;
            case Tag::Name::Color:
                if (tag->close) {
                    // A closing tag with nothing open is swallowed without effect.
                    if (!colors.empty()) colors.pop_back();
                } else {
                    colors.push_back(tag->color);
                }
                break;
            case Tag::Name::Size:
                if (tag->close) {
                    if (!sizes.empty()) sizes.pop_back();
                } else {
                    sizes.push_back(tag->size);
                }
                break;
            case Tag::Name::LineBreak: b.Break(style()); break;
            case Tag::Name::Sprite: b.Sprite(tag->sprite, style()); break;
        }
        // Reached only for an accepted tag, so the whole tag is skipped, brackets included.
        i = close + 1;
    }
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text, TextStyle{}, true)) {
        // Sprites match neither branch and leave nothing behind, while unknown tags survive
        // because Parse returns them as text.
        if (r.kind == TextRun::Kind::Text) out += r.text;
        else if (r.kind == TextRun::Kind::LineBreak) out += '\n';
    }
    return out;
}

}  // namespace engine
