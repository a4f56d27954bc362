// Interface layout: anchored rects at two screen shapes, canvas scaling, nested and scaled
// rects, row layouts, drawing order and the scroll view's clamping and inertia.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollView.h"

namespace {
using namespace engine;
using ui_test::UiScene;

// These tests build small interface trees in a fresh scene, drive them through layout, drawing or
// frames of finger input, and compare the resulting rects, draw lists and scroll offsets with
// numbers worked out by hand. The row and scroll fixtures put their trees together in member
// initialisers and finish them in SetUp, so member order matters. Expected rects are in canvas
// units with y up unless they come from ScreenRect, which is in screen pixels with y down. This
// helper compares rects field by field within a tolerance, because scaling leaves small float
// errors.
void ExpectRect(const RectF& actual, const RectF& expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

// The scale blends the width ratio and the height ratio, and the canvas size is the screen divided
// by that scale. For 720x1280 against 1080x2340 the ratios are 0.6667 and 0.5470. Match 0 takes
// the first, match 1 the second, and 0.5 takes sqrt(0.6667 * 0.5470) = 0.6039, which makes the
// canvas 720 / 0.6039 = 1192.29 wide.
TEST(UiCanvasTest, ScalesTheReferenceResolutionToTheScreenByMatchingWidthOrHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 size;
    } cases[] = {
        {{1080, 2340}, 0.0f, 1.0f, {1080, 2340}},
        {{540, 1170}, 1.0f, 0.5f, {1080, 2340}},           // same shape, half size
        {{720, 1280}, 0.0f, 720.0f / 1080, {1080, 1920}},  // width kept, shorter canvas
        {{720, 1280}, 1.0f, 1280.0f / 2340, {1316.25f, 2340}},
        {{720, 1280}, 0.5f, 0.603881f, {1192.29f, 2119.62f}},  // geometric mean of the two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        // A new scene per case keeps the match setting and screen size of one case out of the
        // next.
        UiScene s;
        s.canvas->MatchWidthOrHeight = c.match;
        s.canvas->SetScreenSize(c.screen);
        EXPECT_NEAR(s.canvas->ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(s.canvas->Size().x, c.size.x, 0.1f);
        EXPECT_NEAR(s.canvas->Size().y, c.size.y, 0.1f);
        // The canvas rect covers the screen exactly.
        ExpectRect(s.Root()->ScreenRect(), {0, 0, c.screen.x, c.screen.y}, 0.05f);
    }
}

// A rect's size is the span between its anchors plus SizeDelta, and its pivot sits at the matching
// point of that span plus AnchoredPosition. For the stretched case the width is W - 40 and the
// pivot lies at W / 2 - 10, so the left edge is W / 2 - 10 - (W - 40) / 2 = 10.
TEST(UiRectTransformTest, AnchorsAndPivotsFollowTheScreenShape) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        // A plain function pointer is enough because the lambdas capture nothing. The expectation
        // has to be a function of W and H since the canvas size differs between the two screens.
        RectF (*expected)(float W, float H);  // in canvas units, y up
    } cases[] = {
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         [](float W, float H) {
             return RectF{10, 20, W - 40, H - 60};
         }},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-50, -60},
         {200, 100},
         [](float W, float H) {
             return RectF{W - 250, H - 160, 200, 100};
         }},
        {"centre, raised",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 100},
         {300, 80},
         [](float W, float H) {
             return RectF{W / 2 - 150, H / 2 + 60, 300, 80};
         }},
        {"bottom band",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {-100, 120},
         [](float W, float) {
             return RectF{50, 30, W - 100, 120};
         }},
    };
    for (Vec2 screen : {Vec2{1080, 2340}, Vec2{720, 1280}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " on " << screen.x << "x" << screen.y);
            UiScene s;
            s.canvas->SetScreenSize(screen);
            RectTransform* r = RectTransform::Create(s.scene, c.name, s.Root());
            r->SetAnchors(c.anchorMin, c.anchorMax);
            r->Pivot = c.pivot;
            r->AnchoredPosition = c.position;
            r->SizeDelta = c.sizeDelta;
            // The canvas size is read back instead of being written out, so the expected rects
            // hold whichever way the canvas matches width and height.
            Vec2 size = s.canvas->Size();
            RectF expected = c.expected(size.x, size.y);
            ExpectRect(r->CanvasRect(), expected);
            // Checks the same rect after scaling and the y flip. The tolerance is wider because
            // errors grow with the distance from the origin.
            ExpectRect(r->ScreenRect(), s.canvas->CanvasRectToScreen(expected), 0.05f);
            EXPECT_NEAR(r->Size().x, expected.width, 0.01f);
        }
    }
}

