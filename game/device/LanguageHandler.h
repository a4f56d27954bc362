#pragma once
// Chooses the language of the localization tables; bound to the language control.
#include <string>

#include "engine/core/Component.h"
#include "game/device/SupportedLanguage.h"

namespace Korvane::Localization {

class LanguageHandler : public engine::Component {
public:
    // "Russian" for Russian, "English" for anything else.
    void SetLanguage(SupportedLanguage language);
    static std::string GetLanguageString(SupportedLanguage language);
};

}  // namespace Korvane::Localization
