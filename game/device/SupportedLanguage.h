#pragma once
#include <cstdint>

namespace Korvane::Localization {

// Languages the game ships tables for.
enum class SupportedLanguage : std::int32_t {
    English = 0,
    Russian = 1,
};

}  // namespace Korvane::Localization
