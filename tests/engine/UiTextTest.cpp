// Interface text: the rich-text markup turned into runs (and shown as text when malformed),
// line breaking with a fixed-advance measurer, alignment, best fit, outline and shadow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {
using namespace engine;
using ui_test::UiScene;
using Kind = TextRun::Kind;

// Checks text from markup to draw list: the parser turns a string into styled runs, the layout
// breaks runs into lines of positioned pieces, and the Text component places those pieces in its
// rect and emits them. The parser tests need no scene. The layout tests depend on the scene's
// measurer, where a character is half the font size wide, so widths can be worked out by counting.
// This style is the starting point for the parser cases: size 40, opaque white, neither bold nor
// italic.
const TextStyle kBase{40, {1, 1, 1, 1}, false, false};

// The defaults repeat the base style, so a case spells out just what its tags change and With(40)
// equals kBase.
TextStyle With(float size, Color color = {1, 1, 1, 1}, bool bold = false, bool italic = false) {
    return {size, color, bold, italic};
}

// Makes a failed comparison readable. Sizes are cut to whole numbers and colours are left out, so
// two runs that differ in colour alone look the same here.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        if (r.kind == Kind::LineBreak) out += "[br]";
        else if (r.kind == Kind::Sprite) out += "[sprite " + r.text + "]";
        else out += "\"" + r.text + "\"";
        out += " size " + std::to_string(static_cast<int>(r.style.size)) + (r.style.bold ? " b" : "") +
               (r.style.italic ? " i" : "") + "; ";
    }
    return out;
}

