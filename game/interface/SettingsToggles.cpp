/*
 * Builds the switch rows shared by the settings and pause panels and applies their values to the
 * device. A press flips the stored value, saves it and then applies it, while Localize reads the
 * stored values back and applies them again with fresh captions. Sound, music and vibration are
 * stored in PlayerData; analytics and the palette have their own preference classes. A row that
 * was not built leaves its text reference empty, which later calls check for.
 */
#include "game/interface/SettingsToggles.h"

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSoundController.h"
#include "game/battle/PlayersManager.h"
#include "game/device/DevicePreferences.h"
#include "game/device/SoundNames.h"
#include "game/device/Vibration.h"
#include "game/ads_analytics/AnalyticsPreference.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

using Data::PlayerData;
using Scripts::Sounds::SoundNames;

// The click listeners capture this, so the object must stay at the same address as long as the
// buttons exist; the panels ensure that by holding it as a member.
void SettingsToggles::Build(engine::RectTransform* parent, float top, bool settings) {
    struct Row {
        const char* name;
        const char* icon;
        engine::Ref<engine::Text>* text;
        void (SettingsToggles::*toggle)();
    };
    const Row rows[] = {
        {"SoundToggle", "Sound", &_soundText, &SettingsToggles::ToggleSound},
        {"MusicToggle", "Music", &_musicText, &SettingsToggles::ToggleMusic},
        {"VibrationToggle", "Vibration", &_vibrationText, &SettingsToggles::ToggleVibration},
        {"AnalyticsToggle", "Check", &_analyticsText, &SettingsToggles::ToggleAnalytics},
        {"PaletteToggle", "OwnerMarks", &_paletteText, &SettingsToggles::TogglePalette},
    };
    float y = top;
    for (const Row& row : rows) {
        // Rows are recognised by the address of their text field, so a new row that only the
        // settings panel should have must be added to this test.
        if (!settings && (row.text == &_musicText || row.text == &_analyticsText || row.text == &_paletteText))
            continue;
        engine::Button* b = UiKit::TextButton(parent, row.name, "secondary", " ", row.icon);
        RectOf(b)->Place({0.5f, 1.0f}, {0, -y}, {700, 170});
        // The blank caption given above stays until Localize fills it in through this reference.
        if (const auto* look = b->GetComponent<ButtonLook>()) *row.text = look->Caption.get();
        auto toggle = row.toggle;
        b->OnClick.AddListener([this, toggle] { (this->*toggle)(); });
        // Advances only for rows that were built, so skipped ones leave no gap: from 290, the
        // pause panel's vibration row lands at 500, not 710.
        y += 210;
    }
}

std::string SettingsToggles::Caption(const char* key, bool on) const {
    auto& texts = engine::Services::Localization();
    return texts.GetText(key) + ": " + texts.GetText(on ? "UI.Settings.On" : "UI.Settings.Off");
}

void SettingsToggles::SetSound(bool on) {
    if (engine::Text* t = _soundText.get()) t->SetText(Caption("UI.Settings.Sound", on));
    // Buses take a muted flag, the inverse of the switch. Interface sounds are muted separately on
    // the next line, so both calls are needed to silence effects.
    engine::Services::Audio().SetBusMuted(SoundNames::Bus_Effects, !on);
    engine::UiSoundController::SetAllMuted(!on);
}

void SettingsToggles::SetMusic(bool on) {
    if (engine::Text* t = _musicText.get()) t->SetText(Caption("UI.Settings.Music", on));
    engine::Services::Audio().SetBusMuted(SoundNames::Bus_Music, !on);
}

// The play flag separates a press from a refresh: only switching on by hand gives the sample buzz,
// so opening a panel or changing the language stays still.
void SettingsToggles::SetVibration(bool on, bool play) {
    if (engine::Text* t = _vibrationText.get()) t->SetText(Caption("UI.Settings.Vibration", on));
    Utility::Vibration::Enabled = on;
    if (on && play) Utility::Vibration::Vibrate(engine::HapticType::Success);
}

void SettingsToggles::ToggleSound() {
    PlayerData& data = PlayerData::Instance();
    data.SoundOn = !data.SoundOn;
    data.Save();
    SetSound(data.SoundOn);
}

void SettingsToggles::ToggleMusic() {
    PlayerData& data = PlayerData::Instance();
    data.MusicOn = !data.MusicOn;
    data.Save();
    SetMusic(data.MusicOn);
}

void SettingsToggles::ToggleVibration() {
    PlayerData& data = PlayerData::Instance();
    data.VibrationOn = !data.VibrationOn;
    data.Save();
    SetVibration(data.VibrationOn, true);
}

void SettingsToggles::ToggleAnalytics() {
    AppMetricas::AnalyticsPreference::SetEnabled(!AppMetricas::AnalyticsPreference::Enabled());
    // Refreshes every caption, reading the analytics state back from the preference instead of
    // assuming that the change took effect.
    Localize();
}

void SettingsToggles::TogglePalette() {
    const bool on = !Utility::DevicePreferences::ColourBlindPalette();
    Utility::DevicePreferences::SetColourBlindPalette(on);
    Localize();
}

// Does more than translate: it also sets the mutes, the vibration flag and the palette again from
// the stored values, so it can be called repeatedly without changing a setting.
void SettingsToggles::Localize() {
    const PlayerData& data = PlayerData::Instance();
    SetSound(data.SoundOn);
    // Without a music row, as in the pause panel, the music bus is left as it is.
    if (_musicText) SetMusic(data.MusicOn);
    SetVibration(data.VibrationOn, false);
    if (engine::Text* t = _analyticsText.get())
        t->SetText(Caption("UI.Settings.Analytics", AppMetricas::AnalyticsPreference::Enabled()));
    if (engine::Text* t = _paletteText.get()) {
        const bool palette = Utility::DevicePreferences::ColourBlindPalette();
        t->SetText(Caption("UI.Settings.ColourBlind", palette));
        // The palette reaches the players only through a panel that has its row, and only if their
        // manager exists; Exists is asked before Instance is used.
        if (Managers::PlayersManager::Exists()) Managers::PlayersManager::Instance()->SetColourBlindPalette(palette);
    }
}

}  // namespace Korvane::InGame::UI
