// The settings readers (match constants, opponents, upgrades, start-up) and the
// localization tables: any file is read or refused with one message.
#include <cstdint>
#include <string>

#include "engine/core/JsonView.h"
#include "engine/services/Localization.h"
#include "fuzz/FuzzInput.h"
#include "game/battle/GameplaySettings.h"
#include "game/flow/StartupSettings.h"
#include "game/opponents/SimpleAiSettings.h"
#include "game/progress/TowerUpgradesSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SiegeFuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Named like a language table, so the localization reader takes it as one.
    const std::string& file = SiegeFuzz::WriteInput("Fuzzish.json", data, size);
    auto tryIt = [](auto&& f) {
        try {
            f();
        } catch (const engine::DataError&) {}
    };
    tryIt([&] { (void)Korvane::Data::GameplaySettings::LoadFile(file); });
    tryIt([&] { (void)Korvane::Data::SimpleAiSettings::LoadFile(file); });
    tryIt([&] { (void)Korvane::Data::TowerUpgradesSettings::LoadFile(file); });
    tryIt([&] { (void)Korvane::Data::StartupSettings::LoadFile(file); });
    engine::Localization localization;
    if (localization.LoadFile(file) && localization.SetCurrentLanguage(localization.CurrentLanguage()))
        (void)localization.GetText("UI.Settings.Sound");
    return 0;
}
