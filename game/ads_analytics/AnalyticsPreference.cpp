#include "game/ads_analytics/AnalyticsPreference.h"

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileStorage.h"
#include "game/progress/PlayerData.h"

namespace Korvane::AppMetricas {

namespace {

constexpr const char* kKey = "Analytics";

struct Cache {
    std::string folder;
    std::optional<bool> enabled;
};

Cache& State() {
    static Cache cache;
    return cache;
}

// The whole preferences file as an object; an unreadable or broken file reads as empty.
nlohmann::json ReadPreferences(const std::string& path) {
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

std::string AnalyticsPreference::FilePath() { return Data::PlayerData::SaveFolder() + "/preferences.json"; }

bool AnalyticsPreference::Enabled() {
    Cache& c = State();
    const std::string folder = Data::PlayerData::SaveFolder();
    if (!c.enabled || c.folder != folder) {
        c.folder = folder;
        nlohmann::json j = ReadPreferences(FilePath());
        auto it = j.find(kKey);
        c.enabled = it == j.end() || !it->is_boolean() || it->get<bool>();
    }
    return *c.enabled;
}

bool AnalyticsPreference::SetEnabled(bool enabled) {
    Cache& c = State();
    c.folder = Data::PlayerData::SaveFolder();
    c.enabled = enabled;
    const std::string path = FilePath();
    nlohmann::json j = ReadPreferences(path);
    j[kKey] = enabled;
    engine::FileStorage::CreateFolders(c.folder);
    engine::FileResult written = engine::FileStorage::WriteAtomic(path, std::string_view(j.dump(2) + "\n"));
    if (!written) engine::Log::Warning(written.error);
    return static_cast<bool>(written);
}

void AnalyticsPreference::Reset() { State() = Cache{}; }

}  // namespace Korvane::AppMetricas
