/*
 * Reads the look of the interface from JSON into tables of named styles, looks them up, and copies
 * a style onto an image, text or view. ThemeReader fills a Theme in one pass, turning names of
 * colours, sizes and shadows into plain values as it goes, so finished styles no longer depend on
 * those tables. A button is the exception: it keeps the name of its text style. Bad values end the
 * read through Fail, while lookups afterwards answer an unknown name with null, an empty optional
 * or the caller's fallback.
 */
#include "engine/ui/Theme.h"

#include <algorithm>
#include <utility>

#include "engine/core/DataFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiView.h"

namespace engine {

namespace {

// Lists a table's names for error messages, in the map's order, so that a mistyped name can be
// compared with the ones that exist.
template <class Map>
std::string NameList(const Map& m) {
    std::string out;
    for (const auto& [name, value] : m) out += (out.empty() ? "" : ", ") + name;
    return out.empty() ? "none" : out;
}

// The match is exact, including case: "Circle" does not find "circle". The tables are short enough
// to search from front to back.
template <class T, std::size_t N>
std::optional<T> ByName(std::string_view name, const std::pair<const char*, T> (&table)[N]) {
    for (const auto& [n, v] : table)
        if (name == n) return v;
    return std::nullopt;
}

// Only these shapes can be named in a theme. Shape() spells the same three out in its error
// message, so a new entry belongs there too.
constexpr std::pair<const char*, UiShape> kShapes[] = {
    {"rect", UiShape::Rect}, {"roundedRect", UiShape::RoundedRect}, {"circle", UiShape::Circle}};

constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
    {"upperLeft", TextAnchor::UpperLeft},       {"upperCenter", TextAnchor::UpperCenter},
    {"upperRight", TextAnchor::UpperRight},     {"middleLeft", TextAnchor::MiddleLeft},
    {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},       {"lowerCenter", TextAnchor::LowerCenter},
    {"lowerRight", TextAnchor::LowerRight}};

// An ease can be used in a theme only if it has an entry here.
constexpr std::pair<const char*, Ease> kEases[] = {
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},   {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InBack", Ease::InBack},   {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InCirc", Ease::InCirc},   {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc}};

}  // namespace

// Reads the file into a Theme, section by section; the sections that others refer to
// (colours, sizes, shadows, text styles) come first.
class ThemeReader {
public:
    explicit ThemeReader(Theme& t) : _t(t) {}

    void Read(const JsonView& j) {
        // A new section needs its key in this list as well as its own reading step below.
        j.RejectUnknownKeys(
            {"colors", "radii", "spacing", "fontSizes", "shadows", "panels", "texts", "buttons", "view"});
        if (auto c = j.Optional("colors")) {
            ForEach(*c, [&](const std::string& name, const JsonView& v) {
                Color col;
                // Entries here must be written as hex; one colour cannot refer to another by name.
                if (!v.json().is_string() || !Color::FromHex(v.String().c_str(), col))
                    v.Fail(Quote(v) + " is not a colour (#RRGGBB or #RRGGBBAA)");
                _t._colors[name] = col;
            });
        }
        ReadSizes(j, "radii", _t._radii);
        ReadSizes(j, "spacing", _t._spacing);
        ReadSizes(j, "fontSizes", _t._fontSizes);
        if (auto s = j.Optional("shadows"))
            ForEach(*s, [&](const std::string& name, const JsonView& v) { _t._shadows[name] = ShadowBody(v); });
        // Names resolve only against what has been read so far, whatever the order in the file.
        // Text styles use colours, font sizes and shadows, and buttons in turn need the text
        // styles.
        if (auto s = j.Optional("texts"))
            ForEach(*s, [&](const std::string& name, const JsonView& v) { _t._texts[name] = TextStyle(v); });
        if (auto s = j.Optional("panels"))
            ForEach(*s, [&](const std::string& name, const JsonView& v) { _t._panels[name] = Panel(v); });
        if (auto s = j.Optional("buttons"))
            ForEach(*s, [&](const std::string& name, const JsonView& v) { _t._buttons[name] = Button(v); });
        if (auto v = j.Optional("view")) View(*v);
    }

private:
    template <class F>
    static void ForEach(const JsonView& v, F&& f) {
        if (!v.IsObject()) v.Fail("expected an object");
        // Goes through the raw JSON for the keys but hands over a JsonView for each member, which
        // is what the readers and Fail work with.
        for (auto it = v.json().begin(); it != v.json().end(); ++it) f(it.key(), v[it.key()]);
    }

