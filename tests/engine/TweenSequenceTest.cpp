// Sequences: timeline layout (Append, Join, Insert, intervals, callbacks), start values of
// chained tweens, loops, completion, lifetime with the targets inside, misuse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {
using namespace engine;

// The fixture owns a Scene with four objects, and the tests lay linear tweens of those objects out
// on sequences, tick the scene in fixed steps, and then read transforms, counters and handles. A
// sequence has to be built before its first tick, because that tick locks its layout. The scene's
// TweenManager does the driving, so a test holds a handle just to query or kill. Expected values
// are plain fractions of the distance, since the helpers force a linear ease.
class TweenSequenceTest : public ::testing::Test {
protected:
    Scene scene;
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");
    GameObject* c = scene.CreateObject("C");
    GameObject* d = scene.CreateObject("D");

    // Time is turned into a whole number of frames, so seconds should be a multiple of dt: 3.375 s
    // at 0.125 gives 27 ticks. The default 0.25 is exact in binary, so the summed clock lands
    // exactly on the boundaries between parts.
    void Run(float seconds, float dt = 0.25f) {
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) scene.Tick(dt);
    }
    static Tween Linear(Tween t) { return t.SetEase(Ease::Linear); }
    Tween MoveX(GameObject* o, float x, float duration) {
        return Linear(tween::LocalMove(o->transform(), {x, 0, 0}, duration));
    }
    static float X(GameObject* o) { return o->transform().localPosition().x; }
};

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalsAndCallbacksLayOutOneTimeline) {
    int callbacks = 0, completed = 0;
    float callbackTime = -1;
    Sequence s = tween::Sequence(scene);
    // Append and AppendInterval extend the end, Join starts together with the last appended tween,
    // and Insert takes an absolute time. The length is therefore 1 + 0.5 + 1 = 2.5, as the joined
    // and inserted tweens finish before that.
    s.Append(MoveX(a, 10, 1.0f))                                                   // 0 .. 1
        .AppendInterval(0.5f)                                                      // 1 .. 1.5
        .Append(Linear(tween::LocalMove(b->transform(), {0, 4, 0}, 1)))            // 1.5 .. 2.5
        .Join(Linear(tween::Scale(c->transform(), 3.0f, 0.5f)))                    // 1.5 .. 2
        .Insert(0.25f, Linear(tween::LocalMove(d->transform(), {0, 0, 2}, 0.5f)))  // 0.25 .. 0.75
        .AppendCallback([&] {
            ++callbacks;
            // Reading the scene clock inside the callback proves in which frame it fired, not just
            // that it fired.
            callbackTime = static_cast<float>(scene.time().time);
        })
        .OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    // The seconds are increments, so the checks fall at 0.5, 1.25, 2.0 and 2.5 s. At 2.0 b is half
    // way through its second (y = 2), while c has just finished its shorter joined tween (scale
    // 3).
    struct Step {
        float seconds, ax, by, cScale, dz;
    } steps[] = {
        {0.5f, 5, 0, 1, 1},
        {0.75f, 10, 0, 1, 2},
        {0.75f, 10, 2, 3, 2},
        {0.5f, 10, 4, 3, 2},
    };
    for (const auto& st : steps) {
        Run(st.seconds);
        SCOPED_TRACE(scene.time().time);
        EXPECT_NEAR(X(a), st.ax, 1e-5f);
        EXPECT_NEAR(b->transform().localPosition().y, st.by, 1e-5f);
        EXPECT_NEAR(c->transform().localScale().x, st.cScale, 1e-5f);
        EXPECT_NEAR(d->transform().localPosition().z, st.dz, 1e-5f);
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(callbackTime, 2.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
    // Ticking on past the end shows that a finished sequence replays neither its callback nor its
    // completion.
    Run(1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSequenceTest, ChainedTweensOnOneTargetStartWhereThePreviousEnded) {
    // A bounce: up to 3, then down to 1; the second takes its start (3) when reached.
    Transform& v = a->transform();
    tween::Sequence(*a).Append(Linear(tween::Scale(v, 3.0f, 1.0f))).Append(Linear(tween::Scale(v, 1.0f, 1.0f)));
    // At 1.5 s the second tween is half way from 3 to 1, which gives 2. Had it taken its start
    // when the sequence was built, it would run from 1 to 1 and show 1 there.
    struct Step {
        float seconds, scale;
    } steps[] = {{0.5f, 2}, {0.5f, 3}, {0.5f, 2}, {0.5f, 1}};
    for (const auto& st : steps) {
        Run(st.seconds);
        EXPECT_NEAR(v.localScale().y, st.scale, 1e-5f) << "at " << scene.time().time;
    }
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimelineAndItsCallbacks) {
    // One loop lasts 1 s and moves from 0 to 10. Restart at 1.5 s is half way through the second
    // loop, so x is 5; Yoyo at 1.25 s has come a quarter of the way back, so x is 7.5.
    struct Case {
        LoopType type;
        float at;
        float x;
        int callbacks;
        bool active;
    } cases[] = {
        {LoopType::Restart, 1.5f, 5, 1, true},
        {LoopType::Restart, 2.0f, 10, 2, false},
        {LoopType::Yoyo, 1.25f, 7.5f, 1, true},
        {LoopType::Yoyo, 2.0f, 0, 1, false},  // the turn at the end passes its callback once
    };
    for (const auto& k : cases) {
        // A fresh scene per row starts the clock at zero and keeps the tweens of earlier rows out.
        Scene s;
        GameObject* o = s.CreateObject("O");
        int callbacks = 0;
        Sequence seq = tween::Sequence(s);
        seq.Append(Linear(tween::LocalMove(o->transform(), {10, 0, 0}, 1.0f)))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, k.type);
        for (int i = 0; i < static_cast<int>(std::lround(k.at / 0.25f)); ++i) s.Tick(0.25f);
        SCOPED_TRACE(std::to_string(static_cast<int>(k.type)) + " at " + std::to_string(k.at));
        EXPECT_NEAR(o->transform().localPosition().x, k.x, 1e-5f);
        EXPECT_EQ(callbacks, k.callbacks);
        EXPECT_EQ(seq.IsActive(), k.active);
    }
}

TEST_F(TweenSequenceTest, KillWithCompleteOfAnEndlessSequenceJumpsToTheEndOfItsLoop) {
    int completed = 0;
    Sequence s = tween::Sequence(scene);
    s.Append(MoveX(a, 10, 0.75f)).Append(MoveX(b, 10, 0.75f)).SetLoops(-1).OnComplete([&] { ++completed; });
    // A loop lasts 1.5 s, so 3.375 s leaves 0.375 s, half of the first 0.75 s part. The finer step
    // is needed because 0.375 is no multiple of 0.25. By then b is back at its start value for the
    // new loop.
    Run(3.375f, 0.125f);  // 2 loops and half of the first part
    EXPECT_NEAR(X(a), 5.0f, 1e-5f);
    EXPECT_NEAR(X(b), 0.0f, 1e-5f);
    // An endless sequence has no last loop to jump to, so completing means finishing the current
    // one: both parts land exactly on 10 and OnComplete runs once.
    s.Kill(true);
    EXPECT_EQ(X(a), 10.0f);
    EXPECT_EQ(X(b), 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, NestedSequencesKeepTheirOffsets) {
    Sequence inner = tween::Sequence(scene);
    inner.Append(MoveX(a, 10, 1.0f));
    Sequence outer = tween::Sequence(scene);
    // The inner sequence takes up 0.5 to 1.5 and b's tween 1.5 to 2.5. At 1.0 s a is half way
    // through its own second, and at 2.0 s b is half way to 4.
    outer.AppendInterval(0.5f).Append(inner).Append(MoveX(b, 4, 1.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Run(1.0f);
    EXPECT_NEAR(X(a), 5.0f, 1e-5f);
    Run(1.0f);
    EXPECT_NEAR(X(a), 10.0f, 1e-5f);
    EXPECT_NEAR(X(b), 2.0f, 1e-5f);
    EXPECT_EQ(scene.System<TweenManager>().Count(), 1u);  // nested ones count with their sequence
}

TEST_F(TweenSequenceTest, DiesSilentlyWhenATargetInsideIsDestroyed) {
    int completed = 0, late = 0, touches = 0;
    // The callback and the Float tween after it both fall at 1.0 s. DestroyImmediate makes b
    // vanish between them within one step, so the sequence has to notice the loss before it reads
    // a start value. The getter counts as well as the setter, so even a single read would show up
    // in touches.
    Sequence s = tween::Sequence(scene);
    s.Append(MoveX(a, 10, 1.0f))
        .AppendCallback([&] { scene.DestroyImmediate(b); })  // b is gone right here...
        .Append(tween::Float(
            *b, [&] { return static_cast<float>(++touches); }, [&](float) { ++touches; }, 10, 1))
        .Append(MoveX(b, 10, 1.0f))  // ...so neither of these may touch it
        .AppendCallback([&] { ++late; })
        .OnComplete([&] { ++completed; });
    Run(3.0f);
    EXPECT_FALSE(s.IsActive());
    // The part that had already finished keeps its result; dying does not roll a back.
    EXPECT_EQ(X(a), 10.0f);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(late, 0);

    // A sequence made for a target dies with it, even holding only callbacks.
    Sequence owned = tween::Sequence(*c);
    owned.AppendInterval(1.0f).AppendCallback([&] { ++late; }).OnComplete([&] { ++completed; });
    // Stop at 0.5 s, before the callback due at 1.0 s, then destroy the owner and run beyond that
    // time.
    Run(0.5f);
    scene.Destroy(c);
    Run(1.0f);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(late, 0);
}

TEST_F(TweenSequenceTest, MisuseIsRefusedWithAWarning) {
    LogCapture log;
    Tween playing = MoveX(a, 1, 1.0f);
    // One frame sets the standalone tween going, and a tween in that state can no longer be placed
    // on a timeline.
    Run(0.25f);
    Sequence s = tween::Sequence(scene);
    s.Append(playing);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sequence.Append: the tween is already playing"));

    Tween fresh = MoveX(b, 1, 1.0f);
    // This append is accepted because s has not been ticked yet. It also makes fresh a nested
    // tween, which is why the other sequence must refuse it.
    s.Append(fresh);
    Sequence other = tween::Sequence(scene);
    other.Join(fresh);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sequence.Join: the tween is already in a sequence"));
    fresh.Pause();  // nested tweens follow their sequence
    EXPECT_TRUE(fresh.IsPlaying());

    // The first frame of s closes its layout, so the interval below comes too late.
    Run(0.25f);
    s.AppendInterval(1.0f);
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "Sequence.AppendInterval: the sequence is already playing or nested; build it before its first frame"));
    // Only fresh counts towards the 1 s; the refused tween and the refused interval added nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

}  // namespace
