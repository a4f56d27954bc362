// The interface theme record (styles read from JSON, one message per bad file) and the
// drawing pieces the themed look is made of: raised images, greyed sprites, the new sprite
// layers and their outlines, and the state event of selectables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Theme.h"

namespace {
using namespace engine;

// Covers two halves of the themed look: JSON text read into styles that refer to shared colours
// and sizes by name, and the shapes those styles rely on. Theme tests either look at the parsed
// result or compare the whole error message. Drawing tests fill a draw list and then inspect its
// vertices, or rasterise it in software and probe single pixels. The source name passed here is
// what error messages start with.
Theme Read(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text);
    return Theme::FromJson(JsonView(j, "theme.json"));
}

// Turns the reader's error into a string to compare. When nothing is thrown, the placeholder makes
// the comparison fail with a readable text. Text that is not JSON at all raises the JSON library's
// own exception, which is not caught here.
std::string ErrorOf(const std::string& text) {
    try {
        Read(text);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

// A name is looked up in the table that suits the field it stands in: "m" means 30 as a radius and
// 28 as a padding, and "button" is both a font size and a text style.
const char* kTheme = R"({
  "colors": { "green": "#40C040", "greenDark": "#208020", "text": "#FFFFFF", "grey": "#808080" },
  "radii": { "m": 30 }, "spacing": { "m": 28 }, "fontSizes": { "button": 58 },
  "shadows": { "soft": { "color": "#00000080", "offset": [0, -10], "softness": 20 } },
  "panels": { "dialog": { "color": "#202840F0", "radius": "m", "border": { "width": 6, "color": "green" },
                          "shadow": "soft", "padding": "m" } },
  "texts": { "button": { "size": "button", "color": "text", "bold": true, "outline": { "width": 4, "color": "#00000066" } } },
  "buttons": { "primary": { "radius": "m", "edgeDepth": 14, "text": "button",
                            "normal": { "face": "green", "edge": "greenDark" },
                            "pressed": { "face": "greenDark" },
                            "disabled": { "face": "grey", "text": "#DDDDDD" } } },
  "view": { "show": 0.3, "showEase": "OutCubic" }
})";

// Follows names to their values, for example the dialog's border from "green" to #40C040 and its
// shadow from "soft" to a softness of 20.
TEST(UiThemeTest, ReadsStylesWithNamedColoursAndSizes) {
    Theme t = Read(kTheme);
    const ThemePanelStyle* dialog = t.FindPanel("dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->box.radius, 30);
    EXPECT_EQ(dialog->padding, 28);
    EXPECT_EQ(dialog->box.border, (Color{0x40 / 255.0f, 0xC0 / 255.0f, 0x40 / 255.0f, 1}));
    EXPECT_EQ(dialog->box.shadow.softness, 20);
    EXPECT_EQ(t.FindText("button")->size, 58);
    EXPECT_EQ(t.view().show, 0.3f);
    EXPECT_EQ(t.view().showEase, Ease::OutCubic);

    // States copy the normal state for what they leave out; the caption starts from its style.
    const ThemeButtonStyle* b = t.FindButton("primary");
    ASSERT_NE(b, nullptr);
    // The pressed state gives just a face, so its edge comes from the normal state.
    EXPECT_EQ(b->pressed.edge, b->normal.edge);
    EXPECT_EQ(b->pressed.face, *t.FindColor("greenDark"));
    EXPECT_EQ(b->normal.text, *t.FindColor("text"));
    // The file has no highlighted state at all, and it is filled in from the normal one.
    EXPECT_EQ(b->highlighted.face, b->normal.face);
    // Compares addresses, so For has to hand out the stored style itself and not a copy.
    EXPECT_EQ(&b->For(Selectable::State::Disabled), &b->disabled);
    // Looking up an unknown style gives null and does not throw.
    EXPECT_EQ(t.FindButton("nothing"), nullptr);
}

// A message is the source name, the dotted path to the value and the problem. Entries of the
// palette must be hex, while colours elsewhere may also be palette names, so the two messages
// differ. For sizes, text styles and shadows the message lists the names that do exist, or "none".
// A button must have a pressed state, even an empty one, and unknown keys are errors, so a
// misspelt key is not passed over.
TEST(UiThemeTest, ABadFileGetsOneMessageNamingThePathAndTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"colors": {"red": "#12G"}})", "theme.json: colors.red: \"#12G\" is not a colour (#RRGGBB or #RRGGBBAA)"},
        {R"({"panels": {"card": {"color": "blush"}}})",
         "theme.json: panels.card.color: \"blush\" is not a colour (#RRGGBB, #RRGGBBAA or a name of \"colors\")"},
        {R"({"texts": {"body": {"size": 40, "color": "#FFF"}}})",
         "theme.json: texts.body.color: \"#FFF\" is not a colour (#RRGGBB, #RRGGBBAA or a name of \"colors\")"},
        {R"({"texts": {"body": {"size": "huge", "color": "#FFFFFF"}}})",
         "theme.json: texts.body.size: \"huge\" is not a number or a name of \"fontSizes\" (none)"},
        {R"({"texts": {"body": {"size": 40, "color": "#FFFFFF"}},
             "buttons": {"primary": {"text": "caption", "normal": {}, "pressed": {}, "disabled": {}}}})",
         "theme.json: buttons.primary.text: \"caption\" is not a text style of \"texts\" (body)"},
        {R"({"texts": {"body": {"size": 40, "color": "#FFFFFF"}},
             "buttons": {"primary": {"text": "body", "normal": {}, "disabled": {}}}})",
         "theme.json: buttons.primary.pressed: missing"},
        {R"({"panels": {"card": {"color": "#FFFFFF", "shadow": "deep"}}})",
         "theme.json: panels.card.shadow: \"deep\" is not a shadow of \"shadows\" (none)"},
        {R"({"panels": {"card": {"color": "#FFFFFF", "shape": "hexagon"}}})",
         "theme.json: panels.card.shape: \"hexagon\" is not a shape (rect, roundedRect, circle)"},
        {R"({"panels": {"card": {"color": "#FFFFFF", "colour": "#FFFFFF"}}})",
         "theme.json: panels.card.colour: unknown key"},
        {R"({"view": {"showEase": "Bouncy"}})",
         "theme.json: view.showEase: \"Bouncy\" is not an ease (Linear, OutQuad, OutBack, ...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The full text is compared, so a change of wording in the reader has to be repeated here.
        EXPECT_EQ(ErrorOf(c.json), c.message);
    }
}

