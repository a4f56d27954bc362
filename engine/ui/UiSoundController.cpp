/*
 * Plays interface sounds on the audio manager unless the name is empty, the process-wide muted
 * flag is set or the bus is muted; true means the sound was handed over.
 */
#include "engine/ui/UiSoundController.h"

#include "engine/services/Services.h"

namespace engine {
namespace {
bool& MutedFlag() {
    static bool muted = false;
    return muted;
}
}  // namespace

void UiSoundController::SetAllMuted(bool muted) { MutedFlag() = muted; }
bool UiSoundController::AllMuted() { return MutedFlag(); }

bool UiSoundController::Play(std::string_view sound, float volume) {
    if (sound.empty() || MutedFlag()) return false;
    AudioManager& audio = Services::Audio();
    if (audio.IsBusMuted(kBus)) return false;
    audio.Play(sound, volume);
    return true;
}

}  // namespace engine
