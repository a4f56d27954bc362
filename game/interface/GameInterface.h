#pragma once
// The game's whole interface, built once when the scene opens: the menu and match panels
// on the main canvas, the result screens and the consent dialog above them, the loading
// cover on top, each attached to its slot of the interface manager.
namespace engine {
class Canvas;
class Scene;
}  // namespace engine

namespace Korvane::InGame {

class GdprView;
namespace UI {
class CoinsParticleSystem;
class SettingsPanel;
}  // namespace UI

struct GameInterface {
    engine::Canvas* Main = nullptr;     // menus and the match's panels
    engine::Canvas* Dialogs = nullptr;  // result screens, offers, settings
    engine::Canvas* Cover = nullptr;    // the loading cover and the consent dialog
    GdprView* Consent = nullptr;
    UI::SettingsPanel* Settings = nullptr;
    UI::CoinsParticleSystem* Payout = nullptr;

    // Builds every panel and attaches it to UIManager (which must exist).
    static GameInterface Build(engine::Scene& scene);
};

}  // namespace Korvane::InGame
