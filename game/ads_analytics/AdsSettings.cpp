/*
 * Turns the advertising JSON into an AdsSettings and refuses bad input at load time rather than
 * when an ad is first requested. FromJson does the work: it checks the shape and the key names,
 * validates the four identifiers with the local helpers, then reads the tuning values, which keep
 * a default when their key is missing. The Load functions pass the type on to the engine's data
 * loader.
 */
#include "game/ads_analytics/AdsSettings.h"

#include <cctype>

#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"

namespace Plumwick::AppLovin {

namespace {

float Seconds(const engine::JsonView& view, std::string_view key, float fallback) {
    // Zero is allowed, a negative duration is not.
    return view.Float(key, fallback, engine::NumberRange::AtLeast(0));
}

// 86 characters of letters, digits, "-" and "_".
std::string ReadSdkKey(const engine::JsonView& view) {
    std::string key = view.String();
    bool ok = key.size() == 86;
    // The unsigned type matters: isalnum is undefined for a negative char, which a non-ASCII byte
    // can be.
    for (unsigned char c : key) ok = ok && (std::isalnum(c) || c == '-' || c == '_');
    if (!ok) view.Fail("expected 86 letters, digits, '-' or '_'");
    return key;
}

// 16 lower-case hexadecimal digits.
std::string AdUnitId(const engine::JsonView& view) {
    std::string id = view.String();
    bool ok = id.size() == 16;
    // Spelled out because isxdigit would also accept the upper-case A to F.
    for (char c : id) ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!ok) view.Fail("'" + id + "' is not 16 lower-case hexadecimal digits");
    return id;
}

}  // namespace

AdsSettings AdsSettings::FromJson(const engine::JsonView& view) {
    if (!view.IsObject()) view.Fail("expected an object");
    // Each key read below has to be listed here too, or a file that sets it is rejected; in return
    // a misspelt key is an error instead of a silent default.
    view.RejectUnknownKeys({"SdkKey", "InterstitialAdUnitId", "RewardedAdUnitId", "BannerAdUnitId", "ConsentRulesApply",
                            "FillRate", "LoadDelaySeconds", "InterstitialCountdownSeconds", "RewardedCountdownSeconds",
                            "ForcedMode", "CloseEarlySeconds", "FullScreenWatchdogSeconds"});
    AdsSettings s;
    s.SdkKey = ReadSdkKey(view["SdkKey"]);
    s.InterstitialAdUnitId = AdUnitId(view["InterstitialAdUnitId"]);
    s.RewardedAdUnitId = AdUnitId(view["RewardedAdUnitId"]);
    s.BannerAdUnitId = AdUnitId(view["BannerAdUnitId"]);
    // A reference into s, so the defaults passed below are the struct's own and the results land
    // in the returned object.
    engine::DesktopAdSettings& d = s.Desktop;
    d.ConsentApplies = view.Bool("ConsentRulesApply", true);
    d.FillRate = view.Float("FillRate", d.FillRate, engine::NumberRange::Between(0, 1));
    d.LoadDelaySeconds = Seconds(view, "LoadDelaySeconds", d.LoadDelaySeconds);
    d.InterstitialCountdownSeconds = Seconds(view, "InterstitialCountdownSeconds", d.InterstitialCountdownSeconds);
    d.RewardedCountdownSeconds = Seconds(view, "RewardedCountdownSeconds", d.RewardedCountdownSeconds);
    d.CloseEarlySeconds = Seconds(view, "CloseEarlySeconds", d.CloseEarlySeconds);
    if (auto mode = view.Optional("ForcedMode")) {
        auto parsed = engine::ParseAdForcedMode(mode->String());
        // Fail has to leave by throwing, because *parsed is read straight after it.
        if (!parsed)
            mode->Fail("'" + mode->String() + "' is not none, always_fill, never_fill, fail_to_display or close_early");
        d.ForcedMode = *parsed;
    }
    s.FullScreenWatchdogSeconds = Seconds(view, "FullScreenWatchdogSeconds", s.FullScreenWatchdogSeconds);
    return s;
}

AdsSettings AdsSettings::LoadFile(const std::string& file) { return engine::LoadDataFile<AdsSettings>(file); }
std::shared_ptr<AdsSettings> AdsSettings::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<AdsSettings>(file);
}
std::optional<std::string> AdsSettings::TryLoadAsset(const std::string& file) {
    return engine::TryLoadDataAsset<AdsSettings>(file);
}
std::string AdsSettings::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/ads.json"; }

}  // namespace Plumwick::AppLovin
