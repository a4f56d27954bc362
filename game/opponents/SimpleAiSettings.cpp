/*
 * Turns a difficulty name into a settings object that opponents can share: the name is checked,
 * joined to the settings folder, and the JSON found there is read over the defaults written in the
 * struct. LoadNamed throws on a bad name or file, while TryLoadNamed wraps it for callers that
 * prefer a null pointer. The folder is one process-wide string, so changing it affects later loads
 * but not settings already handed out.
 */
#include "game/opponents/SimpleAiSettings.h"

#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"

namespace Korvane::Data {

namespace {

// A name stands for a file in the settings folder and nothing else.
bool IsPlainName(const std::string& name) {
    // The loop below would accept an empty name, which would then point at a file called just
    // ".json".
    if (name.empty()) return false;
    for (char c : name) {
        // Dots, slashes and spaces fail here, so "normal" passes while "../normal" and "very hard"
        // do not.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

// Built on first use, so code that runs during static initialisation can already ask for it. The
// reference is mutable because SetSettingsFolder assigns through it.
std::string& Folder() {
    static std::string folder = std::string(SIEGE_DATA_DIR) + "/settings/ai";
    return folder;
}

}  // namespace

SimpleAiSettings SimpleAiSettings::FromJson(const engine::JsonView& view) {
    // Checked before any value is read: every key is optional, so a misspelt one would otherwise
    // silently leave its default in place.
    view.RejectUnknownKeys({"DelayBeforeFirstUnitsCapturing", "MinMaxTimeForWaitingUntilCapturing",
                            "BaseUnitsPerSecondForNonBarracks", "UnitsPerSecondDiff", "CapacityDiff",
                            "BarracksLevelsDiff", "TurretLevelsDiff", "MagicTowerLevelsDiff", "CannonTowerLevelsDiff",
                            "ShieldTowerLevel", "CastleMaxCapacity", "CastleUnitsPerSecond"});
    constexpr auto notNegative = engine::NumberRange::AtLeast(0);
    SimpleAiSettings s;
    // Read without a range because 0 and negative values have a meaning here: they leave the first
    // wait to the random range.
    if (auto v = view.Optional("DelayBeforeFirstUnitsCapturing")) s._delayBeforeFirstUnitsCapturing = v->Float();
    if (auto range = view.Optional("MinMaxTimeForWaitingUntilCapturing")) {
        const auto [lo, hi] = range->FloatMinMax(notNegative, "seconds");
        s._minMaxTimeForWaitingUntilCapturing = {lo, hi};
    }
    // The current default doubles as the fallback, so a file without this key keeps 0.5.
    s._baseUnitsPerSecondForNonBarracks =
        view.Float("BaseUnitsPerSecondForNonBarracks", s._baseUnitsPerSecondForNonBarracks, notNegative);
    // Negative differences are how an easier opponent is made.
    if (auto v = view.Optional("UnitsPerSecondDiff")) s._unitsPerSecondDiff = v->Float();
    if (auto v = view.Optional("CapacityDiff")) s._capacityDiff = v->Int();
    if (auto v = view.Optional("BarracksLevelsDiff")) s._barracksLevelsDiff = v->Int();
    if (auto v = view.Optional("TurretLevelsDiff")) s._turretLevelsDiff = v->Int();
    if (auto v = view.Optional("MagicTowerLevelsDiff")) s._magicTowerLevelsDiff = v->Int();
    if (auto v = view.Optional("CannonTowerLevelsDiff")) s._cannonTowerLevelsDiff = v->Int();
    if (auto v = view.Optional("ShieldTowerLevel")) s._shieldTowerLevel = v->Int();
    // A capacity of 0 is refused, whereas the production rate below may be 0.
    s._castleMaxCapacity = view.Int("CastleMaxCapacity", s._castleMaxCapacity, engine::NumberRange::AtLeast(1));
    s._castleUnitsPerSecond = view.Float("CastleUnitsPerSecond", s._castleUnitsPerSecond, notNegative);
    return s;
}

SimpleAiSettings SimpleAiSettings::LoadFile(const std::string& file) {
    return engine::LoadDataFile<SimpleAiSettings>(file);
}

std::shared_ptr<const SimpleAiSettings> SimpleAiSettings::LoadNamed(const std::string& name) {
    // Must come before FileForName, which only joins strings and accepts whatever it is given.
    if (!IsPlainName(name))
        throw engine::DataError(SettingsFolder() + ": \"" + name +
                                "\" is not an opponent settings name (letters, digits, '_' and '-')");
    return std::make_shared<const SimpleAiSettings>(LoadFile(FileForName(name)));
}

std::shared_ptr<const SimpleAiSettings> SimpleAiSettings::TryLoadNamed(const std::string& name, std::string* error) {
    try {
        return LoadNamed(name);
    } catch (const engine::DataError& e) {
        // Only DataError becomes a null result; other exceptions pass through. On success the
        // caller's error string is left untouched.
        engine::Log::Error(e.what());
        if (error) *error = e.what();
        return nullptr;
    }
}

const std::string& SimpleAiSettings::SettingsFolder() { return Folder(); }

void SimpleAiSettings::SetSettingsFolder(std::string folder) { Folder() = std::move(folder); }

std::string SimpleAiSettings::FileForName(const std::string& name) { return SettingsFolder() + "/" + name + ".json"; }

}  // namespace Korvane::Data
