/*
 * Keeps boolean settings in a JSON file in the save folder, with a cache in front of it. A read
 * touches the file only when its key is not cached yet; a write updates the cache, then reads,
 * changes and replaces the whole file. Both use one shared cache that belongs to a single folder
 * at a time.
 */
#include "game/device/DevicePreferences.h"

#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileStorage.h"
#include "game/progress/PlayerData.h"

namespace Utility {

namespace {

constexpr std::string_view kColourBlindKey = "ColourBlindPalette";

// What was read, per key, for the save folder it was read from.
struct Cache {
    std::string folder;
    std::map<std::string, bool, std::less<>> flags;
};

Cache& State() {
    static Cache cache;
    return cache;
}

// The whole file as an object; an unreadable or broken file reads as empty.
nlohmann::json ReadAll(const std::string& path) {
    engine::FileReadResult read = engine::FileStorage::ReadAll(path);
    if (!read) return nlohmann::json::object();
    // With exceptions switched off, broken text parses to a discarded value, which is not an
    // object and so takes the warning path below.
    nlohmann::json j = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning(path + ": not a JSON object; the preferences start over");
        return nlohmann::json::object();
    }
    return j;
}

// The cache, emptied when the save folder changed since it was filled.
Cache& CacheForFolder() {
    Cache& c = State();
    const std::string folder = Korvane::Data::PlayerData::SaveFolder();
    if (c.folder != folder) c = Cache{folder, {}};
    return c;
}

}  // namespace

std::string DevicePreferences::FilePath() { return Korvane::Data::PlayerData::SaveFolder() + "/preferences.json"; }

bool DevicePreferences::Flag(std::string_view key, bool fallback) {
    Cache& c = CacheForFolder();
    if (auto found = c.flags.find(key); found != c.flags.end()) return found->second;
    const nlohmann::json j = ReadAll(FilePath());
    auto it = j.find(key);
    const bool value = it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
    // A fallback is cached like a value from the file, so it answers later calls for this key
    // until SetFlag, Reset or a folder change.
    c.flags.emplace(std::string(key), value);
    return value;
}

bool DevicePreferences::SetFlag(std::string_view key, bool on) {
    Cache& c = CacheForFolder();
    // Set before the write, so the choice holds for this run even when saving fails.
    c.flags[std::string(key)] = on;
    const std::string path = FilePath();
    // Starts from the file, not the cache, which holds only the keys used so far.
    nlohmann::json j = ReadAll(path);
    j[std::string(key)] = on;
    engine::FileStorage::CreateFolders(c.folder);
    engine::FileResult written = engine::FileStorage::WriteAtomic(path, std::string_view(j.dump(2) + "\n"));
    if (!written) engine::Log::Warning(written.error);
    return static_cast<bool>(written);
}

bool DevicePreferences::ColourBlindPalette() { return Flag(kColourBlindKey, false); }

bool DevicePreferences::SetColourBlindPalette(bool on) { return SetFlag(kColourBlindKey, on); }

void DevicePreferences::Reset() { State() = Cache{}; }

}  // namespace Utility
