/*
 * Builds canvases, panels, buttons, texts and icons under a given element and dresses them from
 * one theme shared by the whole program. The first call that needs a style loads the data folder's
 * theme, and the first that may show an icon registers the sprites, so start-up calls need no
 * fixed order. Style lookups warn and fall back instead of failing, so callers get a usable
 * element even for an unknown name. Placement is left to the caller, and nothing here restyles
 * elements already built when another theme is loaded.
 */
#include "game/interface/UiKit.h"

#include <filesystem>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiView.h"
#include "game/device/LocalizedTextLabel.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/GameIcons.h"
#include "game/interface/IconSpin.h"

namespace Korvane::InGame::UI {

namespace {

// The styles the game's panels name; a theme without one of them is refused when loaded.
const std::vector<std::string_view> kPanelStyles = {"dialog", "card", "strip", "cover", "badge",
                                                    "ribbon", "pill", "dim",   "bar",   "barFill"};
const std::vector<std::string_view> kButtonStyles = {"primary", "secondary", "danger", "round", "ghost"};
const std::vector<std::string_view> kTextStyles = {"title", "heading", "body", "caption", "button", "counter", "link"};

// State shared by all the kit's functions. `loaded` means that a load was tried, not that it
// worked; `warned` holds the names already reported, as kind:name.
struct KitState {
    engine::Theme theme;
    bool loaded = false;
    bool iconsRegistered = false;
    std::set<std::string, std::less<>> warned;
};

KitState& State() {
    static KitState state;
    return state;
}

std::string DefaultThemeFile() {
#ifdef SIEGE_DATA_DIR
    return std::string(SIEGE_DATA_DIR) + "/ui/theme.json";
#else
    return "data/ui/theme.json";
#endif
}

// The theme in force; the data folder's until LoadTheme is called (tests, tools), and the
// built-in defaults of the theme record when even that cannot be read.
const engine::Theme& Current() {
    KitState& s = State();
    if (!s.loaded) {
        // Set before the attempt, so a missing or broken file is tried and logged once, not again
        // at every style lookup.
        s.loaded = true;
        try {
            UiKit::LoadTheme(DefaultThemeFile());
        } catch (const engine::DataError& e) {
            engine::Log::Error(e.what());
        }
    }
    return s.theme;
}

void EnsureIcons() {
    if (!State().iconsRegistered) UiKit::RegisterIcons();
}

// insert tells whether the key was new, so a panel built many times logs a missing style once. The
// kind is part of the key: a panel style and a button style of the same name are reported
// separately.
void WarnOnce(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    if (State().warned.insert(key).second)
        engine::Log::Warning("UiKit: the theme has no " + std::string(kind) + " style \"" + std::string(name) + "\"");
}

// Looks for the named style, then for "dialog", then takes a default record. As LoadTheme refuses
// a theme without "dialog", the last step serves when no theme could be loaded. The record is
// static so that a reference to it can be returned.
const engine::ThemePanelStyle& PanelStyle(std::string_view name) {
    static const engine::ThemePanelStyle fallback{};
    if (const auto* p = Current().FindPanel(name)) return *p;
    WarnOnce("panel", name);
    if (const auto* p = Current().FindPanel("dialog")) return *p;
    return fallback;
}

const engine::ThemeTextStyle& TextStyle(std::string_view name) {
    static const engine::ThemeTextStyle fallback{};
    if (const auto* t = Current().FindText(name)) return *t;
    WarnOnce("text", name);
    if (const auto* t = Current().FindText("body")) return *t;
    return fallback;
}

const engine::ThemeButtonStyle& ButtonStyle(std::string_view name) {
    static const engine::ThemeButtonStyle fallback{};
    if (const auto* b = Current().FindButton(name)) return *b;
    WarnOnce("button", name);
    if (const auto* b = Current().FindButton("primary")) return *b;
    return fallback;
}

}  // namespace

void UiKit::LoadTheme(const std::string& file) {
    std::string path = file;
    if (std::filesystem::is_directory(path)) path = (std::filesystem::path(path) / "theme.json").string();
    // Reading and checking work on a local theme. Either can throw, and the theme in force must
    // not change until both have passed.
    engine::Theme theme = engine::Theme::LoadFile(path);
    theme.Require("panels", kPanelStyles);
    theme.Require("buttons", kButtonStyles);
    theme.Require("texts", kTextStyles);
    KitState& s = State();
    s.theme = std::move(theme);
    s.loaded = true;
    // Names are reported afresh, because the new theme may lack other styles than the old one.
    s.warned.clear();
}

void UiKit::RegisterIcons() {
    GameIcons::RegisterAll(engine::SpriteTable::Instance());
    State().iconsRegistered = true;
}

const engine::Theme& UiKit::CurrentTheme() { return Current(); }

engine::Canvas* UiKit::CreateCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    EnsureIcons();
    engine::Canvas* c = engine::Canvas::Create(scene, std::move(name));
    c->SortingOrder = sortingOrder;
    return c;
}

engine::RectTransform* UiKit::Group(engine::RectTransform* parent, std::string name) {
    return parent->CreateChild(std::move(name));
}

engine::RectTransform* UiKit::Panel(engine::RectTransform* parent, std::string name, std::string_view style) {
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* img = r->gameObject().AddComponent<engine::UiImage>();
    PanelStyle(style).box.ApplyTo(*img);
    return r;
}