    // Gives the value as it stands in the JSON, quotes included, so that a message tells the
    // string "12" from the number 12.
    static std::string Quote(const JsonView& v) { return v.json().dump(); }

    static void ReadSizes(const JsonView& j, std::string_view key, Theme::Table<float>& out) {
        if (auto s = j.Optional(key))
            ForEach(*s, [&](const std::string& name, const JsonView& v) { out[name] = v.Float(); });
    }

    // Takes a hex colour or a name from "colors". Fail does not return, which is why this function
    // and the ones like it can end on it without a value.
    Color ColorOf(const JsonView& v) const {
        if (v.json().is_string()) {
            std::string s = v.String();
            Color c;
            // Hex needs the leading '#', so a colour named "facade", itself six hex digits, is
            // looked up as a name.
            if (s.starts_with('#') && Color::FromHex(s.c_str(), c)) return c;
            if (auto it = _t._colors.find(s); it != _t._colors.end()) return it->second;
        }
        v.Fail(Quote(v) + " is not a colour (#RRGGBB, #RRGGBBAA or a name of \"colors\")");
    }

    // A number is taken as it is and a string is looked up in the given table, so with "card" set
    // to 12 in "radii", a radius of 12 and one of "card" come out the same.
    static float SizeOf(const JsonView& v, const Theme::Table<float>& table, std::string_view tableName) {
        if (v.json().is_number()) return v.Float();
        if (v.json().is_string())
            if (auto it = table.find(v.String()); it != table.end()) return it->second;
        v.Fail(Quote(v) + " is not a number or a name of \"" + std::string(tableName) + "\" (" + NameList(table) + ")");
    }

    static Vec2 Vector(const JsonView& v) {
        if (!v.IsArray() || v.Size() != 2) v.Fail("expected [x, y]");
        return {v.At(0).Float(), v.At(1).Float()};
    }

    // Also used for shadows written in place, so both forms accept the same members. The colour
    // has no default here, while a shadow without an offset keeps the one ThemeShadow starts with.
    ThemeShadow ShadowBody(const JsonView& v) const {
        v.RejectUnknownKeys({"color", "offset", "softness"});
        ThemeShadow s;
        s.color = ColorOf(v["color"]);
        if (auto o = v.Optional("offset")) s.offset = Vector(*o);
        s.softness = v.Float("softness", 0, NumberRange::AtLeast(0));
        return s;
    }

    // A shadow by name of "shadows", or written out in place.
    ThemeShadow Shadow(const JsonView& v) const {
        if (v.IsObject()) return ShadowBody(v);
        if (v.json().is_string())
            if (auto it = _t._shadows.find(v.String()); it != _t._shadows.end()) return it->second;
        // The names in the message are those of "shadows", since a shadow written in place has no
        // name and cannot be reused.
        v.Fail(Quote(v) + " is not a shadow of \"shadows\" (" + NameList(_t._shadows) + ")");
    }

    static UiShape Shape(const JsonView& v) {
        if (auto s = ByName(v.String(), kShapes)) return *s;
        v.Fail(Quote(v) + " is not a shape (rect, roundedRect, circle)");
    }

