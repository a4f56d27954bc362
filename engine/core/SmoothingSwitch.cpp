#include "engine/core/SmoothingSwitch.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kRatioFrames = 10;   // plain frames averaged to measure what smoothing cost
constexpr double kMinRatio = 1.5;  // a noisy measure never promises smoothing nearly free
constexpr double kMaxRatio = 8.0;
constexpr double kAverage = 0.1;  // weight of a new frame in the running average
}  // namespace

SmoothingSwitch::SmoothingSwitch(SmoothingSwitchOptions options)
    : _options(options),
      _calm(std::max(1, options.calmFrames)),
      _needed(std::max(1, options.firstCalmFrames)),
      _plainCount(kRatioFrames),  // nothing to measure until smoothing has been on
      _ratio(std::clamp(options.assumedRatio, kMinRatio, kMaxRatio)) {}

bool SmoothingSwitch::Frame(double drawMs, bool smoothing) {
    ++_frame;
    return smoothing ? SmoothFrame(drawMs) : PlainFrame(drawMs);
}

bool SmoothingSwitch::SmoothFrame(double drawMs) {
    _smoothMs = _smoothMs > 0 ? _smoothMs + kAverage * (drawMs - _smoothMs) : drawMs;
    _streak = drawMs > _options.slowMs ? _streak + 1 : 0;
    if (_streak < _options.slowFrames) return true;
    // Off. Turned on not long ago and already too slow again: wait longer next time.
    if (_onSince >= 0 && _frame - _onSince < 2LL * _calm)
        _calm = std::min(_calm * 2, std::max(_options.maxCalmFrames, 1));
    _needed = _calm;
    _smoothAtOff = _smoothMs;
    _plainSum = 0;
    _plainCount = 0;
    _streak = 0;
    return false;
}

bool SmoothingSwitch::PlainFrame(double drawMs) {
    if (_plainCount < kRatioFrames) {
        _plainSum += drawMs;
        if (++_plainCount < kRatioFrames) return false;
        double plain = _plainSum / _plainCount;
        _ratio = plain > 0 ? std::clamp(_smoothAtOff / plain, kMinRatio, kMaxRatio) : kMaxRatio;
        _streak = 0;
        return false;
    }
    _streak = drawMs * _ratio < _options.slowMs * _options.headroom ? _streak + 1 : 0;
    if (_streak < _needed) return false;
    _streak = 0;
    _smoothMs = 0;
    _onSince = _frame;
    return true;
}

}  // namespace engine
