// Tweens: eases, timing on the scene clocks, loops, retargeting, kill and completion,
// callbacks, lifetime with the target, punch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {
using namespace engine;

// The ease test calls EaseValue directly, while the fixture tests create tweens on a scene object,
// tick the scene and compare the object's state with hand-computed values. Tweens are run by the
// scene's TweenManager, so they go on without their handle, and a handle stays callable after its
// tween is gone. Start values are read when a tween begins to move, which makes the order of
// setting a position, creating a tween and ticking matter.
TEST(TweenEaseTest, EndsAreExactAndMidValuesFollowThePennerEquations) {
    // In and out eases are sampled at 0.5 but in-out eases at 0.25, because in-out curves all give
    // 0.5 in the middle and a sample there could not tell them apart.
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
        {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InBack, 0.5f, -0.0876975f},      // 2.70158 / 8 - 1.70158 / 4
        {Ease::OutBack, 0.5f, 1.0876975f},      // 1 - 2.70158 / 8 + 1.70158 / 4
        {Ease::InOutBack, 0.25f, -0.0996818f},  // c2 = 1.70158 * 1.525: 0.25 * (0.5 (c2 + 1) - c2) / 2
        {Ease::InCirc, 0.5f, 0.1339746f},       // 1 - sqrt(0.75)
        {Ease::OutCirc, 0.5f, 0.8660254f},      // sqrt(0.75)
        {Ease::InOutCirc, 0.25f, 0.0669873f},   // (1 - sqrt(0.75)) / 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, without a tolerance, since a tween relies on them to land
        // on its end value. The input 1.5 checks that time past the end is clamped to 1.
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f);
    }
    // In-out eases pass the middle at one half.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack, Ease::InOutCirc})
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-6f);
}

// Members are initialised in declaration order: the scene has to exist before box, and box before
// the reference tf that is bound to its transform.
class TweenTest : public ::testing::Test {
protected:
    Scene scene;
    GameObject* box = scene.CreateObject("Box");
    Transform& tf = box->transform();

    // Rounding instead of truncating keeps the frame count right when the division is inexact, as
    // with 0.4 s at 1/60 s, which must give 24 frames.
    void Run(float seconds, float dt = 0.25f) {
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) scene.Tick(dt);
    }
    float X() const { return tf.localPosition().x; }
    // The target is a full vector, so y and z are driven to 0 along with x.
    Tween MoveX(float to, float duration) { return tween::LocalMove(tf, {to, 0, 0}, duration).SetEase(Ease::Linear); }
};

