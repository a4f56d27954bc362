// The game's look through UiKit: the theme file in data/ and its refusal of bad files, the
// icons the screens name, buttons taking the theme's look for each state, and the coin
// inline in a rich-text line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../engine/UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiView.h"
#include "game/interface/UiKit.h"

namespace {
using namespace engine;
using Korvane::InGame::UI::UiKit;
namespace fs = std::filesystem;

const std::string kThemeFile = std::string(SIEGE_DATA_DIR) + "/ui/theme.json";

// The spread between the strongest and weakest channel, so a low value means grey: (0.5, 0.5, 0.5)
// gives 0 and (1, 0, 1) gives 1. Alpha is ignored.
float Grey(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
// Perceived brightness from 0 to 1, as the weights add up to 1. Pure green gives 0.59 but pure
// blue 0.11, so two colours with equal channel sums can still differ.
float Light(Color c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f; }

// The theme and the icons are shared by the whole process, not held by the fixture. Each test
// therefore starts from the game's own theme and TearDown loads it again, whatever a test did in
// between.
class UiKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiKit::LoadTheme(kThemeFile);
        UiKit::RegisterIcons();
    }
    void TearDown() override {
        UiKit::LoadTheme(kThemeFile);
        // The folder exists only if ThemeWith was called, and an empty path is left alone.
        if (!dir.empty()) fs::remove_all(dir);
        // Turned on here and not at the end of the test that silences it, because a failed ASSERT
        // leaves a test early.
        Log::SetConsoleEnabled(true);
    }
    // A theme file made from the game's own with one piece of text replaced.
    std::string ThemeWith(const std::string& from, const std::string& to) {
        if (dir.empty()) {
            // The process id keeps test processes running side by side from overwriting each
            // other's file.
            dir = fs::temp_directory_path() / ("siege-theme-" + std::to_string(::getpid()));
            fs::create_directories(dir);
        }
        std::ifstream in(kThemeFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(from);
        // An ASSERT cannot be used in a function that returns a value. When the text is not found,
        // the copy is written unchanged and the test has already failed with the text it looked
        // for.
        EXPECT_NE(at, std::string::npos) << from;
        // Replaces the first match alone, so the text passed in has to be long enough to hit the
        // intended entry first.
        if (at != std::string::npos) text.replace(at, from.size(), to);
        std::string file = (dir / "theme.json").string();
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before LoadTheme reads it.
        std::ofstream(file) << text;
        return file;
    }
    std::string LoadError(const std::string& file) {
        try {
            UiKit::LoadTheme(file);
        } catch (const DataError& e) {
            // Other exception types are not caught and fail the test on their own, so a refusal
            // has to arrive as a DataError.
            return e.what();
        }
        // Matches none of the expected messages, so a bad file that was accepted shows up as
        // readable text in the failure.
        return "(no error)";
    }

    fs::path dir;
    ui_test::UiScene s;
};

TEST_F(UiKitTest, EveryIconTheScreensNameIsRegisteredAndDrawsInsideItsBox) {
    const char* names[] = {"HC_CoinIconShiny",
                           "Coin",
                           "Lock",
                           "Play",
                           "Pause",
                           "Gear",
                           "Sound",
                           "SoundOff",
                           "Music",
                           "MusicOff",
                           "Vibration",
                           "Video",
                           "Star",
                           "StarEmpty",
                           "Shop",
                           "Lightning",
                           "Snowflake",
                           "Close",
                           "Back",
                           "Check",
                           "Restart",
                           "Home",
                           "Loading",
                           "Gift",
                           "Trophy",
                           "Helmet",
                           "Tower.Barracks",
                           "Tower.Turret",
                           "Tower.MagicTower",
                           "Tower.CannonTower",
                           "Tower.ShieldTower",
                           "Tower.GoldMine"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Sprite* sprite = SpriteTable::Instance().Find(name);
        // Ends the test at the first icon that is not registered, because the pointer is used
        // right after. The trace above says which one it was.
        ASSERT_NE(sprite, nullptr);
        DrawList list;
        sprite->Draw(list, {100, 100, 120, 120}, {1, 1, 1, 1});
        // A plain rectangle takes two triangles, so an icon has to draw more than a filled box.
        ASSERT_GT(list.TriangleCount(), 2u);
        // The soft fringe may reach a pixel or two past the box, nothing more.
        for (const DrawVertex& v : list.vertices()) {
            // The box runs from 100 to 220 on both axes, so these limits leave 3 pixels on each
            // side for the fringe.
            EXPECT_GE(v.position.x, 97.0f);
            EXPECT_LE(v.position.x, 223.0f);
            EXPECT_GE(v.position.y, 97.0f);
            EXPECT_LE(v.position.y, 223.0f);
        }
    }
}

TEST_F(UiKitTest, TheGameThemeTellsItsButtonsAndStatesApart) {
    const Theme& t = UiKit::CurrentTheme();
    for (const char* style : {"primary", "secondary", "danger", "round"}) {
        SCOPED_TRACE(style);
        const ThemeButtonStyle* b = t.FindButton(style);
        ASSERT_NE(b, nullptr);
        EXPECT_LT(Light(b->pressed.face), Light(b->normal.face));  // pressed is darker
        EXPECT_LT(b->pressedScale, 1.0f);                          // ... and smaller
        // The limits 0.1 here and 0.3 below leave a gap, so a washed-out style cannot pass for
        // both disabled and normal.
        EXPECT_LT(Grey(b->disabled.face), 0.1f);                   // disabled is grey
        EXPECT_GT(Grey(b->normal.face), 0.3f);                     // the rest is colourful
        EXPECT_LT(Light(b->normal.edge), Light(b->normal.face));   // the bottom edge is darker
    }
    EXPECT_NE(t.FindButton("primary")->normal.face, t.FindButton("secondary")->normal.face);
    EXPECT_NE(t.FindButton("primary")->normal.face, t.FindButton("danger")->normal.face);
    // An unknown name gives opaque magenta instead of an error, which makes a misspelt colour easy
    // to spot on screen.
    EXPECT_EQ(UiKit::Colour("no such colour"), (Color{1, 0, 1, 1}));
}

TEST_F(UiKitTest, AButtonTakesTheThemeLookOfEachState) {
    Button* b = UiKit::TextButton(s.Root(), "AcceptButton", "primary", "Accept", "Play");
    // The button covers 100 to 500 across and 100 to 220 down, so the press at (300, 160) below
    // lands in its middle.
    b->GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {400, 120}, {0, 0});
    const ThemeButtonStyle& st = *UiKit::CurrentTheme().FindButton("primary");
    auto* face = b->GetComponent<UiImage>();
    auto* caption = b->transform().Find("Caption")->gameObject().GetComponent<Text>();
    auto* icon = b->transform().Find("Icon")->gameObject().GetComponent<UiImage>();

