#pragma once
// Makes the pieces every panel of the game is built from — canvases, panels, buttons,
// labels, icons — in the one look of the game (the theme in data/ui/theme.json). Panels
// never pick colours or sizes themselves: they name a style of the theme.
//
//   auto* panel = UiKit::Panel(root, "ConsentPanel", "dialog");
//   panel->Place({0.5f, 0.5f}, {0, 0}, {900, 1100});
//   auto* accept = UiKit::Button(panel, "AcceptButton", "primary", "UI.Consent.Accept", "Play");
//   accept->OnClick.AddListener([this] { PrivacyAndTermsAccepted(true); });
//
// Element names are what the script driver taps (`tap AcceptButton`), so every button gets
// a name that says what it does. Sizes are reference units of the 1080 x 2340 canvas.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
class Scene;
class Text;
class Theme;
class UiImage;
class UiView;
}  // namespace engine

namespace Korvane::InGame::UI {

class UiKit {
public:
    // Loads the theme file (data/ui/theme.json, or a folder holding theme.json); call both
    // at start-up once the data folder is known. Throws engine::DataError on a bad theme
    // file (one line naming the file, the JSON path and the problem; the theme in force
    // stays). Until it is called the data folder the game was built with serves, read on
    // first use, and the icons are registered on first use as well.
    static void LoadTheme(const std::string& file);
    // Puts the game's drawn icons into engine::SpriteTable (names in GameIcons.h).
    static void RegisterIcons();

    // A root canvas over the whole screen.
    static engine::Canvas* CreateCanvas(engine::Scene& scene, std::string name, int sortingOrder);
    // A child element with no picture (a group to place other elements in).
    static engine::RectTransform* Group(engine::RectTransform* parent, std::string name);
    // A panel background of a theme style ("dialog", "card", "strip", "cover", ...).
    static engine::RectTransform* Panel(engine::RectTransform* parent, std::string name, std::string_view style);
    // A button of a theme style ("primary", "secondary", "round", "danger", ...) with a
    // localized caption (`labelKey`, may be empty) and an optional icon (a sprite name).
    static engine::Button* Button(engine::RectTransform* parent, std::string name, std::string_view style,
                                  std::string_view labelKey, std::string_view icon = {});
    // The same button with a caption set by code (prices, counts: "100 <sprite name=Coin>").
    static engine::Button* TextButton(engine::RectTransform* parent, std::string name, std::string_view style,
                                      std::string caption, std::string_view icon = {});
    // A text of a theme text style ("title", "body", "caption", "counter", ...) showing the
    // localized text of `key` and following language changes.
    static engine::Text* Label(engine::RectTransform* parent, std::string name, std::string_view textStyle,
                               std::string_view key);
    // The same style with a text set by code (numbers, composed captions).
    static engine::Text* Text(engine::RectTransform* parent, std::string name, std::string_view textStyle,
                              std::string text = {});
    // A sprite of the sprite table.
    static engine::UiImage* Icon(engine::RectTransform* parent, std::string name, std::string_view sprite);
    // The "Loading" arc, turning while it is shown.
    static engine::UiImage* Spinner(engine::RectTransform* parent, std::string name);
    // A view on the element (show and hide with the theme's animation).
    static engine::UiView* View(engine::RectTransform* rect);

    // A theme colour by name ("text", "accent", "coin", ...); magenta for an unknown name.
    static engine::Color Colour(std::string_view name);

    // The theme in force (the data folder's until LoadTheme picks another file).
    static const engine::Theme& CurrentTheme();
    // A spacing of the theme ("xs", "s", "m", "l", "xl") in reference units.
    static float Spacing(std::string_view name);
    // The room a panel style leaves inside its edge for what is put on it.
    static float Padding(std::string_view panelStyle);
    // Gives a button made here another style (a choice that turns from "secondary" to "primary").
    static void SetButtonStyle(engine::Button* button, std::string_view style);
};

}  // namespace Korvane::InGame::UI
