#pragma once
// Settings of the start-up: the privacy-policy page the consent dialog links to, the store
// page the rating prompt opens, and how
// long the start waits for the advertising layer before it goes on without ads.
#include <string>

namespace engine {
class JsonView;
}

namespace Korvane::Data {

struct StartupSettings {
    std::string PrivacyPolicyUrl;
    std::string StoreUrl;  // the game's store page, opened by the rating prompt
    float AdsAnswerTimeoutSeconds = 5.0f;

    static StartupSettings FromJson(const engine::JsonView& view);
    // Throws engine::DataError with one message (file, place, problem).
    static StartupSettings LoadFile(const std::string& file);
};

}  // namespace Korvane::Data