    // Compares every part a state may change. A button that recolours its face but forgets the
    // edge, caption or icon fails under that state's name.
    auto expectState = [&](const ThemeButtonState& want, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_EQ(face->color(), want.face);
        EXPECT_EQ(face->EdgeColor, want.edge);
        EXPECT_EQ(caption->color(), want.text);
        EXPECT_EQ(icon->color(), want.icon);
        EXPECT_EQ(icon->Saturation, want.iconSaturation);
    };
    s.Frame(2);
    expectState(st.normal, "normal");
    EXPECT_EQ(face->stateTint(), (Color{1, 1, 1, 1}));  // no tint on top of the theme's colours

    s.Down(s.Screen(300, 160));
    // Several frames, because the scale eases towards its target. That is also why it is compared
    // with a tolerance while the colours are compared exactly.
    s.Frame(10);
    expectState(st.pressed, "pressed");
    EXPECT_NEAR(b->GetComponent<RectTransform>()->FeedbackScale, st.pressedScale, 1e-3f);

    s.Up(s.Screen(1000, 2000));  // let go elsewhere: no click, back to normal
    s.Frame(30);
    expectState(st.normal, "released");
    EXPECT_NEAR(b->GetComponent<RectTransform>()->FeedbackScale, 1.0f, 1e-3f);

    b->Interactable = false;
    // The look follows Interactable when the scene runs, not at the moment the field is set, so
    // frames have to pass first.
    s.Frame(2);
    expectState(st.disabled, "disabled");
}

TEST_F(UiKitTest, AViewTakesTheThemesAnimationOnce) {
    RectTransform* panel = UiKit::Panel(s.Root(), "Panel", "dialog");
    UiView* v = UiKit::View(panel);
    const ThemeViewAnimation& a = UiKit::CurrentTheme().view();
    EXPECT_EQ(v->ShowDuration, a.show);
    EXPECT_EQ(v->HideDuration, a.hide);
    EXPECT_EQ(v->HiddenScale, a.hiddenScale);
    v->ShowDuration = 1.5f;  // a screen's own timing survives asking again
    // Asking for a view on a panel that has one returns the same component, and the theme's
    // timings are not written over it again. Otherwise the 1.5 s set above would be lost.
    EXPECT_EQ(UiKit::View(panel), v);
    EXPECT_EQ(v->ShowDuration, 1.5f);
}

