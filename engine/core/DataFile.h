#pragma once
// The loading every design-data record shares: parse a JSON file, read it with the record's
// FromJson, register it as a settings asset, or report the one-line problem instead of throwing.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"

namespace engine {

// T::FromJson(JsonView) read from a whole file; throws DataError.
template <class T>
auto LoadDataFile(const std::string& file) {
    nlohmann::json json = JsonView::ParseFile(file);
    return T::FromJson(JsonView(json, file));
}

// T::LoadFile, registered with Assets so "first loaded asset" lookups find it; throws DataError.
template <class T>
std::shared_ptr<T> LoadDataAsset(const std::string& file) {
    auto asset = std::make_shared<T>(T::LoadFile(file));
    Assets::Add(asset);
    return asset;
}

// T::LoadAsset without throwing: the one-line problem, or nothing when it loaded.
template <class T>
std::optional<std::string> TryLoadDataAsset(const std::string& file) {
    try {
        T::LoadAsset(file);
        return std::nullopt;
    } catch (const DataError& e) {
        return std::string(e.what());
    }
}

}  // namespace engine
