#pragma once
// The on/off switches the settings and pause panels share: sound, music and vibration,
// each a button whose caption says its state ("Sound: On"), applied to the audio buses,
// the interface sounds and the vibrator, and saved in the profile when toggled; and, in the
// settings only, the analytics switch and the colour-blind-safe owner colours, kept beside
// the profile in the preferences file.
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame::UI {

class SettingsToggles {
public:
    // The switch buttons under `parent`, in a column from `top` (reference units below the
    // parent's top edge); music, analytics and the palette only where `settings`.
    void Build(engine::RectTransform* parent, float top, bool settings);

    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void ToggleAnalytics();
    // The owners' colours for colour-blind eyes, from the next building or soldier made on.
    void TogglePalette();
    void SetSound(bool on);
    void SetMusic(bool on);
    void SetVibration(bool on, bool play);
    // Captions again in the current language, and the profile's values applied.
    void Localize();

private:
    std::string Caption(const char* key, bool on) const;

    engine::Ref<engine::Text> _soundText, _musicText, _vibrationText, _analyticsText, _paletteText;
};

}  // namespace Korvane::InGame::UI
