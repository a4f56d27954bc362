#pragma once
// Reading what the script driver and the game wrote: `state` lines, the names in one of
// their lists, and the JSON lines of the analytics event log.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"

namespace e2e {

// Whether a JSON list (`panels`, `tappable`) holds the name.
inline bool Has(const nlohmann::json& list, const std::string& name) {
    for (const auto& n : list)
        if (n == name) return true;
    return false;
}

// Every `state` answer of a finished run, in order.
inline std::vector<nlohmann::json> States(const Outcome& o) {
    std::vector<nlohmann::json> states;
    for (const std::string& line : o.lines)
        if (!line.empty()) states.push_back(nlohmann::json::parse(line));
    return states;
}

// The events of a JSON-lines log file, in order.
inline std::vector<nlohmann::json> LogLines(const std::string& file) {
    std::vector<nlohmann::json> lines;
    const std::string text = ReadText(file);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

}  // namespace e2e
