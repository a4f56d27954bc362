/*
 * Checks a number against the optional bounds, lower one first, and words the first one broken;
 * Contains() rests on the same test.
 */
#include "engine/core/NumberRange.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::optional<std::string> NumberRange::Problem(double value) const {
    if (_min) {
        // Written as a negated comparison so that NaN, which compares false, is refused by
        // whichever bound is set.
        if (_minOpen && !(value > *_min)) return Format(value) + " must be above " + Format(*_min);
        if (!_minOpen && !(value >= *_min)) return Format(value) + " is below the minimum " + Format(*_min);
    }
    if (_max) {
        if (_maxOpen && !(value < *_max)) return Format(value) + " must be below " + Format(*_max);
        if (!_maxOpen && !(value <= *_max)) return Format(value) + " is above the maximum " + Format(*_max);
    }
    return std::nullopt;
}

std::string NumberRange::Format(double value) {
    char buffer[32];
    // Below 1e15 a whole number prints in full and fits the buffer: 1500000 stays "1500000", where
    // %g would give "1.5e+06".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace engine
