#pragma once
// The interface's sounds (button clicks, panel sounds) and the one switch that mutes them
// all: every controller, and every button's click sound, shares the same muted flag, so
// the settings panel turns them off together with the audio manager's "Effects" bus.
// A sound also stays silent while that bus is muted.
//
// As a component it plays its own Sound on demand (PlaySound) or whenever its object is
// enabled (PlayOnEnable), e.g. a panel's whoosh.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class UiSoundController : public Component {
public:
    static constexpr const char* kBus = "Effects";

    std::string Sound;
    float Volume = 1.0f;
    bool PlayOnEnable = false;

    // The shared switch (what the settings panel flips).
    static void SetAllMuted(bool muted);
    static bool AllMuted();
    // Plays a sound through the audio manager unless the interface sounds or the "Effects"
    // bus are muted. Returns whether it played.
    static bool Play(std::string_view sound, float volume = 1.0f);

    // The same switch, from any controller.
    void Mute() { SetAllMuted(true); }
    void Unmute() { SetAllMuted(false); }
    bool IsMuted() const { return AllMuted(); }
    bool PlaySound() const { return !Sound.empty() && Play(Sound, Volume); }

protected:
    void OnEnable() override {
        if (PlayOnEnable) PlaySound();
    }
};

}  // namespace engine
