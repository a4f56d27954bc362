#pragma once
// Easing equations: how a tween's progress (0..1 of its time) maps to progress along its
// values. The standard Penner equations; the back eases overshoot by 1.70158.
// Every ease gives exactly 0 at t <= 0 and exactly 1 at t >= 1.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InCirc,
    OutCirc,
    InOutCirc,
};

// What a tween uses when no ease is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

float EaseValue(Ease ease, float t);

}  // namespace engine
