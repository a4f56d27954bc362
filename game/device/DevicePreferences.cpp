#include "game/device/DevicePreferences.h"

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileStorage.h"
#include "game/progress/PlayerData.h"

namespace Utility {

namespace {

constexpr const char* kColourBlindKey = "ColourBlindPalette";

struct Cache {
    std::string folder;
    std::optional<bool> colourBlind;
};

Cache& State() {
    static Cache cache;
    return cache;
}

// The whole file as an object; an unreadable or broken file reads as empty.
nlohmann::json ReadAll(const std::string& path) {
    engine::FileReadResult read = engine::FileStorage::ReadAll(path);
    if (!read) return nlohmann::json::object();
    nlohmann::json j = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning(path + ": not a JSON object; the preferences start over");
        return nlohmann::json::object();
    }
    return j;
}

}  // namespace

std::string DevicePreferences::FilePath() { return Korvane::Data::PlayerData::SaveFolder() + "/preferences.json"; }

bool DevicePreferences::ColourBlindPalette() {
    Cache& c = State();
    const std::string folder = Korvane::Data::PlayerData::SaveFolder();
    if (!c.colourBlind || c.folder != folder) {
        c.folder = folder;
        const nlohmann::json j = ReadAll(FilePath());
        auto it = j.find(kColourBlindKey);
        c.colourBlind = it != j.end() && it->is_boolean() && it->get<bool>();
    }
    return *c.colourBlind;
}

bool DevicePreferences::SetColourBlindPalette(bool on) {
    Cache& c = State();
    c.folder = Korvane::Data::PlayerData::SaveFolder();
    c.colourBlind = on;
    const std::string path = FilePath();
    nlohmann::json j = ReadAll(path);
    j[kColourBlindKey] = on;
    engine::FileStorage::CreateFolders(c.folder);
    engine::FileResult written = engine::FileStorage::WriteAtomic(path, std::string_view(j.dump(2) + "\n"));
    if (!written) engine::Log::Warning(written.error);
    return static_cast<bool>(written);
}

void DevicePreferences::Reset() { State() = Cache{}; }

}  // namespace Utility