TEST_F(UiKitTest, OnlyAButtonSwitchedOffItselfTurnsGrey) {
    // A panel fading out locks its group; its buttons must not flash grey meanwhile.
    RectTransform* panel = UiKit::Panel(s.Root(), "Panel", "dialog");
    panel->Stretch();
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    Button* b = UiKit::TextButton(panel, "OkButton", "secondary", "Ok");
    const ThemeButtonStyle& st = *UiKit::CurrentTheme().FindButton("secondary");
    auto* face = b->GetComponent<UiImage>();
    group->Interactable = false;
    s.Frame(2);
    // The button does count as disabled here and yet keeps its normal colours. The look depends on
    // the button's own Interactable, not on the state it inherits from its group.
    EXPECT_EQ(b->state(), Selectable::State::Disabled);
    EXPECT_EQ(face->color(), st.normal.face);
    b->Interactable = false;
    s.Frame(2);
    EXPECT_EQ(face->color(), st.disabled.face);
    // Both switches have to go back on before the normal look is checked, so neither cause of
    // being disabled remains.
    group->Interactable = true;
    b->Interactable = true;
    s.Frame(2);
    EXPECT_EQ(face->color(), st.normal.face);
}

TEST_F(UiKitTest, ABadThemeFileIsRefusedWithOneMessageAndTheOldThemeStays) {
    Log::SetConsoleEnabled(false);
    // Taken before any bad file is loaded, as the reference for the theme that has to survive.
    const Color green = UiKit::Colour("green");
    // One edit to the game's theme and the end of the message it must cause. The message starts
    // with a colon because the file's path, known only at run time, is put in front of it.
    struct Case {
        const char* from;
        const char* to;
        std::string message;
    } cases[] = {
        {"\"badge\": { \"color\": \"badge\"", "\"medal\": { \"color\": \"badge\"",
         ": panels: missing the style \"badge\""},
        {"\"green\": \"#62D03A\"", "\"green\": \"#62D03\"",
         ": colors.green: \"#62D03\" is not a colour (#RRGGBB or #RRGGBBAA)"},
        {"\"text\": \"link\", \"iconSize\"", "\"text\": \"hyperlink\", \"iconSize\"",
         ": buttons.ghost.text: \"hyperlink\" is not a text style of \"texts\" (body, button, caption, counter, heading, link, title)"},
        {"\"radius\": \"l\"", "\"radius\": \"xxl\"",
         ": panels.dialog.radius: \"xxl\" is not a number or a name of \"radii\" (l, m, pill, s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::string file = ThemeWith(c.from, c.to);
        // Comparing the whole text checks that the error names the file, the entry and the reason.
        // "#62D03", for example, has five digits, which is neither the six nor the eight a colour
        // needs.
        EXPECT_EQ(LoadError(file), file + c.message);
        // The second case edits green itself, so a loader that stored values before checking them
        // all would be caught here.
        EXPECT_EQ(UiKit::Colour("green"), green);
    }
}

TEST_F(UiKitTest, AnInlineCoinTakesItsAdvanceAndSitsOnTheLine) {
    Text* t = UiKit::Text(s.Root(), "Reward", "body", "+50 <sprite name=HC_CoinIconShiny> more");
    // Wrapping is off so the text stays on one line, and the upper left alignment puts that line
    // at the top of the rectangle, where the drawing checks below expect it.
    t->WordWrap = false;
    t->Alignment = TextAnchor::UpperLeft;
    const float size = t->FontSize;
    const TextLayout& layout = t->Layout({1000, 200});
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& pieces = layout.lines[0].pieces;
    // The text splits into "+50 ", the coin and " more", in that order.
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_EQ(pieces[1].kind, TextRun::Kind::Sprite);
    // A sprite's advance is a multiple of the font size: 1.2 at size 40 would take 48 units.
    const float advance = SpriteTable::Instance().Find("HC_CoinIconShiny")->advance * size;
    EXPECT_FLOAT_EQ(pieces[1].width, advance);
    EXPECT_FLOAT_EQ(pieces[2].x, pieces[1].x + advance);  // the text after it starts past the coin

    // Drawn: the coin's triangles stay inside its advance and within the line's height.
    t->GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, {1000, 200}, {0, 0});
    DrawList list;
    s.ui.Draw(list);
    const RectF rect = t->GetComponent<RectTransform>()->ScreenRect();
    const float left = rect.x + pieces[1].x, top = rect.y;
    ASSERT_GT(list.TriangleCount(), 0u);
    // Text goes into the list's texts and not into its triangles, so these vertices belong to the
    // coin alone.
    for (const DrawVertex& v : list.vertices()) {
        EXPECT_GE(v.position.x, left - 1.5f);
        EXPECT_LE(v.position.x, left + advance + 1.5f);
        EXPECT_GE(v.position.y, top - 1.5f);
        EXPECT_LE(v.position.y, top + layout.height + 1.5f);
    }
    // One entry for the text before the coin and one for the text after it; the sprite adds none.
    EXPECT_EQ(list.texts().size(), 2u);
}

}  // namespace
