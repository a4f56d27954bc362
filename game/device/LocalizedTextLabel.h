#pragma once
// Shows the localized text of one key on the text element of its object, and follows
// language changes while enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Localization.h"

namespace Korvane::Localization {

class LocalizedTextLabel : public engine::Component {
public:
    std::string LocalizationKey;

    // Sets the text now (also used when the key is changed at run time).
    void Localize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Localization::SubscriptionId _subscription = 0;
    bool _warnedNoText = false;
};

}  // namespace Korvane::Localization
