#include "game/flow/StartupSettings.h"

#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"

namespace Korvane::Data {

StartupSettings StartupSettings::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"privacyPolicyUrl", "adsAnswerTimeoutSeconds", "storeUrl"});
    StartupSettings s;
    s.PrivacyPolicyUrl = view["privacyPolicyUrl"].String();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test, and an empty string fails it too.
    if (s.PrivacyPolicyUrl.rfind("https://", 0) != 0)
        view["privacyPolicyUrl"].Fail("the privacy page must be an https:// address");
    // The rating prompt's five stars open this page in the system browser: a web address only.
    if (auto store = view.Optional("storeUrl")) {
        s.StoreUrl = store->String();
        if (s.StoreUrl.rfind("https://", 0) != 0) store->Fail("the store page must be an https:// address");
    }
    // A missing key keeps the 5 seconds of the struct. Zero is refused, while 60 is still
    // accepted.
    s.AdsAnswerTimeoutSeconds =
        view.Float("adsAnswerTimeoutSeconds", s.AdsAnswerTimeoutSeconds, engine::NumberRange::Above(0).AndAtMost(60));
    return s;
}

StartupSettings StartupSettings::LoadFile(const std::string& file) {
    return engine::LoadDataFile<StartupSettings>(file);
}

}  // namespace Korvane::Data
