#pragma once
// Reading design data with messages that name the file, the JSON path and the problem:
//   data/levels/level_07.json: environments[3].node: 12 is not a node index (0..9)
// Every failure throws DataError carrying that one line; loaders catch it at the top.
#include <cstdint>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/NumberRange.h"

namespace engine {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JsonView {
public:
    JsonView(const nlohmann::json& node, std::string file, std::string path = "")
        : _node(&node), _file(std::move(file)), _path(std::move(path)) {}

    // Reads and parses a whole file; a missing file or bad JSON is a DataError.
    // A file larger than maxBytes (0: no limit) is refused before it is read.
    static nlohmann::json ParseFile(const std::string& file, std::uintmax_t maxBytes = 0);
    // The whole file as text; a folder, a missing or unreadable or too large file is a DataError.
    static std::string ReadTextFile(const std::string& file, std::uintmax_t maxBytes = 0);

    const nlohmann::json& json() const { return *_node; }
    const std::string& file() const { return _file; }
    const std::string& path() const { return _path; }

    bool Has(std::string_view key) const;
    // A required member of an object.
    JsonView operator[](std::string_view key) const;
    std::optional<JsonView> Optional(std::string_view key) const;
    // An element of an array.
    JsonView At(std::size_t index) const;
    std::size_t Size() const;  // of an array

    bool IsObject() const { return _node->is_object(); }
    bool IsArray() const { return _node->is_array(); }
    float Float() const;
    double Double() const;
    int Int() const;
    bool Bool() const;
    std::string String() const;

    // Optional members with a default.
    float Float(std::string_view key, float fallback) const;
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string fallback) const;

    // Numbers that must lie in `range`; one outside fails here with the range's words:
    //   gameplay.json: UnitsCountInLine: 0 is below the minimum 1
    float Float(const NumberRange& range) const;
    int Int(const NumberRange& range) const;
    // The same for optional members; the fallback is taken as it is.
    float Float(std::string_view key, float fallback, const NumberRange& range) const;
    int Int(std::string_view key, int fallback, const NumberRange& range) const;
    // A pair [min, max], each number in `each` and min not above max; `unit` (may be empty)
    // names what they count in the message for a value of the wrong shape.
    std::pair<float, float> FloatMinMax(const NumberRange& each, std::string_view unit = {}) const;

    // Fails on any member not in the list, so typos in data files surface.
    void RejectUnknownKeys(std::initializer_list<std::string_view> allowed) const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    std::string Where() const;
    const nlohmann::json* _node;
    std::string _file;
    std::string _path;
};

}  // namespace engine