// Lets code check up front that the styles it uses exist. The absent names are gathered into one
// message in the order asked for, and the present "dialog" is not listed.
TEST(UiThemeTest, RequireNamesTheMissingStyles) {
    Theme t = Read(kTheme);
    EXPECT_NO_THROW(t.Require("panels", {"dialog"}));
    try {
        t.Require("panels", {"dialog", "card", "badge"});
        // Reached when nothing was thrown. Without it the test would pass silently in that case.
        FAIL() << "no error";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "theme.json: panels: missing the styles \"card\", \"badge\"");
    }
}

// --- drawing -------------------------------------------------------------------------------

// Draws a sprite white on black into a 100 x 100 image and tells which pixels it covered.
class SpritePixels {
public:
    // The black background goes in first, so brightness in the finished image shows where the
    // sprite is.
    explicit SpritePixels(const Sprite& s) {
        DrawList list;
        list.AddRect({0, 0, 100, 100}, {0, 0, 0, 255});
        s.Draw(list, {0, 0, 100, 100}, {1, 1, 1, 1});
        _image.width = _image.height = 100;
        // Four bytes per pixel, so the buffer must have this size before the rasteriser writes to
        // it.
        _image.pixels.assign(100 * 100 * 4, 0);
        SoftwareRasterizer().Draw(list, _image);
    }
    // Reads the first channel, which is enough for white on black. The threshold at half
    // brightness decides pixels on softened edges. Both coordinates must be within 0 to 99, and y
    // counts downwards.
    bool Covered(int x, int y) const { return _image.pixels[static_cast<std::size_t>(y * 100 + x) * 4] > 128; }

private:
    Image _image;
};

// Wraps one layer in a sprite and paints it white whatever its own colour was, because the pixel
// probe can see nothing else. This also makes a black outline layer visible.
Sprite One(SpriteLayer layer) {
    layer.color = {1, 1, 1, 1};
    Sprite s;
    s.layers.push_back(std::move(layer));
    return s;
}

