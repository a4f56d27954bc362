#include "game/device/LocalizedTextLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"

namespace Korvane::Localization {

void LocalizedTextLabel::OnEnable() {
    Localize();
    _subscription = engine::Services::Localization().SubscribeLanguageChanged([this] { Localize(); });
}

void LocalizedTextLabel::OnDisable() {
    if (_subscription != 0) engine::Services::Localization().UnsubscribeLanguageChanged(_subscription);
    _subscription = 0;
}

void LocalizedTextLabel::Localize() {
    // Not keyed yet (the label is being set up).
    if (LocalizationKey.empty()) return;
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) {
        // A scene wiring fault: say so once instead of on every language change.
        if (!_warnedNoText)
            engine::Log::Warning("LocalizedTextLabel on \"" + gameObject().name() + "\" has no Text to show \"" +
                                 LocalizationKey + "\"");
        _warnedNoText = true;
        return;
    }
    text->SetText(engine::Services::Localization().GetText(LocalizationKey));
}

}  // namespace Korvane::Localization