    // The members a box look shares between panels and buttons.
    void Box(const JsonView& v, ThemeBox& b) const {
        // Members left out keep ThemeBox's defaults. Fill, edge and gloss are not read here
        // because a panel has one set of them while a button has one per state.
        if (auto s = v.Optional("shape")) b.shape = Shape(*s);
        if (auto r = v.Optional("radius")) b.radius = SizeOf(*r, _t._radii, "radii");
        if (auto br = v.Optional("border")) {
            // The caller's key check covers only its own level, so nested objects need their own.
            br->RejectUnknownKeys({"width", "color"});
            b.borderWidth = (*br)["width"].Float();
            b.border = ColorOf((*br)["color"]);
        }
        if (auto s = v.Optional("shadow")) b.shadow = Shadow(*s);
        if (auto e = v.Optional("edgeDepth")) b.edgeDepth = e->Float();
    }

    ThemePanelStyle Panel(const JsonView& v) const {
        // This list includes the members that Box reads, because Box does no key check itself; a
        // member added there must be added here and in Button.
        v.RejectUnknownKeys({"shape", "color", "radius", "border", "shadow", "edgeDepth", "edge", "gloss", "padding"});
        ThemePanelStyle p;
        Box(v, p.box);
        p.box.fill = ColorOf(v["color"]);
        if (auto e = v.Optional("edge")) p.box.edge = ColorOf(*e);
        if (auto g = v.Optional("gloss")) p.box.gloss = ColorOf(*g);
        if (auto pad = v.Optional("padding")) p.padding = SizeOf(*pad, _t._spacing, "spacing");
        return p;
    }

    ThemeTextStyle TextStyle(const JsonView& v) const {
        v.RejectUnknownKeys(
            {"size", "color", "bold", "italic", "outline", "shadow", "align", "minSize", "lineSpacing"});
        ThemeTextStyle t;
        t.size = SizeOf(v["size"], _t._fontSizes, "fontSizes");
        // Checked after the lookup, so a named size of 0 is refused as well. The failure is raised
        // on the member, not on the whole style.
        if (t.size <= 0) v["size"].Fail("must be above 0");
        t.color = ColorOf(v["color"]);
        t.bold = v.Bool("bold", false);
        t.italic = v.Bool("italic", false);
        if (auto o = v.Optional("outline")) {
            o->RejectUnknownKeys({"width", "color"});
            t.outlineWidth = (*o)["width"].Float();
            t.outline = ColorOf((*o)["color"]);
        }
        if (auto s = v.Optional("shadow")) t.shadow = Shadow(*s);
        if (auto a = v.Optional("align")) {
            auto anchor = ByName(a->String(), kAnchors);
            if (!anchor) a->Fail(Quote(*a) + " is not an alignment (upperLeft ... lowerRight)");
            t.alignment = *anchor;
        }
        // Left out, it keeps its default; a value above 0 is what makes ApplyTo switch on best
        // fit.
        if (auto m = v.Optional("minSize")) t.minSize = SizeOf(*m, _t._fontSizes, "fontSizes");
        t.lineSpacing = v.Float("lineSpacing", 1.0f);
        return t;
    }

    // Starts from a copy of the base and replaces only the members given: a disabled state with
    // just a "face" keeps the edge, gloss, text and icon colours of the normal one.
    ThemeButtonState State(const JsonView& v, const ThemeButtonState& base) const {
        v.RejectUnknownKeys({"face", "edge", "gloss", "text", "icon", "iconSaturation"});
        ThemeButtonState s = base;
        if (auto c = v.Optional("face")) s.face = ColorOf(*c);
        if (auto c = v.Optional("edge")) s.edge = ColorOf(*c);
        if (auto c = v.Optional("gloss")) s.gloss = ColorOf(*c);
        if (auto c = v.Optional("text")) s.text = ColorOf(*c);
        if (auto c = v.Optional("icon")) s.icon = ColorOf(*c);
        s.iconSaturation = v.Float("iconSaturation", s.iconSaturation);
        return s;
    }

