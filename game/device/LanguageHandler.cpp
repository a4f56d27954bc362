#include "game/device/LanguageHandler.h"

#include "engine/services/Services.h"

namespace Korvane::Localization {

void LanguageHandler::SetLanguage(SupportedLanguage language) {
    engine::Services::Localization().SetCurrentLanguage(GetLanguageString(language));
}

std::string LanguageHandler::GetLanguageString(SupportedLanguage language) {
    // A value from a damaged scene or a newer build falls back to English.
    return language == SupportedLanguage::Russian ? "Russian" : "English";
}

}  // namespace Korvane::Localization