// Layer coordinates are fractions of the sprite's box with y down, so 0.1 is pixel 10 here. The
// triangle's long side is the line x + y = 100: (80, 15) lies inside it and (60, 60) outside.
TEST(UiSpriteLayerTest, PolygonsLinesArcsAndTurnedRectsCoverWhatTheySay) {
    SpriteLayer triangle{UiShape::Polygon};
    triangle.points = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}};
    // The last value is the stroke thickness, a tenth of the box. The path runs from the left to
    // the middle and then turns up.
    SpriteLayer line{UiShape::Line, {0, 0, 1, 1}, {}, 0, 0.1f};
    line.points = {{0.1f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.1f}};
    // The stroke lies inside the box, between 40 and 50 pixels from the centre. The probe (82, 82)
    // is about 45 away on the diagonal, in the middle of it.
    SpriteLayer arc{UiShape::Arc, {0, 0, 1, 1}, {}, 0, 0.1f};
    arc.start = 0;           // from the right ...
    arc.sweep = kPi * 0.5f;  // ... a quarter clockwise: down to the bottom
    SpriteLayer turned{UiShape::Rect, {0.45f, 0, 0.1f, 1}};
    turned.rotation = kPi * 0.25f;  // the upright bar turned clockwise: top-right to bottom-left

    struct Probe {
        int x, y;
        // Covered by default, so the probes that must miss the shape are the ones that say so.
        bool covered = true;
    };
    struct Case {
        const char* name;
        SpriteLayer layer;
        std::vector<Probe> probes;
    } cases[] = {
        {"triangle", triangle, {{20, 20}, {80, 15}, {15, 80}, {80, 80, false}, {60, 60, false}}},
        {"line with a turn", line, {{12, 50}, {50, 50}, {50, 12}, {80, 50, false}, {50, 80, false}, {30, 30, false}}},
        {"quarter arc", arc, {{95, 50}, {50, 95}, {82, 82}, {5, 50, false}, {50, 5, false}, {50, 50, false}}},
        {"turned bar", turned, {{50, 50}, {20, 80}, {80, 20}, {20, 20, false}, {80, 80, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpritePixels px(One(c.layer));
        for (const Probe& p : c.probes) EXPECT_EQ(px.Covered(p.x, p.y), p.covered) << p.x << "," << p.y;
    }
}

// The outline copies come first and the originals follow, so indices 0 and 1 are the grown square
// and dot, and 2 and 3 are the originals. The dot's box grows by 0.1 on each side: x goes from
// 0.45 to 0.35 and the width from 0.1 to 0.3.
TEST(UiSpriteLayerTest, AnOutlineGrowsEveryLayerUnderTheOriginals) {
    SpriteLayer square{UiShape::Polygon};
    square.points = {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.7f, 0.7f}, {0.3f, 0.7f}};
    SpriteLayer dot{UiShape::Circle, {0.45f, 0.45f, 0.1f, 0.1f}};
    Sprite s;
    s.layers = {square, dot};
    s.layers[0].color = s.layers[1].color = {1, 1, 1, 1};
    Sprite o = s.Outlined(0.1f, {0, 0, 0, 1});
    ASSERT_EQ(o.layers.size(), 4u);
    EXPECT_EQ(o.layers[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(o.layers[2].points, square.points);  // the originals on top, unchanged
    EXPECT_NEAR(o.layers[1].box.x, 0.35f, 1e-6f);
    EXPECT_NEAR(o.layers[1].box.width, 0.3f, 1e-6f);

    // The grown square reaches 0.1 further on every side and rounds its corners.
    SpritePixels outlined(One(o.layers[0]));
    // The square's left edge moves from 30 to 20, so 22 is inside and 17 outside. The corner pixel
    // (21, 21) is about 12.7 from the old corner (30, 30), beyond the reach of 10.
    EXPECT_TRUE(outlined.Covered(22, 50));
    EXPECT_TRUE(outlined.Covered(50, 77));
    EXPECT_FALSE(outlined.Covered(17, 50));
    EXPECT_FALSE(outlined.Covered(21, 21));  // the corner is round, not square
}

// A pure red sprite has to come out with equal red, green and blue. The colour belongs to the
// sprite's own layer and not to the image's tint, so the greying has to reach the layers.
TEST(UiSpriteLayerTest, SaturationGreysASpritesOwnColours) {
    SpriteTable::Instance().Register("TestRed", Sprite::Single(UiShape::Circle, {1, 0, 0, 1}));
    ui_test::UiScene s;
    UiImage* img = s.Image("Icon", nullptr, 0, 0, 100, 100);
    img->SetSprite("TestRed");
    img->Saturation = 0;
    DrawList list;
    s.ui.Draw(list);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(list.vertices().empty());
    for (const DrawVertex& v : list.vertices()) {
        EXPECT_EQ(v.color.r, v.color.g);
        EXPECT_EQ(v.color.g, v.color.b);
    }
    SpriteTable::Instance().Remove("TestRed");
}

// The face covers y 100 to 200, and the edge shows 15 units below it, down to 85. The probes at 94
// and 80 lie on either side of that limit. The probes at 120 and 180 lie on either side of the
// middle at 150, where the sheen starts. They share x = 200, the centre, to stay away from the
// rounded corners.
TEST(UiRaisedImageTest, TheEdgeLiesUnderTheFaceAndTheSheenOnItsUpperHalf) {
    ui_test::UiScene s;
    UiImage* img = s.Image("Button", nullptr, 100, 100, 200, 100);
    img->Shape = UiShape::RoundedRect;
    img->CornerRadius = 20;
    img->SetColor({0, 1, 0, 1});
    img->EdgeDepth = 15;
    img->EdgeColor = {0, 0, 1, 1};
    img->GlossColor = {1, 1, 1, 0.5f};
    DrawList list;
    // A black background over the full screen gives the probe outside the button a known colour.
    list.AddRect({0, 0, 1080, 2340}, {0, 0, 0, 255});
    s.ui.Draw(list);
    Image image;
    image.width = 1080;
    image.height = 2340;
    image.pixels.assign(static_cast<std::size_t>(1080 * 2340 * 4), 0);
    SoftwareRasterizer().Draw(list, image);
    // Takes a screen point inside the image and cuts it to a whole pixel. The stored alpha is
    // replaced by 255, so the comparisons are about colour alone.
    auto at = [&](Vec2 p) {
        const std::uint8_t* px =
            &image.pixels[(static_cast<std::size_t>(p.y) * 1080 + static_cast<std::size_t>(p.x)) * 4];
        return Color8{px[0], px[1], px[2], 255};
    };
    EXPECT_EQ(at(s.Screen(200, 94)), (Color8{0, 0, 255, 255}));       // edge, below the face
    EXPECT_EQ(at(s.Screen(200, 120)), (Color8{0, 255, 0, 255}));      // face, lower half
    // Half white over green raises red and blue from 0 to 128 and leaves green at 255.
    EXPECT_EQ(at(s.Screen(200, 180)), (Color8{128, 255, 128, 255}));  // sheen, mixed in solid
    EXPECT_EQ(at(s.Screen(200, 80)), (Color8{0, 0, 0, 255}));         // nothing further down
}

TEST(UiRaisedImageTest, APillsBorderStaysInsideItsRect) {
    // A pill's border once grew spikes at its round ends.
    DrawList list;
    // The radius of 40 passed below is half the height, so the short ends are full half circles
    // with no straight part between the corners.
    const RectF pill{100, 100, 240, 80};
    ui::StrokeRoundedRect(list, pill, 40, 5, {255, 255, 255, 255});
    ASSERT_FALSE(list.vertices().empty());
    for (const DrawVertex& v : list.vertices()) {
        // About one pixel is allowed outside the rect, which leaves room for a softened edge but
        // not for a stray corner.
        EXPECT_GE(v.position.x, pill.x - 1.01f);
        EXPECT_LE(v.position.x, pill.xMax() + 1.01f);
        EXPECT_GE(v.position.y, pill.y - 1.01f);
        EXPECT_LE(v.position.y, pill.yMax() + 1.01f);
    }
}

// A quarter turn swaps the extents: the 200x40 bar becomes 40 wide and 200 high. Its centre (200,
// 120) must stay where it was, which a turn around a corner would not achieve.
TEST(UiRaisedImageTest, ARotationTurnsTheWholePictureAroundItsCentre) {
    ui_test::UiScene s;
    UiImage* img = s.Image("Spinner", nullptr, 100, 100, 200, 40);  // a wide bar
    img->Rotation = kPi * 0.5f;
    DrawList list;
    s.ui.Draw(list);
    ASSERT_FALSE(list.vertices().empty());
    // The limits start far outside the screen on the wrong sides, so the first vertex replaces
    // them.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const DrawVertex& v : list.vertices()) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    const Vec2 c = s.Screen(200, 120);
    EXPECT_NEAR(maxX - minX, 40, 0.01f);  // standing up now
    EXPECT_NEAR(maxY - minY, 200, 0.01f);
    EXPECT_NEAR((minX + maxX) * 0.5f, c.x, 0.01f);
    EXPECT_NEAR((minY + maxY) * 0.5f, c.y, 0.01f);
}

// Drives one button through idle, press, release and disabling, with frames in between so that
// changes can be noticed. The state after the release is left open, which is why the test asks for
// at least three reports and checks the first, the last and that a press occurred.
TEST(UiSelectableTest, TellsTheStateWhenItChanges) {
    ui_test::UiScene s;
    RectTransform* r = s.Rect("Button", nullptr, 100, 100, 200, 100);
    r->gameObject().AddComponent<UiImage>();
    Button* b = r->gameObject().AddComponent<Button>();
    std::vector<Selectable::State> told;
    // Added before the first frame, so that the initial Normal is recorded too.
    b->OnStateChanged.AddListener([&](Selectable::State st) { told.push_back(st); });
    s.Frame(2);
    s.Down(s.Screen(200, 150));
    s.Frame(2);
    s.Up(s.Screen(200, 150));
    s.Frame(2);
    b->Interactable = false;
    s.Frame(2);
    // Each change once, from the first state drawn to the last.
    using S = Selectable::State;
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.front(), S::Normal);
    EXPECT_NE(std::find(told.begin(), told.end(), S::Pressed), told.end());
    EXPECT_EQ(told.back(), S::Disabled);
    // No two neighbours may be equal, which proves that the event is not repeated in frames where
    // the state stays the same.
    EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end());
}

}  // namespace