    ThemeButtonStyle Button(const JsonView& v) const {
        v.RejectUnknownKeys({"shape", "radius", "border", "shadow", "edgeDepth", "text", "iconSize", "padding",
                             "pressedScale", "normal", "highlighted", "pressed", "disabled"});
        ThemeButtonStyle b;
        Box(v, b.box);
        JsonView text = v["text"];
        // The name is kept, not the style, so it is checked here to exist; the caption's look is
        // found through it later.
        b.textStyle = text.String();
        if (!_t._texts.contains(b.textStyle))
            text.Fail(Quote(text) + " is not a text style of \"texts\" (" + NameList(_t._texts) + ")");
        b.iconSize = v.Float("iconSize", b.iconSize);
        if (auto p = v.Optional("padding")) b.padding = SizeOf(*p, _t._spacing, "spacing");
        b.pressedScale = v.Float("pressedScale", b.pressedScale);
        // The normal state starts from the caption's own colour.
        ThemeButtonState base;
        // Relies on the check above having stopped an unknown name, since the result of find is
        // used without a test.
        base.text = _t._texts.find(b.textStyle)->second.color;
        b.normal = State(v["normal"], base);
        // May be left out and then equals the normal state. Pressed and disabled also start from
        // normal, not from highlighted, so a change made only for highlighting does not carry over
        // to them.
        b.highlighted = v.Has("highlighted") ? State(v["highlighted"], b.normal) : b.normal;
        b.pressed = State(v["pressed"], b.normal);
        b.disabled = State(v["disabled"], b.normal);
        return b;
    }

    // Writes straight into the theme's animation and passes its current values as defaults, so a
    // theme may set only the members it wants to change.
    void View(const JsonView& v) {
        v.RejectUnknownKeys({"show", "hide", "hiddenScale", "showEase", "hideEase"});
        ThemeViewAnimation& a = _t._view;
        a.show = v.Float("show", a.show);
        a.hide = v.Float("hide", a.hide);
        a.hiddenScale = v.Float("hiddenScale", a.hiddenScale);
        // A missing key leaves the ease as it was, but a name that is not in kEases is an error.
        auto ease = [&](std::string_view key, Ease& out) {
            if (auto e = v.Optional(key)) {
                auto found = ByName(e->String(), kEases);
                if (!found) e->Fail(Quote(*e) + " is not an ease (Linear, OutQuad, OutBack, ...)");
                out = *found;
            }
        };
        ease("showEase", a.showEase);
        ease("hideEase", a.hideEase);
    }

    Theme& _t;
};

Theme Theme::FromJson(const JsonView& json) {
    Theme t;
    // Kept for Require, which names the file in its message long after reading is over.
    t._file = json.file();
    // The theme is a local, so a read that fails part way hands nothing half filled to the caller.
    ThemeReader(t).Read(json);
    return t;
}

Theme Theme::LoadFile(const std::string& file) { return LoadDataFile<Theme>(file); }

std::optional<Color> Theme::FindColor(std::string_view name) const {
    auto it = _colors.find(name);
    if (it == _colors.end()) return std::nullopt;
    return it->second;
}

namespace {
// The pointer leads into the theme's own map and must not outlive it. The std::less<> comparator
// lets a string_view be looked up without building a string.
template <class T>
const T* Find(const std::map<std::string, T, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}
// The fallback is for missing names only: an entry set to 0 returns 0.
float SizeOr(const std::map<std::string, float, std::less<>>& m, std::string_view name, float fallback) {
    auto it = m.find(name);
    return it == m.end() ? fallback : it->second;
}
}  // namespace

