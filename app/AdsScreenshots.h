#pragma once
// The house ads in the screenshot tour: the greyed video button with its loading mark, an
// interstitial with its countdown and then its close button, a rewarded one, the banner.
#include <cstdint>
#include <string>

namespace engine::sdl {
class App;
}

namespace app {

// Writes the ad screenshots into `dir`; false (with the message printed) on a failure.
bool WriteAdsScreenshots(engine::sdl::App& app, const std::string& dir, const std::string& dataDir, std::uint64_t seed);

}  // namespace app