// The canvas is 1080x2340, so the centred 400 wide panel spans 340 to 740 across and 970 to 1370
// up. The corner's top-left pivot goes to (350, 1360), and its 20 height hangs below that, giving
// y = 1340.
TEST(UiRectTransformTest, NestedRectsLayOutInsideTheirParentAndScaleAroundItsPivot) {
    UiScene s;
    RectTransform* panel = RectTransform::Create(s.scene, "Panel", s.Root());
    panel->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform* corner = RectTransform::Create(s.scene, "Corner", panel);
    corner->Place({0, 1}, {10, -10}, {50, 20}, {0, 1});  // 10 in from the panel's top-left
    ExpectRect(corner->CanvasRect(), {540 - 200 + 10, 1170 + 200 - 10 - 20, 50, 20});

    // Half scale on the panel shrinks it and its children towards the panel's centre.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel's centre (540, 1170) stays fixed, so its left edge moves from 340 to 440.
    ExpectRect(panel->CanvasRect(), {440, 1070, 200, 200});
    // The child's offset shrinks along with its size: the margin of 10 becomes 5 and the 50x20
    // rect becomes 25x10, which puts it at (445, 1255).
    ExpectRect(corner->CanvasRect(), {540 - 100 + 5, 1170 + 100 - 5 - 10, 25, 10});
    // Sizes stay in the element's own units.
    EXPECT_EQ(corner->Size(), (Vec2{50, 20}));
}

// A 1000x200 row with three cards, the middle one switched off. Members are initialised in the
// order they are declared, so the scene must come before the row and the row before its layout.
class UiRowLayoutTest : public ::testing::Test {
protected:
    UiScene s;
    RectTransform* row = s.Rect("Row", nullptr, 0, 0, 1000, 200);
    HorizontalLayout* layout = row->gameObject().AddComponent<HorizontalLayout>();
    std::vector<RectTransform*> cards;

    void SetUp() override {
        // The order is left, right, top, bottom. It shows in the expected rects: an upper-left
        // card starts at x = 20 and y = 200 - 15 - 50 = 135, and a lower-right one ends at 1000 -
        // 10 = 990 with y = 5.
        layout->Padding = {20, 10, 15, 5};
        layout->Spacing = 10;
        for (float w : {100.0f, 200.0f, 150.0f}) cards.push_back(s.Rect("Card", row, 0, 0, w, 50));
        cards[1]->gameObject().SetActive(false);  // inactive children take no room
    }
};

