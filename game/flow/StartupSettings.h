#pragma once
// Settings of the start-up: the privacy-policy page the consent dialog links to, and how
// long the start waits for the advertising layer before it goes on without ads.
#include <string>

namespace engine { class JsonView; }

namespace Korvane::Data {

struct StartupSettings {
    std::string PrivacyPolicyUrl;
    float AdsAnswerTimeoutSeconds = 5.0f;

    static StartupSettings FromJson(const engine::JsonView& view);
    // Throws engine::DataError with one message (file, place, problem).
    static StartupSettings LoadFile(const std::string& file);
};

}  // namespace Korvane::Data
