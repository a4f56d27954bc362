/*
 * Loads the tutorial opponent's strength from JSON and gives the game one shared instance of it.
 * FromJson does the checking for files, and Shared picks the source: a loaded asset first, then
 * the default file, then the values written in the class.
 */
#include "game/opponents/TutorialAISettings.h"

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "game/common/SingletonAsset.h"

namespace Korvane::Data {

namespace {

// Upgrade levels count from 1.
constexpr engine::NumberRange kLevel = engine::NumberRange::AtLeast(1);

}  // namespace

std::string TutorialAISettings::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/tutorial_ai.json"; }

TutorialAISettings TutorialAISettings::FromJson(const engine::JsonView& view) {
    static const char* const keys[] = {"UnitsPerSecondDif", "BarracksLevels",       "TurretLevels",
                                       "MagicTowerLevels",  "CastleUnitsPerSecond", "CastleMaxCapacity"};
    // Tested first, so a file whose root is not an object gets this message instead of a complaint
    // about a single key.
    if (!view.IsObject()) view.Fail("expected an object with UnitsPerSecondDif, BarracksLevels, ...");
    // Keys are listed one by one, so a key added to the array above must be added here too.
    view.RejectUnknownKeys({keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]});
    TutorialAISettings s;
    // Has no range because a difference may be negative, unlike the levels and castle values
    // below.
    s._unitsPerSecondDif = view["UnitsPerSecondDif"].Float();
    s._barracksLevels = view["BarracksLevels"].Int(kLevel);
    s._turretLevels = view["TurretLevels"].Int(kLevel);
    s._magicTowerLevels = view["MagicTowerLevels"].Int(kLevel);
    s._castleUnitsPerSecond = view["CastleUnitsPerSecond"].Float(engine::NumberRange::AtLeast(0));
    s._castleMaxCapacity = view["CastleMaxCapacity"].Int(engine::NumberRange::AtLeast(1));
    return s;
}

TutorialAISettings TutorialAISettings::LoadFile(const std::string& file) {
    return engine::LoadDataFile<TutorialAISettings>(file);
}

std::shared_ptr<TutorialAISettings> TutorialAISettings::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<TutorialAISettings>(file);
}

const TutorialAISettings& TutorialAISettings::Shared() {
    // Asked on every call, so an asset loaded later takes over from the fallback. References to
    // the fallback given out earlier stay valid, since it is static and never replaced once set.
    if (TutorialAISettings* loaded = Plumwick::Base::SingletonAsset<TutorialAISettings>::Instance()) return *loaded;
    static std::shared_ptr<const TutorialAISettings> fallback;
    if (!fallback) {
        try {
            fallback = std::make_shared<TutorialAISettings>(LoadFile(DefaultFile()));
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            // Storing the defaults also marks the attempt as done, so a broken file is read and
            // logged once, not on every call.
            fallback = std::make_shared<TutorialAISettings>();
        }
    }
    return *fallback;
}

}  // namespace Korvane::Data