// The active cards take 100 + 10 + 150 = 260, or 290 with padding, which leaves 710 spare.
// Centring puts half of that, 355, before the left padding, so the first card starts at 375.
// Expanding gives each card 355 instead, so the second starts at 20 + 455 + 10 = 485. Fitting
// shrinks the row to 290, and the alignment then has no spare width to share out.
TEST_F(UiRowLayoutTest, PlacesActiveChildrenInARowByPaddingSpacingAndAlignment) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, expandWidth, fitContent;
        RectF first, last;  // canvas rects of the two active cards
        float rowWidth;
    } cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, false, false, {20, 135, 100, 50}, {130, 135, 150, 50}, 1000},
        // Row of 290 centred in 1000; centred in the 180 high inner area.
        {"middle centre", TextAnchor::MiddleCenter, false, false, false, {375, 70, 100, 50}, {485, 70, 150, 50}, 1000},
        {"lower right", TextAnchor::LowerRight, false, false, false, {730, 5, 100, 50}, {840, 5, 150, 50}, 1000},
        // The 710 left over is shared out: each card gets 355 more.
        {"expanded", TextAnchor::UpperLeft, true, true, false, {20, 135, 455, 50}, {485, 135, 505, 50}, 1000},
        {"fitted to its content",
         TextAnchor::MiddleCenter,
         false,
         false,
         true,
         {20, 70, 100, 50},
         {130, 70, 150, 50},
         290},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one row, and the layout writes sizes back into it and its cards. The
        // starting sizes are therefore restored before each case, or the widened cards would be
        // measured as the content of the fitted case.
        row->SizeDelta = {1000, 200};
        layout->ChildAlignment = c.alignment;
        layout->ControlChildWidth = c.controlWidth;
        layout->ForceExpandWidth = c.expandWidth;
        layout->FitContentWidth = c.fitContent;
        for (std::size_t i = 0; i < cards.size(); ++i)
            cards[i]->SizeDelta = {i == 0 ? 100.0f : i == 1 ? 200.0f : 150.0f, 50};
        // Runs the layout pass by itself, with no input or frame time involved.
        s.ui.Layout();
        ExpectRect(cards[0]->CanvasRect(), c.first);
        ExpectRect(cards[2]->CanvasRect(), c.last);
        EXPECT_NEAR(row->Size().x, c.rowWidth, 0.01f);
    }
}

// A LayoutElement's preferred width replaces the card's own 100, while the card without one keeps
// its 150. The row then asks for 490 of its 1000, and the rest stays empty because nothing is told
// to expand.
TEST_F(UiRowLayoutTest, PreferredWidthsAndIgnoredChildren) {
    layout->ControlChildWidth = true;
    auto* le = cards[0]->gameObject().AddComponent<LayoutElement>();
    le->PreferredWidth = 300;
    auto* floating = s.Rect("Badge", row, 900, 150, 40, 40);
    // An ignored child adds neither its width nor a gap. Counting the badge would raise the
    // preferred width by 40 + 10 = 50.
    floating->gameObject().AddComponent<LayoutElement>()->IgnoreLayout = true;
    EXPECT_FLOAT_EQ(layout->PreferredWidth(), 20 + 300 + 10 + 150 + 10);
    layout->Rebuild();
    ExpectRect(cards[0]->CanvasRect(), {20, 135, 300, 50});
    ExpectRect(cards[2]->CanvasRect(), {330, 135, 150, 50});
    ExpectRect(floating->CanvasRect(), {900, 150, 40, 40});  // left where it was
}

// Gives the elements distinct solid colours and reads the drawing order back from the vertex list.
// The order is depth first: A's child is drawn before A's sibling B, so yellow comes before blue.
TEST(UiDrawTest, DrawsParentsBeforeChildrenInSiblingOrderAndCanvasesBySortingOrder) {
    UiScene s;
    auto paint = [&](UiImage* img, Color8 c) { img->SetColor(c.ToColor()); };
    const Color8 red{255, 0, 0}, green{0, 255, 0}, yellow{255, 255, 0}, blue{0, 0, 255}, grey{128, 128, 128};
    UiImage* parent = s.Image("Parent", nullptr, 0, 0, 500, 500);
    paint(parent, red);
    UiImage* a = s.Image("A", parent->GetComponent<RectTransform>(), 10, 10, 100, 100);
    paint(a, green);
    paint(s.Image("A1", a->GetComponent<RectTransform>(), 5, 5, 20, 20), yellow);
    paint(s.Image("B", parent->GetComponent<RectTransform>(), 50, 50, 100, 100), blue);
    // A second canvas below the first one draws first.
    Canvas* under = Canvas::Create(s.scene, "Under");
    // The sorting order outranks creation order. This canvas is made last, yet grey has to come
    // out first.
    under->SortingOrder = -1;
    auto* back = RectTransform::Create(s.scene, "Back", under->rectTransform())->gameObject().AddComponent<UiImage>();
    paint(back, grey);
    // Inactive elements draw nothing.
    auto* hidden = s.Image("Hidden", nullptr, 0, 0, 10, 10);
    // A colour used nowhere else, so it would appear as an extra entry if the hidden image were
    // drawn.
    paint(hidden, Color8{1, 2, 3});
    hidden->gameObject().SetActive(false);

    DrawList list;
    s.ui.Draw(list);
    std::vector<Color8> order;
    // Folds runs of equal vertices into one entry per element. Vertices that are not fully opaque
    // are skipped, so partly transparent ones cannot add colours of their own.
    for (const DrawVertex& v : list.vertices())
        if (v.color.a == 255 && (order.empty() || !(order.back() == v.color))) order.push_back(v.color);
    EXPECT_EQ(order, (std::vector<Color8>{grey, red, green, yellow, blue}));
}

