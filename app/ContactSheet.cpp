// The contact sheet of the interface look, drawn off screen with the real fonts: what we look
// at before calling the theme or an icon done.
#include "app/ContactSheet.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/sdl/App.h"
#include "engine/services/Localization.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/GameIcons.h"
#include "game/interface/UiKit.h"
#include "game/sim/MatchSimulator.h"

namespace app {
namespace {

using engine::RectTransform;
using Korvane::InGame::UI::ButtonLook;
using Korvane::InGame::UI::GameIcons;
using Korvane::InGame::UI::UiKit;

// Lays out one tall page of icons, buttons, panels and texts and saves it as a single picture.
// Each section function takes the y at which it starts, places its pieces through Top and returns
// the y below them, and WriteContactSheet chains these so that the last y becomes the height of
// the window. That is why the scene is filled before the app is opened. The theme and the icons
// are loaded first, as the UiKit pieces are made from them.
constexpr int kWidth = 1080;
// Taken off at both sides, so a full-width card is 1080 - 2 * 40 = 1000 units wide.
constexpr float kMargin = 40;

// Pins `r` by its top-left corner at (x, y) from the top-left of its parent.
RectTransform* Top(RectTransform* r, float x, float y, float w, float h) {
    // The y axis points up, hence the minus: y = 30 puts the corner 30 units below the parent's
    // top. Pieces made inside a card therefore count from the card's corner, not from the page's.
    r->Place({0, 1}, {x, -y}, {w, h}, {0, 1});
    return r;
}

// Lets any piece that UiKit returns be handed to Top. `c` must not be null, and its object needs a
// RectTransform, as the callers use the result unchecked.
RectTransform* RectOf(engine::Component* c) { return c->GetComponent<RectTransform>(); }

// Takes 80 units of height but does not move the caller's y; the caller adds 80 or 90 itself
// before the section that follows.
engine::Text* Heading(RectTransform* root, float y, const std::string& text) {
    engine::Text* t = UiKit::Text(root, "Section", "heading", text);
    t->Alignment = engine::TextAnchor::MiddleLeft;
    Top(RectOf(t), kMargin + 8, y, 1000, 80);
    return t;
}

float IconGrid(RectTransform* root, float y) {
    const std::vector<std::string_view>& names = GameIcons::Names();
    const int columns = 6;
    // Rounds up, so a part-filled last row still gets its height: 13 names make (13 + 5) / 6 = 3
    // rows, 12 make 2.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    // The 24 is the 12 units of padding on each side of the card: (1080 - 80 - 24) / 6 gives cells
    // about 162.7 wide.
    const float cellW = (kWidth - 2 * kMargin - 24) / static_cast<float>(columns), cellH = 170;
    RectTransform* card = Top(UiKit::Panel(root, "IconCard", "card"), kMargin, y, kWidth - 2 * kMargin,
                              static_cast<float>(rows) * cellH + 40);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Cells fill row by row. Icon 7 falls in column 1 of row 1, at about x = 174.7 and y = 190
        // inside the card.
        const float cx = 12 + cellW * static_cast<float>(i % columns);
        const float cy = 20 + cellH * static_cast<float>(i / columns);
        std::string n(names[i]);
        Top(RectOf(UiKit::Icon(card, n + ".Big", n)), cx + 8, cy + 4, 100, 100);
        // The small icon stands to the right of the big one with the same bottom edge: 56 + 48 = 4
        // + 100. It ends at 158, just inside the cell.
        Top(RectOf(UiKit::Icon(card, n + ".Small", n)), cx + 110, cy + 56, 48, 48);
        engine::Text* label = UiKit::Text(card, n + ".Name", "caption", n);
        label->FontSize = 24;
        // Icon names differ a lot in length. With wrapping off, a long one shrinks from 24 towards
        // 14 to stay on its one line.
        label->AutoSize = true;
        label->MinSize = 14;
        label->MaxSize = 24;
        label->WordWrap = false;
        Top(RectOf(label), cx, cy + 112, cellW - 4, 40);
    }
    return y + static_cast<float>(rows) * cellH + 40;
}

// Shows the pressed look for good: the button stops following the finger.
void HoldPressed(engine::Button* b) {
    // The listeners go first, so that no later change of state repaints the button over the look
    // applied below. This drops every listener of the event, so it suits only a button made for
    // show.
    b->OnStateChanged.RemoveAllListeners();
    auto* look = b->GetComponent<ButtonLook>();
    look->Target = nullptr;
    look->Apply(engine::Selectable::State::Pressed);
    // The scale is set by hand from the button's own style, so each style shows the shrink it has
    // in the game.
    RectOf(b)->FeedbackScale = look->Style.pressedScale;
}

float Buttons(RectTransform* root, float y) {
    struct Row {
        const char* style;
        const char* caption;
        const char* icon;
    };
    const Row rows[] = {
        {"primary", "Play", "Play"}, {"secondary", "Shop", "Shop"}, {"danger", "Quit", "Close"},
        {"round", "", "Gear"},       {"ghost", "Back", "Back"},
    };
    const char* states[] = {"normal", "pressed", "disabled"};
    // The three columns start at 210, 500 and 790. The last button ends at 1052, inside the page,
    // with 28 units between neighbours.
    const float col0 = 210, colW = 290, w = 262, h = 112;
    for (int s = 0; s < 3; ++s) {
        engine::Text* t = UiKit::Text(root, "State", "caption", states[s]);
        Top(RectOf(t), col0 + colW * static_cast<float>(s), y, w, 40);
    }
    y += 56;
    for (const Row& row : rows) {
        engine::Text* name = UiKit::Text(root, "Style", "caption", row.style);
        name->Alignment = engine::TextAnchor::MiddleRight;
        name->WordWrap = false;
        name->FontSize = 30;
        Top(RectOf(name), 10, y, 180, h);
        for (int s = 0; s < 3; ++s) {
            engine::Button* b =
                UiKit::TextButton(root, std::string(row.style) + states[s], row.style, row.caption, row.icon);
            const bool round = std::string_view(row.style) == "round";
            const float bw = round ? 120 : w, bh = round ? 120 : h;
            // Centres the button in its cell. A round one moves 71 to the right and 4 up, so it
            // stands 4 units over the row's 112 at top and bottom, which the gap of 44 between
            // rows takes in.
            Top(RectOf(b), col0 + colW * static_cast<float>(s) + (w - bw) * 0.5f, y + (h - bh) * 0.5f, bw, bh);
            if (s == 1) HoldPressed(b);
            // Disabled is a state the button keeps by itself, so unlike the pressed one it needs
            // no holding.
            if (s == 2) b->Interactable = false;
        }
        y += h + 44;
    }
    // A price button and the other round icons, as screens use them.
    engine::Button* price = UiKit::TextButton(root, "Price", "primary", "250 <sprite name=HC_CoinIconShiny>");
    Top(RectOf(price), col0, y, w, h);
    engine::Button* wide = UiKit::TextButton(root, "Wide", "secondary", "Бесплатное усиление", "Video");
    // Spans the second and third columns with the gap between them: 262 + 290 = 552 wide, ending
    // at 1052 like the buttons above.
    Top(RectOf(wide), col0 + colW, y, w + colW, h);
    y += h + 44;
    const char* roundIcons[] = {"Pause", "Close", "Sound", "MusicOff", "Restart", "Home", "Back"};
    float x = col0;
    for (const char* icon : roundIcons) {
        Top(RectOf(UiKit::TextButton(root, std::string("Round") + icon, "round", "", icon)), x, y, 100, 100);
        // Buttons of 100 with 18 between them; the seventh starts at 918 and ends at 1018, so one
        // more would run off the page.
        x += 118;
    }
    return y + 100 + 40;
}

float Panels(RectTransform* root, float y) {
    // A patch of battlefield behind them: panels lie over the battle.
    auto ground = [&](const char* name, float gy, float h, engine::Color c) {
        auto* img = Top(root->CreateChild(name), 0, gy, kWidth, h)->gameObject().AddComponent<engine::UiImage>();
        img->SetColor(c);
    };
    // Made before the panels so that they lie on top, with the road after the ground for the same
    // reason. The patch ends 500 below the section's start, 40 past the strip, and the ribbon row
    // begins 20 below it.
    ground("Ground", y - 20, 520, {0.47f, 0.71f, 0.28f, 1});
    ground("Road", y + 150, 90, {0.85f, 0.73f, 0.48f, 1});
    RectTransform* dialog = Top(UiKit::Panel(root, "Dialog", "dialog"), kMargin, y - 10, 420, 330);
    // Three stars at x = 110, 180 and 250. The middle one sits 14 units higher and the last is the
    // empty kind, as for a two-star win.
    for (int k = 0; k < 3; ++k)
        Top(RectOf(UiKit::Icon(dialog, "Star", k < 2 ? "Star" : "StarEmpty")), 110 + 70.0f * static_cast<float>(k),
            k == 1 ? 10 : 24, 64, 64);
    engine::Text* dt = UiKit::Text(dialog, "Title", "heading", "Victory!");
    Top(RectOf(dt), 0, 86, 420, 70);
    engine::Text* db = UiKit::Text(dialog, "Body", "body", "+120 <sprite name=HC_CoinIconShiny>");
    Top(RectOf(db), 0, 150, 420, 56);
    Top(RectOf(UiKit::TextButton(dialog, "Ok", "primary", "Claim")), 100, 208, 220, 70);

    RectTransform* card = Top(UiKit::Panel(root, "Card", "card"), 500, y, 250, 300);
    Top(RectOf(UiKit::Icon(card, "Tower", "Tower.MagicTower")), 55, 30, 140, 140);
    engine::Text* ct = UiKit::Text(card, "Name", "body", "Magic Tower");
    // The name may shrink to 20 to fit the 230 units inside the card.
    ct->AutoSize = true;
    ct->MinSize = 20;
    ct->MaxSize = 40;
    Top(RectOf(ct), 10, 180, 230, 50);
    Top(RectOf(UiKit::Icon(card, "Lock", "Lock")), 95, 232, 60, 60);

    RectTransform* cover = Top(UiKit::Panel(root, "Cover", "cover"), 790, y, 250, 300);
    engine::Text* cv = UiKit::Text(cover, "Name", "caption", "cover");
    Top(RectOf(cv), 0, 20, 250, 40);
    Top(RectOf(UiKit::Spinner(cover, "Loading")), 75, 110, 100, 100);
    y += 340;

    RectTransform* strip = Top(UiKit::Panel(root, "Strip", "strip"), 0, y, kWidth, 120);
    Top(RectOf(UiKit::Icon(strip, "Coin", "Coin")), kMargin, 18, 84, 84);
    engine::Text* coins = UiKit::Text(strip, "Coins", "counter", "1 250");
    coins->Alignment = engine::TextAnchor::MiddleLeft;
    Top(RectOf(coins), kMargin + 100, 20, 300, 80);
    // The badge is a child of the page, not of the strip, so y is added here, while the strip's
    // own icons count from the strip's top.
    RectTransform* badge = Top(UiKit::Panel(root, "Badge", "badge"), 560, y + 26, 150, 68);
    engine::Text* bt = UiKit::Text(badge, "Count", "counter", "12");
    bt->FontSize = 44;
    RectOf(bt)->Stretch();
    Top(RectOf(UiKit::Icon(strip, "Lightning", "Lightning")), 760, 18, 84, 84);
    Top(RectOf(UiKit::Icon(strip, "Snowflake", "Snowflake")), 860, 18, 84, 84);
    Top(RectOf(UiKit::TextButton(strip, "Pause", "round", "", "Pause")), 960, 18, 84, 84);
    y += 180;

    // The smaller pieces: a title ribbon, a counter pill and a progress bar.
    RectTransform* ribbon = Top(UiKit::Panel(root, "Ribbon", "ribbon"), kMargin, y, 360, 96);
    RectOf(UiKit::Text(ribbon, "Title", "heading", "Level 12"))->Stretch(10, 6, 10, 6);
    RectTransform* pill = Top(UiKit::Panel(root, "Pill", "pill"), 440, y + 8, 240, 80);
    Top(RectOf(UiKit::Icon(pill, "Coin", "Coin")), 8, 6, 68, 68);
    engine::Text* pc = UiKit::Text(pill, "Coins", "counter", "980");
    pc->FontSize = 46;
    Top(RectOf(pc), 80, 0, 150, 80);
    RectTransform* bar = Top(UiKit::Panel(root, "Bar", "bar"), 720, y + 26, 320, 44);
    RectTransform* fill = UiKit::Panel(bar, "Fill", "barFill");
    // An inset of 6 leaves 308 of the bar's 320 units for the fill; at 0.62 about 191 of them are
    // painted.
    fill->Stretch(6, 6, 6, 6);
    auto* fillImage = fill->GetComponent<engine::UiImage>();
    fillImage->Fill = engine::UiImage::FillMethod::Horizontal;
    fillImage->FillAmount = 0.62f;
    return y + 150;
}

float Texts(RectTransform* root, float y) {
    struct Line {
        const char* style;
        const char* text;
    };
    const Line lines[] = {
        {"title", "Victory!"},
        {"heading", "Level 12"},
        {"body", "Capture every building to win the map."},
        {"caption", "Drag from your towers to send soldiers"},
        {"button", "Play"},
        {"counter", "1 250"},
        {"link", "Privacy policy"},
        {"body", "Уровень 5: Башня магов, скорость врагов ×0.7"},
        {"body", "+50 <sprite name=HC_CoinIconShiny> <i>for watching</i> <b><i>×2</i></b> <sprite name=Star>"},
    };
    const float lineH = 96;
    // The height follows the table, so a new line needs no other change: nine lines give 9 * 96 +
    // 50 = 914, with 25 units spare above and below.
    RectTransform* panel = Top(UiKit::Panel(root, "TextPanel", "dialog"), kMargin, y, kWidth - 2 * kMargin,
                               lineH * static_cast<float>(std::size(lines)) + 50);
    float ly = 25;
    for (const Line& l : lines) {
        engine::Text* name = UiKit::Text(panel, "Style", "caption", l.style);
        name->Alignment = engine::TextAnchor::MiddleLeft;
        Top(RectOf(name), 40, ly, 150, lineH);
        engine::Text* sample = UiKit::Text(panel, "Sample", l.style, l.text);
        sample->Alignment = engine::TextAnchor::MiddleLeft;
        // Automatic sizing is off so that every sample shows the true size of its style. The box
        // runs from 190 to 960 in a panel of 1000, leaving 40 at the right as at the left.
        sample->AutoSize = false;
        Top(RectOf(sample), 190, ly, kWidth - 2 * kMargin - 230, lineH);
        ly += lineH;
    }
    // `ly` has moved past the last line by now, so this is the panel's bottom edge: 25 + 864 + 25
    // = 914 below y.
    return y + ly + 25;
}

}  // namespace