namespace {
// A themed button; its caption is the localized text of `key`, or `text` as it stands.
engine::Button* MakeButton(engine::RectTransform* parent, std::string name, std::string_view style,
                           std::string_view key, std::string text, std::string_view icon) {
    EnsureIcons();
    const engine::ThemeButtonStyle& st = ButtonStyle(style);
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* face = r->gameObject().AddComponent<engine::UiImage>();
    st.box.ApplyTo(*face);
    auto* b = r->gameObject().AddComponent<engine::Button>();
    b->TintTarget = false;  // the look below colours every part per state
    b->PressedScale = st.pressedScale;
    auto* look = r->gameObject().AddComponent<ButtonLook>();
    look->Style = st;
    look->Face = face;
    if (!icon.empty()) {
        look->IconShadow = UiKit::Icon(r, "IconShadow", icon);
        look->Icon = UiKit::Icon(r, "Icon", icon);
    }
    // The key wins over the text; with neither, no caption child is made and Caption stays unset.
    // The text style comes from the button style, so callers choose only one name.
    if (!key.empty()) look->Caption = UiKit::Label(r, "Caption", st.textStyle, key);
    else if (!text.empty()) look->Caption = UiKit::Text(r, "Caption", st.textStyle, std::move(text));
    // A caption stays on one line and shrinks to fit (long translations).
    if (engine::Text* caption = look->Caption.get()) caption->WordWrap = false;
    // The parts and the target are set before the first Apply, so that call already finds the
    // face, the icons and the caption.
    look->Target = b;
    look->Apply(engine::Selectable::State::Normal);
    // The listener holds a bare pointer to the look, which is a component of the same object as
    // the button.
    b->OnStateChanged.AddListener([look](engine::Selectable::State) { look->Refresh(); });
    look->Arrange();
    return b;
}
}  // namespace

engine::Button* UiKit::Button(engine::RectTransform* parent, std::string name, std::string_view style,
                              std::string_view labelKey, std::string_view icon) {
    return MakeButton(parent, std::move(name), style, labelKey, {}, icon);
}

engine::Button* UiKit::TextButton(engine::RectTransform* parent, std::string name, std::string_view style,
                                  std::string caption, std::string_view icon) {
    return MakeButton(parent, std::move(name), style, {}, std::move(caption), icon);
}

engine::Text* UiKit::Label(engine::RectTransform* parent, std::string name, std::string_view textStyle,
                           std::string_view key) {
    engine::Text* t = Text(parent, std::move(name), textStyle);
    // The label starts on its key: added to an active object it would look up an empty key first.
    engine::GameObject& go = t->gameObject();
    go.SetActive(false);
    go.AddComponent<Localization::LocalizedTextLabel>()->LocalizationKey = std::string(key);
    go.SetActive(true);
    return t;
}

engine::Text* UiKit::Text(engine::RectTransform* parent, std::string name, std::string_view textStyle,
                          std::string text) {
    EnsureIcons();  // texts may show icons inline
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* t = r->gameObject().AddComponent<engine::Text>();
    TextStyle(textStyle).ApplyTo(*t);
    t->SetText(std::move(text));
    return t;
}

engine::UiImage* UiKit::Icon(engine::RectTransform* parent, std::string name, std::string_view sprite) {
    EnsureIcons();
    engine::RectTransform* r = parent->CreateChild(std::move(name));
    auto* img = r->gameObject().AddComponent<engine::UiImage>();
    img->SetSprite(std::string(sprite));
    // An icon must not catch the pointer, or a tap on a button's icon would miss the button
    // beneath it.
    img->RaycastTarget = false;
    if (!engine::SpriteTable::Instance().Contains(sprite)) WarnOnce("icon", sprite);
    return img;
}

engine::UiImage* UiKit::Spinner(engine::RectTransform* parent, std::string name) {
    engine::UiImage* img = Icon(parent, std::move(name), "Loading");
    img->gameObject().AddComponent<IconSpin>();
    return img;
}

engine::UiView* UiKit::View(engine::RectTransform* rect) {
    // An existing view keeps its own timing (a screen may have tuned it).
    if (auto* v = rect->GetComponent<engine::UiView>()) return v;
    // Only a view created here takes the theme's timing; a second call on the same element returns
    // this view unchanged.
    auto* v = rect->gameObject().AddComponent<engine::UiView>();
    Current().view().ApplyTo(*v);
    return v;
}

engine::Color UiKit::Colour(std::string_view name) {
    if (auto c = Current().FindColor(name)) return *c;
    WarnOnce("colour", name);
    return {1, 0, 1, 1};
}

float UiKit::Spacing(std::string_view name) { return Current().Spacing(name, 24); }

// An unknown style gives the padding of "dialog", matching the box that Panel draws for the same
// name.
float UiKit::Padding(std::string_view panelStyle) { return PanelStyle(panelStyle).padding; }

// Restyles in place, keeping the button, its listeners and the words of its caption. A null
// button, or one without a ButtonLook, is left alone.
void UiKit::SetButtonStyle(engine::Button* button, std::string_view style) {
    if (!button) return;
    auto* look = button->GetComponent<ButtonLook>();
    if (!look) return;
    const engine::ThemeButtonStyle& st = ButtonStyle(style);
    look->Style = st;
    if (engine::UiImage* face = look->Face.get()) st.box.ApplyTo(*face);
    if (engine::Text* caption = look->Caption.get()) {
        // The words are copied out first and put back after the style is applied, so the caption
        // reads the same whatever the style sets.
        std::string text = caption->text();
        TextStyle(st.textStyle).ApplyTo(*caption);
        caption->SetText(std::move(text));
    }
    button->PressedScale = st.pressedScale;
    look->Apply(engine::Selectable::State::Normal);
    look->Refresh();
}

}  // namespace Korvane::InGame::UI
