/*
 * Keeps the installed device services in one process-wide object, built with working defaults on
 * first use. The accessors dereference its pointers without a check, which holds because the
 * setters swap null for a default. Each setter destroys the previous implementation, so a
 * reference obtained earlier must not be used after a replacement.
 */
#include "engine/services/Services.h"

namespace engine {
namespace {

struct Installed {
    std::unique_ptr<AudioManager> audio = std::make_unique<NullAudioManager>();
    std::unique_ptr<engine::Haptics> haptics = std::make_unique<NullHaptics>();
    std::unique_ptr<engine::Platform> platform = std::make_unique<DesktopPlatform>();
    std::unique_ptr<engine::Localization> localization = std::make_unique<engine::Localization>();
    std::unique_ptr<engine::Social> social = std::make_unique<DesktopSocial>();
    std::unique_ptr<engine::Advertising> advertising = std::make_unique<NullAdvertising>();
    std::unique_ptr<engine::Analytics> analytics = std::make_unique<NullAnalytics>();
};

// Never destroyed: components torn down by static destructors at exit may still ask.
Installed& State() {
    // Built on the first call, so even code running during static initialisation finds the
    // defaults. Since it is not deleted, services still installed at exit do not run their
    // destructors: a JsonlAnalytics writes its last lines only when asked to send or when
    // replaced.
    static Installed* installed = new Installed;
    return *installed;
}

}  // namespace

AudioManager& Services::Audio() { return *State().audio; }
engine::Haptics& Services::Haptics() { return *State().haptics; }
engine::Platform& Services::Platform() { return *State().platform; }
engine::Localization& Services::Localization() { return *State().localization; }
engine::Social& Services::Social() { return *State().social; }
engine::Advertising& Services::Advertising() { return *State().advertising; }
engine::Analytics& Services::Analytics() { return *State().analytics; }

void Services::SetAudio(std::unique_ptr<AudioManager> audio) {
    State().audio = audio ? std::move(audio) : std::make_unique<NullAudioManager>();
}

void Services::SetHaptics(std::unique_ptr<engine::Haptics> haptics) {
    State().haptics = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

void Services::SetPlatform(std::unique_ptr<engine::Platform> platform) {
    State().platform = platform ? std::move(platform) : std::make_unique<DesktopPlatform>();
}

void Services::SetLocalization(std::unique_ptr<engine::Localization> localization) {
    // The engine:: prefix is required: inside a member of Services the plain name finds the
    // accessor function, not the class. The fresh default starts in English with no tables and no
    // subscribers.
    State().localization = localization ? std::move(localization) : std::make_unique<engine::Localization>();
}

void Services::SetSocial(std::unique_ptr<engine::Social> social) {
    State().social = social ? std::move(social) : std::make_unique<DesktopSocial>();
}

void Services::SetAdvertising(std::unique_ptr<engine::Advertising> advertising) {
    State().advertising = advertising ? std::move(advertising) : std::make_unique<NullAdvertising>();
}

void Services::SetAnalytics(std::unique_ptr<engine::Analytics> analytics) {
    State().analytics = analytics ? std::move(analytics) : std::make_unique<NullAnalytics>();
}

// Services go one after another, so a destructor that asks for another service may meet a default
// or an installed one, depending on its place in this order.
void Services::ResetAll() {
    SetAudio(nullptr);
    SetHaptics(nullptr);
    SetPlatform(nullptr);
    SetLocalization(nullptr);
    SetSocial(nullptr);
    SetAdvertising(nullptr);
    SetAnalytics(nullptr);
}

}  // namespace engine
