#pragma once
// The one place the engine's device services are reached through. Each service has a
// settable implementation; until one is installed the headless default serves (no sound,
// no vibration, a desktop, empty localization tables, no ads, no analytics). The window front end installs the
// SDL ones at start-up; tests install recording doubles and call ResetAll() afterwards.
//
//   auto audio = std::make_unique<engine::RecordingAudioManager>();
//   auto* played = audio.get();
//   engine::Services::SetAudio(std::move(audio));
//
// Install services before the scene starts: code may hold on to what it was handed
// (a language-changed subscription, for instance) and replacing the service drops that.
#include <memory>

#include "engine/services/Advertising.h"
#include "engine/services/Analytics.h"
#include "engine/services/AudioManager.h"
#include "engine/services/Haptics.h"
#include "engine/services/Localization.h"
#include "engine/services/Platform.h"
#include "engine/services/Social.h"

namespace engine {

class Services {
public:
    static engine::AudioManager& Audio();
    static engine::Haptics& Haptics();
    static engine::Platform& Platform();
    static engine::Localization& Localization();
    static engine::Social& Social();
    static engine::Advertising& Advertising();
    static engine::Analytics& Analytics();

    // A null pointer puts the default back.
    static void SetAudio(std::unique_ptr<engine::AudioManager> audio);
    static void SetHaptics(std::unique_ptr<engine::Haptics> haptics);
    static void SetPlatform(std::unique_ptr<engine::Platform> platform);
    static void SetLocalization(std::unique_ptr<engine::Localization> localization);
    static void SetSocial(std::unique_ptr<engine::Social> social);
    static void SetAdvertising(std::unique_ptr<engine::Advertising> advertising);
    static void SetAnalytics(std::unique_ptr<engine::Analytics> analytics);

    // Every service back to its default.
    static void ResetAll();
};

}  // namespace engine
