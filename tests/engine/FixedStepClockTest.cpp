#include "engine/core/FixedStepClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::FixedStepClock;

constexpr double kStep = 1.0 / 60.0;

struct StepCase {
    const char* name;
    std::vector<double> wall;  // seconds of wall time per frame
    int speed;
    std::vector<int> steps;  // steps ticked per frame
};

class FixedStepClockCases : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepClockCases, TicksTheStepsTheWallTimeOwes) {
    const StepCase& c = GetParam();
    FixedStepClock clock(kStep, 3);
    std::vector<int> got;
    for (double w : c.wall) got.push_back(clock.Advance(w, c.speed));
    EXPECT_EQ(got, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepClockCases,
    ::testing::Values(
        StepCase{"display_at_the_step_rate", {kStep, kStep, kStep}, 1, {1, 1, 1}},
        StepCase{"double_speed_plays_two_steps_a_frame", {kStep, kStep, kStep}, 2, {2, 2, 2}},
        StepCase{"replay_speed_four", {kStep, 2 * kStep}, 4, {4, 8}},
        // A 120 Hz display shows each step twice.
        StepCase{"fast_display_ticks_every_other_frame", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, 1, {0, 1, 0, 1}},
        StepCase{"slow_frame_catches_up", {2 * kStep, kStep}, 1, {2, 1}},
        // Refresh wobble a hair either side of the period never skips or doubles a step.
        StepCase{"refresh_wobble_is_one_step",
                 {kStep - 0.00015, kStep + 0.00015, kStep - 0.00015, kStep + 0.00015},
                 1,
                 {1, 1, 1, 1}},
        // A one-second stall plays the catch-up and lets the rest go: the next frame is normal.
        StepCase{"stall_is_capped_and_forgotten", {1.0, kStep, kStep}, 1, {3, 1, 1}},
        StepCase{"stall_at_double_speed", {1.0, kStep}, 2, {6, 2}},
        StepCase{"clock_going_backwards_owes_nothing", {-0.5, kStep}, 1, {0, 1}},
        StepCase{"speed_below_one_counts_as_one", {kStep}, 0, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// An uneven frame rate still plays the game at wall-clock pace, and twice the speed plays
// exactly twice the steps for the same frames.
TEST(FixedStepClock, JitteryFramesKeepWallPaceAndDoubleSpeedDoublesTheSteps) {
    std::vector<double> frames;
    double total = 0;
    for (int i = 0; i < 600; ++i) {
        double w = 0.011 + 0.009 * std::fabs(std::sin(i * 1.7));  // 11..20 ms, never a stall
        frames.push_back(w);
        total += w;
    }
    FixedStepClock normal(kStep, 3), doubled(kStep, 3);
    long long stepsNormal = 0, stepsDoubled = 0;
    for (double w : frames) {
        stepsNormal += normal.Advance(w, 1);
        stepsDoubled += doubled.Advance(w, 2);
    }
    EXPECT_NEAR(static_cast<double>(stepsNormal), total / kStep, 1.0);
    EXPECT_EQ(stepsDoubled, 2 * stepsNormal);
}

}  // namespace