// Size tags nest: 120% of 40 is 48, the inner 50 replaces it, and each closing tag returns to the
// size before. Signed sizes add to the current one, so +10 then -20 gives 50 and then 30. A
// closing tag ends its own kind even when another was opened later, so y stays bold after </i>.
// Tags left open last to the end of the text.
TEST(UiRichTextTest, ParsesTheMarkupIntoStyledRuns) {
    // The colour of the boost caption as fractions of 255, computed the same way as a parsed hex
    // colour so that exact comparison works.
    const Color yellow{0xFC / 255.0f, 0xFF / 255.0f, 0x36 / 255.0f, 1};
    struct Case {
        const char* input;
        std::vector<TextRun> expected;
    } cases[] = {
        {"Hello", {{Kind::Text, "Hello", kBase}}},
        {"+50 <sprite name=HC_CoinIconShiny>",
         {{Kind::Text, "+50 ", kBase}, {Kind::Sprite, "HC_CoinIconShiny", kBase}}},
        {"<sprite name=\"Coin\">12", {{Kind::Sprite, "Coin", kBase}, {Kind::Text, "12", kBase}}},
        // The boost button caption.
        {"<color=white><size=40>Boost</size><br><i><color=#FCFF36><size=55>x2",
         {{Kind::Text, "Boost", With(40)},
          {Kind::LineBreak, "", kBase},
          {Kind::Text, "x2", With(55, yellow, false, true)}}},
        {"<color=#FF000080>a</color>b",
         {{Kind::Text, "a", With(40, {1, 0, 0, 128 / 255.0f})}, {Kind::Text, "b", kBase}}},
        {"<COLOR=Red>a", {{Kind::Text, "a", With(40, {1, 0, 0, 1})}}},
        {"<size=120%>a<size=50>b</size>c</size>d",
         {{Kind::Text, "a", With(48)},
          {Kind::Text, "b", With(50)},
          {Kind::Text, "c", With(48)},
          {Kind::Text, "d", kBase}}},
        {"<size=+10>a<size=-20>b", {{Kind::Text, "a", With(50)}, {Kind::Text, "b", With(30)}}},
        {"<b>x</b>\ny<br/>",
         {{Kind::Text, "x", With(40, {1, 1, 1, 1}, true)},
          {Kind::LineBreak, "", kBase},
          {Kind::Text, "y", kBase},
          {Kind::LineBreak, "", kBase}}},
        {"<i><b>x</i>y</b>",
         {{Kind::Text, "x", With(40, {1, 1, 1, 1}, true, true)}, {Kind::Text, "y", With(40, {1, 1, 1, 1}, true)}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<TextRun> runs = RichText::Parse(c.input, kBase);
        EXPECT_EQ(runs, c.expected) << Describe(runs);
    }
}

// The tag names no alpha, so the 0.5 of the base style must survive while red, green and blue are
// replaced.
TEST(UiRichTextTest, TagColoursKeepTheTextsAlphaSoFadesStillApply) {
    TextStyle faded = kBase;
    faded.color.a = 0.5f;
    std::vector<TextRun> runs = RichText::Parse("<color=#00FF00>a", faded);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.color, (Color{0, 1, 0, 0.5f}));
}

// A tag that cannot be read becomes literal text and opens nothing, which is why its later closing
// tag is a stray. Parsing resumes soon after the bad character: in "<<b>x" the first bracket is
// text and the <b> behind it still counts as a tag.
TEST(UiRichTextTest, AnythingThatIsNotAWellFormedTagIsShownAsText) {
    struct Case {
        const char* input;
        const char* shown;
    } cases[] = {
        {"a < b", "a < b"},
        {"<unknown>x", "<unknown>x"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},  // the stray closing tag is dropped
        {"<color=red", "<color=red"},
        {"<color=>x", "<color=>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"<size=0>x", "<size=0>x"},
        {"<size=-5%>x", "<size=-5%>x"},
        {"<b", "<b"},
        {"<b=1>x", "<b=1>x"},
        {"<sprite>", "<sprite>"},
        {"<sprite name=>", "<sprite name=>"},
        {"<<b>x", "<x"},
        {"</b></i></size>x", "x"},
        {"<br>>", ">"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<size=40\n>x", "<size=40>x"},                             // a tag never spans lines
        {"\xE2\x82\xAC <i>\xC3\xA9</i>", "\xE2\x82\xAC \xC3\xA9"},  // UTF-8 passes through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::string shown;
        // Line breaks add nothing to the shown string, so the newline inside the broken size tag
        // disappears from the expected text.
        for (const TextRun& r : RichText::Parse(c.input, kBase)) {
            if (r.kind == Kind::Text) shown += r.text;
            else if (r.kind == Kind::Sprite) shown += "[sprite]";
        }
        EXPECT_EQ(shown, c.shown);
    }
    // Plain texts show their markup as it is.
    std::vector<TextRun> plain = RichText::Parse("<b>x</b>", kBase, false);
    // With markup switched off the whole string must come back as a single run, tags included.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");
}

class UiTextLayoutTest : public ::testing::Test {
protected:
    UiScene s;  // installs the fixed-advance measurer: a character is half the size wide
    // The sprite table is shared by the whole process, so the name is registered before each test
    // and removed afterwards.
    void SetUp() override { SpriteTable::Instance().Register("Coin", Sprite::Coin({1, 0.8f, 0.2f}, {0.7f, 0.4f, 0})); }
    void TearDown() override { SpriteTable::Instance().Remove("Coin"); }

    // Each line as its pieces' text, sprites as "@".
    static std::vector<std::string> Lines(const TextLayout& layout) {
        std::vector<std::string> out;
        for (const auto& line : layout.lines) {
            std::string s;
            // Joins pieces without a separator, so a word split across two styles reads as one
            // word, as in "bbcc".
            for (const auto& p : line.pieces) s += p.kind == Kind::Sprite ? "@" : p.text;
            out.push_back(s);
        }
        return out;
    }
};

// A word moves down when the line with it would be too wide: "aaa bbb" is 35, and adding " ccc"
// would make 55. A word longer than a line first moves to a new one and is then cut, so the 12
// letters become 8 and 4. The space at a break is dropped. Width 0 turns wrapping off.
TEST_F(UiTextLayoutTest, WrapsBetweenWordsAndSplitsWordsLongerThanALine) {
    // Size 10: 5 pixels a character; the width 40 holds 8 characters.
    struct Case {
        const char* input;
        float width;
        std::vector<std::string> lines;
        std::vector<float> widths;
    } cases[] = {
        {"aaa bbb ccc", 40, {"aaa bbb", "ccc"}, {35, 15}},
        {"aaa bbb ccc", 0, {"aaa bbb ccc"}, {55}},
        {"abcdefghijkl", 40, {"abcdefgh", "ijkl"}, {40, 20}},
        {"ab abcdefghijkl", 40, {"ab", "abcdefgh", "ijkl"}, {10, 40, 20}},
        {"a\n\nb", 40, {"a", "", "b"}, {5, 0, 5}},
        {"aaaa<br>bb   ", 40, {"aaaa", "bb   "}, {20, 10}},             // trailing spaces do not count
        {"aa <b>bb</b>cc dd", 30, {"aa", "bbcc", "dd"}, {10, 20, 10}},  // a word across two styles
        {"+50 <sprite name=Coin>", 100, {"+50 @"}, {31}},               // the coin is 1.1 em wide
        {"aaaaaa <sprite name=Coin>", 40, {"aaaaaa", "@"}, {30, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TextStyle base{10, {1, 1, 1, 1}, false, false};
        // At scale 1 the font sizes and the wrap width are in the same pixels.
        TextLayout layout = TextLayout::Build(RichText::Parse(c.input, base), 1.0f, c.width);
        EXPECT_EQ(Lines(layout), c.lines);
        // Stops here when the line count is wrong, since the loop below indexes both lists.
        ASSERT_EQ(layout.lines.size(), c.widths.size());
        for (std::size_t i = 0; i < c.widths.size(); ++i) EXPECT_NEAR(layout.lines[i].width, c.widths[i], 0.01f) << i;
        // Holds for the empty line between two newlines and for lines with a sprite as well, so
        // neither changes the line spacing.
        for (const auto& line : layout.lines) EXPECT_NEAR(line.height, TextMetrics::LineHeight(10), 0.01f);
    }
}

// Scale 2 turns the sizes 10 and 20 into 20 and 40. The line is as high as text of size 40 needs.
TEST_F(UiTextLayoutTest, MixedSizesShareABaselineAndTheTallestSetsTheLineHeight) {
    TextLayout layout = TextLayout::Build(RichText::Parse("a<size=20>B</size>", {10, {}, false, false}), 2.0f, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& pieces = layout.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FLOAT_EQ(pieces[0].style.size, 20);  // scale 2 doubles every size
    EXPECT_FLOAT_EQ(pieces[1].style.size, 40);
    // A piece's baseline is its top plus its size times the ascent. The smaller piece therefore
    // has to start lower for the two sums to agree.
    EXPECT_NEAR(pieces[0].top + 20 * TextLayout::kAscent, pieces[1].top + 40 * TextLayout::kAscent, 1e-4f);
    EXPECT_NEAR(layout.height, TextMetrics::LineHeight(40), 1e-4f);
    EXPECT_FLOAT_EQ(pieces[1].x, 10);  // after one character of 20 px
}

// The canvas is at scale 1, so units equal pixels. The text is 3 * 10 = 30 wide in a 200 wide
// rect, which leaves 170: the right-aligned text starts there and the centred text at half of it,
// 85.
TEST_F(UiTextLayoutTest, DrawsEachPieceAlignedInsideItsRect) {
    RectTransform* r = s.Rect("Label", nullptr, 100, 1000, 200, 100);
    Text* text = r->gameObject().AddComponent<Text>();
    text->FontSize = 20;
    text->SetText("ab<color=#FF0000><i>c</i></color>");  // 30 px wide, 23.4 high
    const float lineH = TextMetrics::LineHeight(20);
    const RectF screen = r->ScreenRect();
    struct Case {
        TextAnchor anchor;
        float x, y;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::MiddleCenter, 85, (100 - lineH) / 2},
        {TextAnchor::LowerRight, 170, 100 - lineH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->Alignment = c.anchor;
        DrawList list;
        s.ui.Draw(list);
        ASSERT_EQ(list.texts().size(), 2u);
        const TextItem& ab = list.texts()[0];
        const TextItem& red = list.texts()[1];
        EXPECT_EQ(ab.text, "ab");
        // The alignment is already worked into the position, so the item itself is anchored at its
        // upper left. A renderer that applied the alignment again would shift it twice.
        EXPECT_EQ(ab.anchor, TextAnchor::UpperLeft);
        EXPECT_NEAR(ab.position.x, screen.x + c.x, 0.01f);
        EXPECT_NEAR(ab.position.y, screen.y + c.y, 0.01f);
        EXPECT_EQ(red.text, "c");
        EXPECT_EQ(red.color, (Color8{255, 0, 0, 255}));
        EXPECT_TRUE(red.italic);
        EXPECT_FALSE(ab.italic);
        // The second piece starts where the two characters of the first end, 2 * 10 pixels on.
        EXPECT_NEAR(red.position.x, ab.position.x + 20, 0.01f);
    }
}

// A line of 50 pixels holds ten characters. "aaaa bbbb" needs 45, and the third word would bring
// it to 70.
TEST_F(UiTextLayoutTest, ScalesWithTheCanvasAndWrapsToTheRect) {
    s.canvas->SetScreenSize({540, 1170});  // half size
    RectTransform* r = s.Rect("Label", nullptr, 0, 0, 100, 200);
    Text* text = r->gameObject().AddComponent<Text>();
    text->FontSize = 20;              // 10 px on screen, 5 px a character
    text->SetText("aaaa bbbb cccc");  // 100 units = 50 px: two words a line
    text->Alignment = TextAnchor::UpperLeft;
    DrawList list;
    s.ui.Draw(list);
    ASSERT_EQ(list.texts().size(), 2u);
    EXPECT_EQ(list.texts()[0].text, "aaaa bbbb");
    EXPECT_EQ(list.texts()[1].text, "cccc");
    EXPECT_FLOAT_EQ(list.texts()[0].pixelSize, 10);
    // The preferred size is in canvas units and ignores wrapping: 14 characters of 10 units give
    // 140, unaffected by the half-size screen.
    EXPECT_EQ(text->PreferredSize(), (Vec2{140, TextMetrics::LineHeight(20)}));
}

// Four characters are twice the font size wide, so a box of 100 allows 50. The box is passed in
// directly, so the label's own rect plays no part.
TEST_F(UiTextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    RectTransform* r = s.Rect("Label", nullptr, 0, 0, 100, 100);
    Text* text = r->gameObject().AddComponent<Text>();
    text->AutoSize = true;
    text->MinSize = 10;
    text->MaxSize = 80;
    text->SetText("aaaa");  // 2 em wide: fits up to size 50
    // The result may fall a little short of the exact limit but may hardly exceed it, since a
    // larger size would no longer fit on the line.
    EXPECT_NEAR(text->ResolvedFontSize({100, 100}), 50, 0.5f);
    EXPECT_LE(text->ResolvedFontSize({100, 100}), 50.01f);
    text->SetText("a");  // fits at the largest size
    EXPECT_FLOAT_EQ(text->ResolvedFontSize({100, 100}), 80);
    // At size 10 a line holds 20 characters, so 400 of them need 20 lines, far more than a box 100
    // high has room for.
    text->SetText(std::string(400, 'a'));                     // 20 lines even at the smallest size
    EXPECT_FLOAT_EQ(text->ResolvedFontSize({100, 100}), 10);  // never below the minimum
}

// The shadow has to come first in the list so that the text lies over it. The sprite is drawn as
// triangles and adds no text item, which leaves one shadow and one main item for "12 ".
TEST_F(UiTextLayoutTest, OutlineAndShadowForReadability) {
    RectTransform* r = s.Rect("Label", nullptr, 0, 0, 300, 100);
    Text* text = r->gameObject().AddComponent<Text>();
    text->SetText("12 <sprite name=Coin>");
    text->OutlineWidth = 2;
    text->ShadowColor = {0, 0, 0, 0.5f};
    text->ShadowOffset = {4, -4};
    DrawList list;
    s.ui.Draw(list);
    ASSERT_EQ(list.texts().size(), 2u);
    const TextItem& shadow = list.texts()[0];
    const TextItem& main = list.texts()[1];
    EXPECT_EQ(shadow.color, (Color8{0, 0, 0, 128}));
    EXPECT_NEAR(shadow.position.x - main.position.x, 4, 0.01f);
    // The offset's y points up and the screen's y points down, so -4 becomes +4.
    EXPECT_NEAR(shadow.position.y - main.position.y, 4, 0.01f);  // down on the screen
    // The outline belongs to the main text alone.
    EXPECT_EQ(shadow.outlineWidth, 0);
    EXPECT_EQ(main.outlineWidth, 2);
    EXPECT_GT(list.TriangleCount(), 0u);  // the coin, drawn from shapes
    // An unknown sprite keeps its room and draws nothing.
    text->SetText("<sprite name=Missing>");
    // A fresh list, because the first one still holds the coin's triangles.
    DrawList empty;
    s.ui.Draw(empty);
    EXPECT_EQ(empty.TriangleCount(), 0u);
}

}  // namespace
