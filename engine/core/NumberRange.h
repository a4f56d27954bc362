#pragma once
// The range a number read from a data file must lie in, and what to say when it does not.
// Each bound is inclusive ("at least 0"), exclusive ("above 0") or absent:
//   NumberRange::AtLeast(1), NumberRange::Above(0).AndAtMost(60), NumberRange::Between(0, 1)
// JsonView reads numbers against one (JsonView::Float(range), Int(range)), so every loader
// refuses a bad value with the same words.
#include <optional>
#include <string>

namespace engine {

class NumberRange {
public:
    static constexpr NumberRange AtLeast(double min) { return NumberRange().WithMin(min, false); }
    static constexpr NumberRange Above(double min) { return NumberRange().WithMin(min, true); }
    static constexpr NumberRange AtMost(double max) { return NumberRange().WithMax(max, false); }
    static constexpr NumberRange Between(double min, double max) { return AtLeast(min).AndAtMost(max); }

    constexpr NumberRange AndAtMost(double max) const { return WithMax(max, false); }
    constexpr NumberRange AndBelow(double max) const { return WithMax(max, true); }

    bool Contains(double value) const { return !Problem(value); }
    // Why `value` is outside, naming the bound it breaks ("-1 is below the minimum 0",
    // "0 must be above 0", "2 is above the maximum 1", "1 must be below 1"); none inside.
    std::optional<std::string> Problem(double value) const;

    // A number as the messages write it: whole numbers without a fraction, others with six
    // significant digits.
    static std::string Format(double value);

private:
    constexpr NumberRange WithMin(double min, bool open) const {
        NumberRange r = *this;
        r._min = min;
        r._minOpen = open;
        return r;
    }
    constexpr NumberRange WithMax(double max, bool open) const {
        NumberRange r = *this;
        r._max = max;
        r._maxOpen = open;
        return r;
    }

    std::optional<double> _min;
    std::optional<double> _max;
    bool _minOpen = false;
    bool _maxOpen = false;
};

}  // namespace engine