TEST_F(TweenTest, DelayAndDurationOnTheGameClock) {
    int completed = 0;
    Tween t = MoveX(10, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    Run(0.25f);
    tf.SetLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    // The seconds are increments on top of the first 0.25 s. The third check is at 1.0 s, half a
    // second after the delay, so x is 2 + 0.5 * 8 = 6. The tween ends at 1.5 s, which is delay
    // plus duration.
    struct Step {
        float seconds;
        float x;
        bool active;
    } steps[] = {
        {0.25f, 2.0f, true},                          // 0.5 s: the delay is over, nothing moved yet
        {0.5f, 6.0f, true},                           // half way from 2 to 10
        {0.25f, 8.0f, true},  {0.25f, 10.0f, false},  // done and removed
        {1.0f, 10.0f, false},
    };
    for (const auto& s : steps) {
        Run(s.seconds);
        EXPECT_NEAR(X(), s.x, 1e-5f) << "at " << scene.time().time;
        EXPECT_EQ(t.IsActive(), s.active) << "at " << scene.time().time;
    }
    EXPECT_EQ(completed, 1);
    // The manager has dropped the finished tween, not merely marked it as done.
    EXPECT_EQ(scene.System<TweenManager>().Count(), 0u);
}

TEST_F(TweenTest, EndsExactlyOnTheEndValueWithAnyEaseAndFrameTime) {
    // These eases overshoot, dip or involve roots and sines, and 0.3 and 7.1 have no exact float
    // form, so any rounding left in the last step would show. 0.35 s is also no whole number of
    // 1/60 s frames, so the tween ends inside a frame.
    for (Ease e : {Ease::OutBack, Ease::InBack, Ease::InOutCirc, Ease::OutSine}) {
        tf.SetLocalPosition({0.3f, 0, 0});
        // The returned handle is dropped on purpose: letting go of it does not stop the tween.
        tween::LocalMove(tf, {7.1f, 0, 0}, 0.35f).SetEase(e);
        Run(0.4f, 1.0f / 60.0f);
        EXPECT_EQ(X(), 7.1f);
    }
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    // With one-second loops, the whole part of the time is the loop index and the fraction is the
    // progress. Yoyo runs odd loops backwards: at 11.25 s loop 11 is a quarter of the way back
    // from 10, giving 7.5, while at 2.25 s loop 2 runs forwards and gives 2.5.
    struct Case {
        LoopType type;
        int loops;
        float at;
        float x;
        bool active;
    } cases[] = {
        {LoopType::Restart, 3, 1.25f, 2.5f, true},   {LoopType::Restart, 3, 2.5f, 5.0f, true},
        {LoopType::Restart, 3, 3.0f, 10.0f, false},  {LoopType::Yoyo, 3, 1.25f, 7.5f, true},  // second loop runs back
        {LoopType::Yoyo, 3, 2.25f, 2.5f, true},      {LoopType::Yoyo, 3, 3.0f, 10.0f, false},
        {LoopType::Yoyo, 2, 2.0f, 0.0f, false},  // an even number of yoyo loops ends at the start
        {LoopType::Restart, -1, 10.25f, 2.5f, true}, {LoopType::Yoyo, -1, 11.25f, 7.5f, true},
    };
    for (const auto& c : cases) {
        Scene s;
        GameObject* o = s.CreateObject("Looping");
        Tween t = tween::LocalMove(o->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        // The cast truncates, which is exact here because every time in the table is a multiple of
        // 0.25.
        for (int i = 0; i < static_cast<int>(c.at / 0.25f); ++i) s.Tick(0.25f);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops) + " at " +
                     std::to_string(c.at));
        EXPECT_NEAR(o->transform().localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(t.IsActive(), c.active);
    }
}

TEST_F(TweenTest, ChangeEndValueMidWayGoesOnFromTheCurrentValue) {
    Tween t = MoveX(10, 1.0f);
    Run(0.5f);
    ASSERT_NEAR(X(), 5.0f, 1e-5f);
    t.ChangeEndValue(Vec3{20, 0, 0});  // restart from 5, the whole duration again
    Run(0.5f);
    // Half of the restarted second covers half of the way from 5 to 20, so x is 5 + 7.5 = 12.5.
    // The tween then ends 1.5 s after it was created.
    EXPECT_NEAR(X(), 12.5f, 1e-5f);
    Run(0.5f);
    EXPECT_NEAR(X(), 20.0f, 1e-5f);
    EXPECT_FALSE(t.IsActive());

    // Keeping the time: start and clock stay, only the end moves.
    tf.SetLocalPosition({0, 0, 0});
    Tween k = MoveX(10, 1.0f);
    Run(0.5f);
    // With false the start stays 0 and the clock stays at 0.5 s, so at 0.75 s x is 0.75 * 20 = 15.
    // A restart from 5 would give 8.75 instead.
    k.ChangeEndValue(Vec3{20, 0, 0}, false);
    Run(0.25f);
    EXPECT_NEAR(X(), 15.0f, 1e-5f);
}

TEST_F(TweenTest, AKeptTweenFollowsATargetRetargetedEveryFrame) {
    // The soldier pattern: created once, never killed on completion, retargeted each frame.
    Tween follow = tween::Move(tf, Vec3{}, 0.2f).SetAutoKill(false).SetEase(Ease::Linear);
    // The first run goes from the origin to the origin and is over after 0.2 s. Without auto-kill
    // the tween is then complete and still active, which is the state a retarget has to wake it
    // from.
    Run(0.5f, 0.1f);
    EXPECT_TRUE(follow.IsActive());
    EXPECT_TRUE(follow.IsComplete());
    for (int frame = 1; frame <= 10; ++frame) {
        // Retargeting restarts the 0.2 s run from the current position, so a 0.1 s frame covers
        // half of the remaining way: 0 to 0.5 in the first frame, then (0.5 + 2) / 2 = 1.25 in the
        // second.
        follow.ChangeEndValue(Vec3{static_cast<float>(frame), 0, 0});
        scene.Tick(0.1f);
        EXPECT_TRUE(follow.IsPlaying());
    }
    // Chasing a target moving 1 per frame with half the lag covered per frame: x_n = (x_(n-1) + n) / 2.
    float expected = 0;
    for (int frame = 1; frame <= 10; ++frame) expected = (expected + static_cast<float>(frame)) / 2;
    EXPECT_NEAR(tf.position().x, expected, 1e-4f);
    // With no more retargeting the last run gets its remaining 0.1 s and reaches 10. The spare
    // frame shows that it stays there.
    Run(0.2f, 0.1f);
    EXPECT_NEAR(tf.position().x, 10.0f, 1e-5f);
    EXPECT_TRUE(follow.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    struct Case {
        bool complete;
        float x;
        int completions;
    } cases[] = {{false, 5.0f, 0}, {true, 10.0f, 1}};
    for (const auto& c : cases) {
        // The object is shared by both rows, and the earlier row leaves it away from the origin.
        tf.SetLocalPosition({0, 0, 0});
        int completed = 0;
        Tween t = MoveX(10, 1.0f).OnComplete([&] { ++completed; });
        Run(0.5f);
        t.Kill(c.complete);
        // Running past the planned end proves that the killed tween has really stopped, whether it
        // was left at 5 or jumped to 10.
        Run(1.0f);
        EXPECT_NEAR(X(), c.x, 1e-5f);
        EXPECT_EQ(completed, c.completions);
        EXPECT_FALSE(t.IsActive());
        // The handle stays safe and does nothing.
        t.ChangeEndValue(Vec3{50, 0, 0});
        t.Restart();
        t.Complete();
        t.Kill(true);
        Run(0.5f);
        EXPECT_NEAR(X(), c.x, 1e-5f);
        EXPECT_EQ(completed, c.completions);
    }
}

TEST_F(TweenTest, CallbacksFireOnceAndUpdatesEveryStep) {
    int completed = 0, updates = 0;
    Tween t = MoveX(10, 1.0f).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
    Run(0.5f);
    // Completing by hand at 0.5 s jumps to the end, runs an update and the completion, and removes
    // the tween. The second Complete further down therefore finds nothing to do.
    t.Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Run(2.0f);
    t.Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 3);  // two frames and the jump to the end

    // A kept tween completes once per run, and again after Restart.
    completed = 0;
    // This tween starts from x = 10, where the first one ended. It runs for twice its duration, so
    // a completion repeated in idle frames would be counted.
    Tween kept = MoveX(3, 0.5f).SetAutoKill(false).OnComplete([&] { ++completed; });
    Run(1.0f);
    EXPECT_EQ(completed, 1);
    // Restart writes the start value straight away, so the check below needs no tick in between.
    kept.Restart();
    EXPECT_NEAR(X(), 10.0f, 1e-5f);  // back at its start value at once
    Run(1.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    // The body is a child of the soldier, so destroying the soldier takes both along, and the
    // tweens on the child must die too.
    GameObject* soldier = scene.CreateObject("Soldier", &tf);
    GameObject* body = scene.CreateObject("Body", &soldier->transform());
    int callbacks = 0;
    Tween move = tween::Move(soldier->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; });
    Tween spin = tween::LocalRotate(body->transform(), Quat::Euler(0, 90, 0), 1.0f).OnUpdate([&] { ++callbacks; });
    // This tween is tied to the object itself and only calls a function, so it depends on the
    // owner's lifetime although it writes to no transform.
    Tween fade = tween::Value(*body, 0, 1, 1.0f, [&](float) { ++callbacks; });
    Run(0.25f);
    callbacks = 0;
    scene.Destroy(soldier);
    Run(0.25f);  // the object is freed at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // The baseline is taken after the frame that frees the object, because callbacks may still run
    // earlier in that frame. From here on the count must not change.
    int afterFree = callbacks;
    move.Kill(true);  // nothing to complete: the target is gone
    Run(2.0f);
    EXPECT_EQ(callbacks, afterFree);
    EXPECT_EQ(scene.System<TweenManager>().Count(), 0u);
}

TEST_F(TweenTest, KillByTargetLeavesOtherObjectsTweens) {
    GameObject* other = scene.CreateObject("Other");
    Tween a = tween::Scale(tf, 2.0f, 1.0f);
    Tween b = tween::LocalMove(tf, {1, 1, 1}, 1.0f);
    Tween c = tween::Scale(other->transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    // Kill by target returns how many tweens it ended. Passing true completes them first, so the
    // scale is already 2 without a tick.
    EXPECT_EQ(tween::Kill(tf, true), 2);
    EXPECT_EQ(tf.localScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    Run(0.5f);
    // The tween on the other object was left alone and is half way from 1 to 2.
    EXPECT_NEAR(other->transform().localScale().x, 1.5f, 1e-5f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameClockTweensOnly) {
    Tween scaled = MoveX(10, 1.0f);
    GameObject* ui = scene.CreateObject("Ui");
    // SetUpdate(true) puts this tween on the unscaled clock, so the time scale does not touch it.
    Tween unscaled = tween::LocalMove(ui->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Run(0.25f);
    scene.SetTimeScale(0.0f);
    Run(0.5f);
    // The game clock stopped at 0.25 s, giving 2.5, while the unscaled one went on to 0.75 s,
    // giving 7.5.
    EXPECT_NEAR(X(), 2.5f, 1e-5f);
    EXPECT_NEAR(ui->transform().localPosition().x, 7.5f, 1e-5f);
    scene.SetTimeScale(0.5f);
    // At half speed, 0.5 s of frames add just 0.25 s of game time, which brings x from 2.5 to 5.
    Run(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-5f);
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween t = MoveX(10, 1.0f);
    Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Run(1.0f);
    EXPECT_NEAR(X(), 2.5f, 1e-5f);
    t.Play();
    // Time spent paused is not made up: after one more frame x is 5, although 1.5 s have passed on
    // the scene clock.
    Run(0.25f);
    EXPECT_NEAR(X(), 5.0f, 1e-5f);
}

TEST_F(TweenTest, RotationsSlerpAndEulerTurnsGoBeyond360) {
    Tween r = tween::Rotate(tf, Quat::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(Quat::Angle(tf.rotation(), Quat::Identity()), 45.0f, 1e-3f);
    // The tween is only half done. Left alive, it would keep writing the same rotation as the next
    // one.
    r.Kill();

    tf.SetLocalRotation(Quat::Identity());
    // As orientations, 0 and 360 degrees are the same, so a slerp between them would not move.
    // Interpolating the angles gives the full turn: 90 after a quarter and 180 after a half.
    tween::LocalRotateEuler(tf, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(tf.localRotation().EulerAngles().y, 90.0f, 1e-3f);
    Run(0.25f);
    EXPECT_NEAR(Quat::Angle(tf.localRotation(), Quat::Identity()), 180.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(Quat::Angle(tf.localRotation(), Quat::Identity()), 0.0f, 1e-2f);
}

TEST_F(TweenTest, ACurveEaseEndingAtZeroReturnsToTheStart) {
    // The curve peaks at 1 in the middle and falls back to 0. The 0.5 s move is therefore at its
    // target after 0.25 s, and at its end the curve's last value, 0, puts it exactly on the start
    // instead of the end value.
    AnimationCurve jump({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)});
    tf.SetLocalPosition({1, 0, 0});
    tween::LocalMove(tf, {1, 2, 0}, 0.5f).SetEase(jump);
    Run(0.25f, 0.125f);
    EXPECT_NEAR(tf.localPosition().y, 2.0f, 1e-5f);
    Run(0.25f, 0.125f);
    EXPECT_EQ(tf.localPosition(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, GenericSettersAndRetargetTypeChecks) {
    struct Panel : Component {
        Vec2 size{100, 50};
        Color tint{1, 1, 1, 0};
    };
    auto* panel = box->AddComponent<Panel>();
    // The getter supplies the start value and the setter receives each step. The first argument
    // ties the tween to the component, which matters because the lambdas hold a raw pointer to it.
    tween::To<Vec2>(
        *panel, [panel] { return panel->size; }, [panel](Vec2 v) { panel->size = v; }, Vec2{200, 150}, 1.0f)
        .SetEase(Ease::Linear);
    Tween tint =
        tween::To<Color>(
            *panel, [panel] { return panel->tint; }, [panel](Color c) { panel->tint = c; }, Color{1, 0, 0, 1}, 1.0f)
            .SetEase(Ease::Linear);
    Run(0.5f);
    // Each channel is interpolated on its own: 100 to 200 gives 150, 50 to 150 gives 100, green
    // falls from 1 to 0.5 and alpha rises from 0 to 0.5.
    EXPECT_NEAR(panel->size.x, 150.0f, 1e-4f);
    EXPECT_NEAR(panel->size.y, 100.0f, 1e-4f);
    EXPECT_NEAR(panel->tint.g, 0.5f, 1e-5f);
    EXPECT_NEAR(panel->tint.a, 0.5f, 1e-5f);

    LogCapture log;
    // A value of the wrong type is refused with a warning and the tween keeps its old target, so
    // it still ends on the original colour.
    tint.ChangeEndValue(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween.ChangeEndValue: the tween animates a Color, not a float"));
    Run(0.5f);
    EXPECT_EQ(panel->tint, (Color{1, 0, 0, 1}));

    // Destroying the component alone stops its tweens; the getters are never called again.
    tween::To<Vec2>(
        *panel, [panel] { return panel->size; }, [panel](Vec2 v) { panel->size = v; }, Vec2{0, 0}, 1.0f);
    // Only the component goes, and its object stays. The tween has to watch the component it was
    // given, not the object that holds it.
    scene.Destroy(panel);
    Run(1.0f);
    EXPECT_EQ(scene.System<TweenManager>().Count(), 0u);
}

TEST_F(TweenTest, PunchOscillatesAroundTheStartAndEndsOnIt) {
    // Elasticity limits the swing to the far side of the start. With a punch of 1 from scale 2,
    // the value may fall to 1 at elasticity 1, to 1.5 at 0.5, and not below 2 at 0.
    struct Case {
        float elasticity;
        bool goesBelowStart;
    } cases[] = {{1.0f, true}, {0.5f, true}, {0.0f, false}};
    for (const auto& c : cases) {
        tf.SetLocalScale({2, 2, 2});
        tween::PunchScale(tf, {0, 1, 0}, 0.5f, 10, c.elasticity).SetEase(Ease::Linear);
        float highest = 2, lowest = 2;
        // Thirty frames of 1/60 s add up to the 0.5 s duration, so the last tick finishes the
        // punch and the scale is back on its start.
        for (int i = 0; i < 30; ++i) {
            scene.Tick(1.0f / 60.0f);
            highest = std::max(highest, tf.localScale().y);
            lowest = std::min(lowest, tf.localScale().y);
            // The punch has no x part, so x must stay exactly 2 and not merely close to it.
            EXPECT_EQ(tf.localScale().x, 2.0f);
        }
        SCOPED_TRACE(c.elasticity);
        EXPECT_NEAR(highest, 3.0f, 0.02f);  // the first swing is the full punch
        // The margin of 0.05 keeps tiny rounding below the start from counting as a swing.
        EXPECT_EQ(lowest < 2.0f - 0.05f, c.goesBelowStart);
        EXPECT_GE(lowest, 2.0f - c.elasticity - 1e-5f);
        EXPECT_EQ(tf.localScale(), (Vec3{2, 2, 2}));
    }
}

}  // namespace