const ThemePanelStyle* Theme::FindPanel(std::string_view name) const { return Find(_panels, name); }
const ThemeTextStyle* Theme::FindText(std::string_view name) const { return Find(_texts, name); }
const ThemeButtonStyle* Theme::FindButton(std::string_view name) const { return Find(_buttons, name); }
float Theme::Radius(std::string_view name, float fallback) const { return SizeOr(_radii, name, fallback); }
float Theme::Spacing(std::string_view name, float fallback) const { return SizeOr(_spacing, name, fallback); }
float Theme::FontSize(std::string_view name, float fallback) const { return SizeOr(_fontSizes, name, fallback); }

// Knows just these three groups; any other one gives an empty list. The names come out sorted, as
// the maps hold them.
std::vector<std::string> Theme::Names(std::string_view group) const {
    std::vector<std::string> out;
    auto add = [&](const auto& m) {
        for (const auto& [name, v] : m) out.push_back(name);
    };
    if (group == "panels") add(_panels);
    else if (group == "texts") add(_texts);
    else if (group == "buttons") add(_buttons);
    return out;
}

// Lets code check up front that the styles it depends on exist. All missing names are gathered
// before throwing, so one run reports the whole list.
void Theme::Require(std::string_view group, const std::vector<std::string_view>& names) const {
    std::vector<std::string> have = Names(group);
    std::string missing;
    for (std::string_view n : names)
        if (std::find(have.begin(), have.end(), n) == have.end())
            missing += (missing.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    // A comma means more than one name: "ok" alone reads as missing the style "ok", and two names
    // as missing the styles "ok", "cancel".
    if (!missing.empty())
        throw DataError(_file + ": " + std::string(group) + ": missing the style" +
                        (missing.find(',') == std::string::npos ? " " : "s ") + missing);
}

// The reference points into this style. Normal, and a value outside the enum, end up at the return
// below the switch.
const ThemeButtonState& ThemeButtonStyle::For(Selectable::State state) const {
    switch (state) {
        case Selectable::State::Highlighted: return highlighted;
        case Selectable::State::Pressed: return pressed;
        case Selectable::State::Disabled: return disabled;
        case Selectable::State::Normal: break;
    }
    return normal;
}

// Writes its fields even when they hold defaults, so a border or shadow from an earlier style does
// not stay on the image.
void ThemeBox::ApplyTo(UiImage& image) const {
    image.SetSprite({});
    image.Shape = shape;
    // For a button's box, fill, edge and gloss are only ThemeBox's defaults; the real colours are
    // in the state that For() returns.
    image.SetColor(fill);
    image.CornerRadius = radius;
    image.BorderWidth = borderWidth;
    image.BorderColor = border;
    image.ShadowColor = shadow.color;
    image.ShadowOffset = shadow.offset;
    image.ShadowSoftness = shadow.softness;
    image.EdgeDepth = edgeDepth;
    image.EdgeColor = edge;
    image.GlossColor = gloss;
}

// Sets the look only: word wrap, rich-text parsing and sprite tinting stay as the text has them.
void ThemeTextStyle::ApplyTo(Text& text) const {
    text.FontSize = size;
    text.SetColor(color);
    text.Bold = bold;
    text.Italic = italic;
    text.OutlineWidth = outlineWidth;
    text.OutlineColor = outline;
    text.ShadowColor = shadow.color;
    text.ShadowOffset = shadow.offset;
    text.Alignment = alignment;
    // A style with size 40 and minSize 20 lets the text shrink from 40 down to 20 to fit its rect.
    // Without a minSize best fit is turned off, also on a text that had it before, and the text is
    // drawn at FontSize.
    text.AutoSize = minSize > 0;
    text.MinSize = minSize > 0 ? minSize : text.MinSize;
    text.MaxSize = size;
    text.LineSpacing = lineSpacing;
}

// Copies the values once, so a view has to be given the animation again after the theme changes.
void ThemeViewAnimation::ApplyTo(UiView& view) const {
    view.ShowDuration = show;
    view.HideDuration = hide;
    view.HiddenScale = hiddenScale;
    view.ShowEase = showEase;
    view.HideEase = hideEase;
}

}  // namespace engine