// Two groups of 0.5 give 0.25, and 0.25 * 255 = 63.75 rounds to 64. When the inner group ignores
// its parents its own 0.5 remains, which rounds to 128.
TEST(UiDrawTest, NestedCanvasGroupsMultiplyTheirAlpha) {
    UiScene s;
    RectTransform* outer = s.Rect("Outer", nullptr, 0, 0, 500, 500);
    outer->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* inner = s.Rect("Inner", outer, 0, 0, 100, 100);
    CanvasGroup* group = inner->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    inner->gameObject().AddComponent<UiImage>();
    struct Case {
        bool ignoreParents;
        std::uint8_t alpha;
        float effective;
    } cases[] = {{false, 64, 0.25f}, {true, 128, 0.5f}};
    for (const auto& c : cases) {
        // The flag changes between two draws of the same tree, so an alpha kept from the first
        // draw would fail the second case.
        group->IgnoreParentGroups = c.ignoreParents;
        DrawList list;
        s.ui.Draw(list);
        ASSERT_FALSE(list.vertices().empty());
        // The outer element has no image, so the first vertex belongs to the inner one.
        EXPECT_EQ(list.vertices().front().color.a, c.alpha);
        EXPECT_FLOAT_EQ(CanvasGroup::For(inner->gameObject()).alpha, c.effective);
    }
}

// A 400 wide viewport over 1000 wide content, so the scroll offset runs from 0 at the start to 400
// - 1000 = -600 at the end. The view, the scroll component and the content each need the members
// declared before them.
class UiScrollViewTest : public ::testing::Test {
protected:
    UiScene s;
    RectTransform* view = s.Rect("Scroll", nullptr, 0, 0, 400, 300);
    ScrollView* scroll = view->gameObject().AddComponent<ScrollView>();
    RectTransform* content = RectTransform::Create(s.scene, "Content", view);
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        scroll->Vertical = false;
        scroll->Content = content;
        // Pins the content to the viewport's left edge and stretches it to the full height. With
        // the pivot on the left, AnchoredPosition.x is the offset of the content's left edge.
        content->SetAnchors({0, 0}, {0, 1});
        content->Pivot = {0, 0.5f};
        content->SizeDelta = {1000, 0};
        // With the content at the start, the button covers x 150 to 250 and y 100 to 200, so a
        // finger at y = 150 crosses its middle.
        RectTransform* b = s.Rect("Buy", content, 150, 100, 100, 100);
        b->gameObject().AddComponent<UiImage>();
        button = b->gameObject().AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
    }
    float X() const { return content->AnchoredPosition.x; }
    // Drags from (x0, 150) to (x1, 150) over `steps` frames and lets go; returns where the
    // content was just before the finger lifted.
    float Drag(float x0, float x1, int steps) {
        s.Down(s.Screen(x0, 150));
        for (int i = 1; i <= steps; ++i)
            s.Move(s.Screen(x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(steps), 150));
        // Read before Up, because Up runs a frame in which inertia may already move the content.
        float held = X();
        s.Up(s.Screen(x1, 150));
        return held;
    }
};

