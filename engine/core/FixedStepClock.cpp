#include "engine/core/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A display's refresh wobbles by a fraction of a millisecond around its period; a frame that
// close to a whole number of steps counts as exactly that, or the owed time would drift and
// now and then play a frame with no step and the next with two.
constexpr double kSnapSeconds = 0.0002;
}  // namespace

FixedStepClock::FixedStepClock(double step, int maxCatchUp)
    : _step(step > 0 ? step : 1.0 / 60.0), _maxCatchUp(std::max(1, maxCatchUp)) {}

int FixedStepClock::Advance(double wallSeconds, int speed) {
    if (!(wallSeconds > 0)) wallSeconds = 0;  // a clock that went backwards (or NaN) owes nothing
    const double whole = std::round(wallSeconds / _step);
    if (whole >= 1 && std::fabs(wallSeconds - whole * _step) < kSnapSeconds) wallSeconds = whole * _step;
    _owed += wallSeconds;
    int steps = static_cast<int>(std::floor(_owed / _step + 1e-9));
    if (steps > _maxCatchUp) {
        steps = _maxCatchUp;
        _owed = 0;  // what a stall owes beyond the catch-up is let go
    } else {
        _owed = std::max(0.0, _owed - steps * _step);
    }
    return steps * std::max(1, speed);
}

}  // namespace engine
