#pragma once
// Fills the numbered holes of a localized text: "Level {0}" with {"7"} gives "Level 7".
// A hole without a value stays as written, so a faulty table shows, never crashes.
#include <string>
#include <vector>

namespace Korvane::InGame {

inline std::string FormatText(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
                if (digits) {
                    std::size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
                    if (index < values.size()) {
                        out += values[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace Korvane::InGame
