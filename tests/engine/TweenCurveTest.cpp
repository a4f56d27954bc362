// AnimationCurve: evaluation between and outside keys, automatic tangents, JSON reading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/JsonView.h"

namespace {
using engine::AnimationCurve;
using engine::Keyframe;

AnimationCurve Parse(const char* text) {
    nlohmann::json j = nlohmann::json::parse(text);
    return AnimationCurve::FromJson(engine::JsonView(j, "gameplay.json", "JumpEase"));
}

TEST(AnimationCurveTest, TwoKeysWithoutTangentsAreAStraightLineHeldFlatOutside) {
    AnimationCurve c = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    struct Case {
        float t, v;
    } cases[] = {
        {-5.0f, 2.0f}, {1.0f, 2.0f}, {1.5f, 3.0f}, {2.0f, 4.0f}, {2.75f, 5.5f}, {3.0f, 6.0f}, {40.0f, 6.0f},
    };
    for (auto [t, v] : cases) EXPECT_NEAR(c.Evaluate(t), v, 1e-5f) << "t=" << t;
}

TEST(AnimationCurveTest, ExplicitTangentsUseHermiteInterpolation) {
    // Flat tangents at both ends: the smoothstep 3s^2 - 2s^3.
    AnimationCurve flat({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)});
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // Leaving with slope 4 over a 2-second segment towards an equal value: h10 * dt * m = 0.125 * 2 * 4 at s = 0.5.
    AnimationCurve bump({Keyframe(0, 1, 0, 4), Keyframe(2, 1, 0, 0)});
    EXPECT_NEAR(bump.Evaluate(1.0f), 2.0f, 1e-6f);
}

TEST(AnimationCurveTest, AutoTangentsAreSmoothAndDoNotOvershoot) {
    // A jump: up and back down. The peak is flat, so the curve never rises above it.
    AnimationCurve jump({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)});
    EXPECT_FLOAT_EQ(jump.Evaluate(0.5f), 1.0f);
    EXPECT_NEAR(jump.Evaluate(0.25f), jump.Evaluate(0.75f), 1e-6f);
    // A rising run with an abrupt step keeps rising, never above the next key.
    AnimationCurve steps({Keyframe(0, 0), Keyframe(1, 0.1f), Keyframe(2, 1), Keyframe(3, 1.05f)});
    float previous = -1;
    for (int i = 0; i <= 300; ++i) {
        float v = steps.Evaluate(static_cast<float>(i) * 0.01f);
        EXPECT_GE(v, previous - 1e-6f) << "t=" << i * 0.01f;
        EXPECT_LE(v, 1.05f + 1e-6f);
        previous = v;
    }
}

TEST(AnimationCurveTest, EdgeShapes) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-1.0f), 7.0f);
    AnimationCurve added;  // keys added out of order are kept sorted
    added.AddKey(1, 10);
    added.AddKey(0, 0);
    EXPECT_NEAR(added.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_EQ(added.keys().front().time, 0.0f);
}

TEST(AnimationCurveTest, ReadsBothKeyFormsFromJson) {
    AnimationCurve pairs = Parse("[[0, 0], [0.5, 1], [1, 0]]");
    ASSERT_EQ(pairs.length(), 3u);
    EXPECT_FLOAT_EQ(pairs.Evaluate(0.5f), 1.0f);

    AnimationCurve objects = Parse(R"([{"time": 0, "value": 0, "outTangent": 0},
                                        {"time": 1, "value": 1, "inTangent": 0}])");
    EXPECT_NEAR(objects.Evaluate(0.25f), 0.15625f, 1e-6f);
    // Tangents left out are automatic, the same as in the pair form.
    AnimationCurve mixed = Parse(R"([[0, 0], {"time": 1, "value": 2}])");
    EXPECT_NEAR(mixed.Evaluate(0.25f), 0.5f, 1e-5f);
}

TEST(AnimationCurveTest, BadJsonGivesOneMessageWithFileAndPath) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"time": 0})", "gameplay.json: JumpEase: expected a curve: a list of keys like [[0, 0], [1, 1]]"},
        {"[]", "gameplay.json: JumpEase: a curve needs at least one key"},
        {"[[0, 0], [0.5, 1], [0.5, 0]]",
         "gameplay.json: JumpEase[2]: key time 0.5 does not come after the previous key's 0.5"},
        {"[[0, 0, 1]]", "gameplay.json: JumpEase[0]: expected a key [time, value]"},
        {R"([[0, 0], [1, "high"]])", "gameplay.json: JumpEase[1][1]: expected a number"},
        {R"([{"time": 0}])", "gameplay.json: JumpEase[0].value: missing"},
        {R"([{"time": 0, "value": 1, "tangent": 2}])", "gameplay.json: JumpEase[0].tangent: unknown key"},
        {"[true]", "gameplay.json: JumpEase[0]: expected a key [time, value] or {\"time\": ..., \"value\": ...}"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.json);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

}  // namespace