bool WriteContactSheet(const std::string& dir, const std::string& dataDir) {
    const std::string data = dataDir.empty() ? Korvane::Sim::MatchSimulator::DefaultDataDir() : dataDir;
    try {
        UiKit::LoadTheme(data + "/ui/theme.json");
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads demo: %s\n", e.what());
        return false;
    }
    UiKit::RegisterIcons();

    engine::Scene scene(1);
    auto& ui = scene.System<engine::UiSystem>();
    engine::Canvas* canvas = UiKit::CreateCanvas(scene, "ContactSheet", 0);
    RectTransform* root = canvas->rectTransform();
    UiKit::Panel(root, "Background", "cover")->Stretch();

    engine::Text* title = UiKit::Text(root, "Title", "title", "Siege Roads");
    Top(RectOf(title), 0, 30, kWidth, 120);
    engine::Text* sub = UiKit::Text(root, "Subtitle", "caption", "icons, buttons, panels and texts of the one theme");
    Top(RectOf(sub), 0, 150, kWidth, 50);

    // Clears the subtitle, which ends at 200. From here on y only grows, each section starting
    // from what the one before returned.
    float y = 220;
    y = IconGrid(root, y) + 30;
    Heading(root, y, "Buttons");
    y = Buttons(root, y + 80) + 10;
    Heading(root, y, "Panels");
    y = Panels(root, y + 90);
    Heading(root, y, "Texts");
    y = Texts(root, y + 90) + 40;

    // The sheet is as tall as what is on it.
    engine::sdl::AppOptions ao;
    ao.window.offscreen = true;
    ao.window.width = kWidth;
    ao.window.height = static_cast<int>(y);
    // Declared after the scene, so it is destroyed first and its overlay never outlasts the
    // UiSystem it refers to.
    engine::sdl::App app(ao);
    if (!app.Open()) {
        std::fprintf(stderr, "siegeroads demo: %s\n", app.error().c_str());
        return false;
    }

    app.SetScene(&scene);
    app.onOverlay = [&](engine::DrawList& list, engine::Vec2 size) { ui.Draw(list, size); };
    // Gives the pieces a few updates before the picture. The step is fixed, so the spinner is
    // caught after the same 0.1 s on each run.
    for (int i = 0; i < 3; ++i) app.Advance(1.0f / 30.0f);
    engine::Image shot;
    app.Render(&shot);
    app.SetScene(nullptr);
    std::string why;
    const std::string path = (std::filesystem::path(dir) / "icons.png").string();
    if (!shot.WritePng(path, &why)) {
        std::fprintf(stderr, "siegeroads demo: %s\n", why.c_str());
        return false;
    }
    std::printf("siegeroads demo: %s\n", path.c_str());
    return true;
}

}  // namespace app