// The finger goes 300, 250, 200, 150, 100. The first 50 is used up in recognising the drag and the
// other 150 moves the content.
TEST_F(UiScrollViewTest, DragsTheContentAndClampsItToTheViewport) {
    // The content follows the finger from where the drag took over (one step of 50 in).
    EXPECT_NEAR(Drag(300, 100, 4), -150, 0.01f);
    EXPECT_EQ(clicks, 0);
    s.Frame(120);  // let the inertia die out
    EXPECT_LE(X(), -150);
    EXPECT_GE(X(), -600);

    Drag(390, -2000, 3);  // far past the end
    s.Frame(120);
    EXPECT_FLOAT_EQ(X(), -600);
    Drag(10, 3000, 3);  // and far past the start
    s.Frame(120);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0, 1e-4f);
}

// The last move covers 50 units in a sixtieth of a second, so the release is fast. Ten frames
// later the content must have travelled on, and after ten seconds the velocity must be exactly
// zero, not merely small.
TEST_F(UiScrollViewTest, KeepsMovingAfterAFastReleaseAndSlowsToAStop) {
    Drag(350, 250, 2);
    float atRelease = X();
    ASSERT_LT(scroll->velocity().x, -100.0f);
    s.Frame(10);
    EXPECT_LT(X(), atRelease);
    s.Frame(600);
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    EXPECT_GE(X(), -600);
}

// The steps are 20 long: 180, 160, 140, 120. The drag takes over at 160, so the content moves by
// -40. That carries the button to 110 to 210, so the finger lifts at 120 while still over it, and
// it is the drag that keeps the click count at 1.
TEST_F(UiScrollViewTest, APressThatBecomesADragDoesNotClickAndATapDoes) {
    s.Tap(s.Screen(200, 150));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(X(), 0);
    // Starts on the button; past the threshold after the second step.
    EXPECT_NEAR(Drag(200, 120, 4), -40, 0.01f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScrollViewTest, AContentSizedByARowIsLaidOutBeforeItIsClamped) {
    // A strip of cards: the row gives the content its width; until it has, the content
    // looks empty and would be pulled back to the start.
    content->SizeDelta = {0, 0};
    auto* row = content->gameObject().AddComponent<HorizontalLayout>();
    row->FitContentWidth = true;
    row->Padding = {100, 100, 0, 0};
    for (int i = 0; i < 4; ++i) s.Rect("Card", content, 0, 0, 300, 300);
    // With the final width of 1500 the offset may go down to 400 - 1500 = -1100, so -250 is valid.
    // With a width of 0 it would be clamped to 0.
    content->AnchoredPosition = {-250, 0};
    s.Frame();
    EXPECT_FLOAT_EQ(content->Size().x, 100 + 100 + 4 * 300 + 100);  // the 100 wide button is in the row too
    EXPECT_FLOAT_EQ(X(), -250);
}

// The 250 wide content leaves nothing to scroll in a 400 wide viewport, so even a long drag ends
// at offset 0.
TEST_F(UiScrollViewTest, ContentSmallerThanTheViewportStaysPutAndIsClipped) {
    content->SizeDelta = {250, 0};
    Drag(300, 50, 3);
    s.Frame(30);
    EXPECT_FLOAT_EQ(X(), 0);

    DrawList list;
    s.ui.Draw(list);
    // Without this flag the loop would pass when the list holds no clip command.
    bool clipped = false;
    for (const DrawCommand& c : list.commands())
        if (c.kind == DrawCommand::Kind::Clip && c.clipped) {
            clipped = true;
            EXPECT_EQ(c.clip, view->ScreenRect());
        }
    EXPECT_TRUE(clipped);
    // A part of the content outside the viewport takes no touches.
    content->SizeDelta = {1000, 0};
    content->AnchoredPosition = {-300, 0};  // the button is now left of the viewport
    s.Frame();
    // The button now spans -150 to -50, so the point lies on it but outside the viewport, which
    // starts at 0.
    EXPECT_EQ(s.ui.Raycast(s.Screen(-100, 150)), nullptr);
}

}  // namespace
