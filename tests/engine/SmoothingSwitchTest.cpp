#include "engine/core/SmoothingSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::SmoothingSwitch;

// A machine whose smooth frames cost four times its plain ones, drawing a scene whose plain
// cost changes in phases; the switch's decisions are recorded as (frame, smoothing after).
struct Phase {
    double plainMs;
    int frames;
};
using Flips = std::vector<std::pair<int, bool>>;

Flips Play(const std::vector<Phase>& phases, SmoothingSwitch& sw, bool smooth = true) {
    Flips flips;
    int frame = 0;
    for (const Phase& p : phases)
        for (int i = 0; i < p.frames; ++i) {
            ++frame;
            bool next = sw.Frame(smooth ? p.plainMs * 4.0 : p.plainMs, smooth);
            if (next != smooth) flips.emplace_back(frame, next);
            smooth = next;
        }
    return flips;
}

struct SwitchCase {
    const char* name;
    std::vector<Phase> phases;
    Flips flips;
    bool startSmooth = true;
};

class SmoothingSwitchCases : public ::testing::TestWithParam<SwitchCase> {};

// Defaults: off after 45 smooth frames over 14 ms; on after 180 plain frames whose smooth
// cost (measured ratio 4) would stay under 8.4 ms.
TEST_P(SmoothingSwitchCases, FlipsOnlyOnSustainedLoad) {
    SmoothingSwitch sw;
    EXPECT_EQ(Play(GetParam().phases, sw, GetParam().startSmooth), GetParam().flips);
}

std::vector<Phase> Hitches() {
    std::vector<Phase> phases;
    for (int i = 0; i < 10; ++i) phases.insert(phases.end(), {{5.0, 44}, {1.0, 1}});
    return phases;
}

INSTANTIATE_TEST_SUITE_P(
    Loads, SmoothingSwitchCases,
    ::testing::Values(SwitchCase{"light_scene_keeps_smoothing", {{2.0, 600}}, {}},
                      SwitchCase{"heavy_scene_loses_it_and_stays_plain", {{5.0, 600}}, {{45, false}}},
                      SwitchCase{"hitches_shorter_than_the_streak_change_nothing", Hitches(), {}},
                      SwitchCase{"headroom_brings_it_back", {{5.0, 100}, {1.5, 400}}, {{45, false}, {280, true}}},
                      // Light plain frames that smoothing would still push over budget do not flip it back.
                      SwitchCase{"plain_frames_without_headroom_stay_plain", {{5.0, 100}, {2.5, 1000}}, {{45, false}}},
                      // Back on, too slow again at once: the next return waits twice as long.
                      SwitchCase{"flipping_back_and_forth_backs_off",
                                 {{5.0, 100}, {1.5, 200}, {5.0, 100}, {1.5, 1000}},
                                 {{45, false}, {280, true}, {345, false}, {760, true}}},
                      // A window that starts plain turns smoothing on after a short look, judged by the
                      // assumed cost of four times the pixels; a slow machine never pays for it.
                      SwitchCase{"starting_plain_on_a_fast_machine", {{1.0, 100}}, {{30, true}}, false},
                      SwitchCase{"starting_plain_on_a_slow_machine", {{5.0, 600}}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothingSwitch, MeasuresTheCostOfSmoothingAtTheSwitch) {
    SmoothingSwitch sw;
    Play({{5.0, 100}}, sw);
    EXPECT_NEAR(sw.costRatio(), 4.0, 0.01);
    // A reading that makes smoothing look nearly free is not trusted.
    SmoothingSwitch noisy;
    for (int i = 0; i < 45; ++i) noisy.Frame(15.0, true);
    for (int i = 0; i < 20; ++i) noisy.Frame(14.0, false);
    EXPECT_DOUBLE_EQ(noisy.costRatio(), 1.5);
}

}  // namespace
