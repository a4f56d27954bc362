// Routines: when they run, what they wait on, and what stops them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::Scene;
using Lines = std::vector<std::string>;

// Adds nothing to Component. Routines are started, stopped and ended through a component, so the
// tests need a concrete one to own them.
class Host : public Component {};

// Notes when a routine's frame is released, so stopped routines are seen to let go of their locals.
struct FrameGuard {
    // Must outlive the coroutine frame, because the destructor writes through it whenever that
    // frame is released.
    Lines* log;
    std::string tag;
    // Runs both when a body ends and when a suspended frame is destroyed. In Steps the two can be
    // told apart: only a body that reached its end writes "done" just before this line.
    ~FrameGuard() { log->push_back(tag + " freed"); }
};

// Writes one numbered line per step and waits a frame after each, so n steps take n ticks to
// finish. With tag "a" and 2 steps, starting writes "a0", the first tick "a1", the second "a done"
// and "a freed". The tag is taken by value so that it lives in the coroutine frame; a reference to
// a temporary such as "r" + std::to_string(i) would dangle after the first wait.
Routine Steps(Lines* log, std::string tag, int steps) {
    FrameGuard guard{log, tag};
    for (int i = 0; i < steps; ++i) {
        log->push_back(tag + std::to_string(i));
        co_await NextFrame{};
    }
    log->push_back(tag + " done");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is a static setting rather than part of the scene, so it would outlast the test if
        // TearDown did not turn it back on.
        engine::Log::SetConsoleEnabled(false);
        go = scene.CreateObject("host");
        host = go->AddComponent<Host>();
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    // Empties the log as it returns it, so each expectation covers just the lines written since
    // the previous call.
    Lines Take() { return std::exchange(log, {}); }
    // Lines left untaken before the tick are returned too, which is why tests call Take first when
    // the start-up lines do not matter.
    Lines TickAndTake() {
        scene.Tick(0.25f);
        return Take();
    }

    // Members are destroyed in reverse order of declaration, so this has to stay declared before
    // scene.
    Lines log;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    GameObject* go = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOnceAFrame) {
    engine::RoutineId id = host->StartRoutine(Steps(&log, "a", 2));
    // 0 is the id that a refused start returns.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Take(), Lines{"a0"});
    EXPECT_EQ(TickAndTake(), Lines{"a1"});
    EXPECT_TRUE(scene.routines().IsRunning(id));
    // The parentheses keep the preprocessor from splitting the braced list at its comma into
    // separate macro arguments.
    EXPECT_EQ(TickAndTake(), (Lines{"a done", "a freed"}));
    EXPECT_FALSE(scene.routines().IsRunning(id));
    EXPECT_EQ(scene.routines().Count(), 0u);
    EXPECT_EQ(TickAndTake(), Lines{});
}

// Writes the frame number only once the wait is over, so the caller's value stays untouched for a
// wait that does not end. Both pointers are used after the suspension and must still be valid
// then.
Routine WaitThenMark(int* resumedAtFrame, const Scene* scene, bool realtime, float seconds) {
    if (realtime) co_await engine::WaitForSecondsRealtime{seconds};
    else co_await engine::WaitForSeconds{seconds};
    *resumedAtFrame = scene->time().frameCount;
}

TEST_F(RoutineTest, TimedWaitsFollowTheirClock) {
    struct Case {
        float timeScale;
        bool realtime;
        float seconds;
        int resumeFrame;  // with frames of 0.25 s; -1: never
    };
    // At scale 0.5 a frame adds 0.125 s of game time, so 1 s takes 8 frames, while the realtime
    // wait still gains 0.25 s a frame and takes 4. At scale 0 game time stands still and only the
    // realtime wait ends. These steps are exact in binary floating point, so the sums reach 1.0
    // without rounding.
    const Case cases[] = {
        {1.0f, false, 1.0f, 4}, {0.5f, false, 1.0f, 8}, {0.0f, false, 1.0f, -1},
        {0.5f, true, 1.0f, 4},  {0.0f, true, 1.0f, 4},  {1.0f, false, 0.0f, 1},  // never in the frame it began
    };
    for (const Case& c : cases) {
        Scene s;
        Host* h = s.CreateObject("h")->AddComponent<Host>();
        s.SetTimeScale(c.timeScale);
        // The same value marks "never" in the cases, so a wait that does not end matches by
        // leaving it alone.
        int resumed = -1;
        h->StartRoutine(WaitThenMark(&resumed, &s, c.realtime, c.seconds));
        // The cap of 100 ends the case whose wait never finishes; the others leave the loop as
        // soon as the routine has written its frame.
        for (int i = 0; i < 100 && resumed < 0; ++i) s.Tick(0.25f);
        EXPECT_EQ(resumed, c.resumeFrame)
            << "scale " << c.timeScale << (c.realtime ? " realtime " : " game ") << c.seconds << " s";
    }
}

// The condition holds a pointer to the caller's flag rather than a copy of its value, so a change
// made between ticks is seen at the next check. The flag must live until the wait is over.
Routine WaitOn(Lines* log, bool* flag, bool until) {
    if (until) co_await engine::WaitUntil{[flag] { return *flag; }};
    else co_await engine::WaitWhile{[flag] { return *flag; }};
    log->push_back("resumed");
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckTheirConditionEachFrame) {
    for (bool until : {true, false}) {
        bool flag = !until;  // the routine waits while flag differs from `until`
        host->StartRoutine(WaitOn(&log, &flag, until));
        EXPECT_EQ(TickAndTake(), Lines{}) << until;
        EXPECT_EQ(TickAndTake(), Lines{}) << until;
        // This ends either wait: true satisfies WaitUntil, false ends WaitWhile. The routine then
        // finishes in the next tick, before flag goes out of scope.
        flag = until;
        EXPECT_EQ(TickAndTake(), Lines{"resumed"}) << until;
    }
}

Routine Grandchild(Lines* log) {
    log->push_back("g0");
    co_await NextFrame{};
    log->push_back("g1");
}

Routine Child(Lines* log) {
    FrameGuard guard{log, "child"};
    log->push_back("c0");
    // The nested routine runs to its first wait at once, so "g0" comes out before StartRoutine
    // returns. When it ends, this body goes on in the same tick, with no extra frame between "g1"
    // and "c1".
    co_await Grandchild(log);
    log->push_back("c1");
    co_await NextFrame{};
    log->push_back("c2");
}

Routine Parent(Lines* log) {
    log->push_back("p0");
    co_await Child(log);
    log->push_back("p1");
    co_await NextFrame{};
    log->push_back("p2");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    host->StartRoutine(Parent(&log));
    EXPECT_EQ(Take(), (Lines{"p0", "c0", "g0"}));
    EXPECT_EQ(TickAndTake(), (Lines{"g1", "c1"}));
    // Child's frame is released before Parent continues, so its locals are already gone when "p1"
    // is written.
    EXPECT_EQ(TickAndTake(), (Lines{"c2", "child freed", "p1"}));
    EXPECT_EQ(TickAndTake(), Lines{"p2"});
}

TEST_F(RoutineTest, StopRoutineFromOutsideReleasesTheWholeStack) {
    engine::RoutineId nested = host->StartRoutine(Parent(&log));
    engine::RoutineId plain = host->StartRoutine(Steps(&log, "s", 5));
    Take();
    host->StopRoutine(nested);
    // Only Child holds a guard, so this single line shows that stopping the outer routine also
    // reached the one nested in it.
    EXPECT_EQ(Take(), Lines{"child freed"});
    EXPECT_EQ(TickAndTake(), Lines{"s1"});
    host->StopRoutine(plain);
    EXPECT_EQ(Take(), Lines{"s freed"});
    EXPECT_EQ(TickAndTake(), Lines{});
    EXPECT_EQ(scene.routines().Count(), 0u);
    host->StopRoutine(plain);  // stopping twice is harmless
}

// A few routines stopped among many (as in a battle, where soldiers fall every frame) are
// left in place for a while: they must stay stopped, and the others run on in order, found
// by id and stopped with their owner.
TEST_F(RoutineTest, AFewStoppedAmongManyStayStoppedAndTheRestRunInOrder) {
    std::vector<engine::RoutineId> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(host->StartRoutine(Steps(&log, "r" + std::to_string(i), 3)));
    Host* other = scene.CreateObject("other")->AddComponent<Host>();
    other->StartRoutine(Steps(&log, "o", 3));
    Take();
    host->StopRoutine(ids[3]);
    host->StopRoutine(ids[11]);
    EXPECT_EQ(Take(), (Lines{"r3 freed", "r11 freed"}));
    Lines expected;
    // Each surviving routine is at its second step, hence the trailing "1": "r01", "r11", "r21",
    // "r41" and so on, in the order they were started.
    for (int i = 0; i < 20; ++i)
        if (i != 3 && i != 11) expected.push_back("r" + std::to_string(i) + "1");
    expected.push_back("o1");
    EXPECT_EQ(TickAndTake(), expected);
    EXPECT_FALSE(scene.routines().IsRunning(ids[3]));
    EXPECT_TRUE(scene.routines().IsRunning(ids[12]));
    // 20 of host's routines less the 2 stopped, plus 1 of other's.
    EXPECT_EQ(scene.routines().Count(), 19u);
    // A routine started now runs after all of them; stopping the owner stops only its own.
    other->StartRoutine(Steps(&log, "n", 3));
    host->StopAllRoutines();
    EXPECT_EQ(Take().size(), 1u + 18u);  // "n0" and the freed frames
    EXPECT_EQ(TickAndTake(), (Lines{"o2", "n1"}));
    EXPECT_EQ(scene.routines().Count(), 2u);
}

Routine StopsEverything(Lines* log, Host* host) {
    FrameGuard guard{log, "stopper"};
    co_await NextFrame{};
    // This stops the running routine as well. Its frame cannot be released while the body is
    // executing, so the body carries on to the next co_await and is freed there.
    host->StopAllRoutines();
    log->push_back("goes on to its next wait");
    co_await NextFrame{};
    log->push_back("never");
}

TEST_F(RoutineTest, RoutineStoppingAllRoutinesOfItsOwnerFromInside) {
    Host* other = scene.CreateObject("other")->AddComponent<Host>();
    host->StartRoutine(Steps(&log, "before", 5));
    host->StartRoutine(StopsEverything(&log, host));
    host->StartRoutine(Steps(&log, "after", 5));
    other->StartRoutine(Steps(&log, "other", 5));
    Take();
    // "before" has already resumed when the stopper runs, so it writes its line and is then freed;
    // "after" is freed before its turn and writes no "after1". The other component's routine is
    // untouched.
    EXPECT_EQ(TickAndTake(),
              (Lines{"before1", "before freed", "after freed", "goes on to its next wait", "stopper freed", "other1"}));
    EXPECT_EQ(TickAndTake(), Lines{"other2"});
    EXPECT_EQ(scene.routines().Count(), 1u);
}

Routine StopsItselfWhileWaiting(Lines* log, Host* host) {
    co_await engine::WaitUntil{[host] {
        // The routine is stopped while its own condition is being evaluated. Returning true
        // afterwards must not resume it.
        host->StopAllRoutines();
        return true;
    }};
    log->push_back("never");
}

TEST_F(RoutineTest, WaitConditionThatStopsItsOwnRoutine) {
    host->StartRoutine(StopsItselfWhileWaiting(&log, host));
    EXPECT_EQ(TickAndTake(), Lines{});
    EXPECT_EQ(TickAndTake(), Lines{});
    EXPECT_EQ(scene.routines().Count(), 0u);
}

// Each inner routine writes "x0" during its StartRoutine call, so routines are being added while
// the spawner itself is still in its first run.
Routine Spawner(Lines* log, Host* host, int count) {
    for (int i = 0; i < count; ++i) host->StartRoutine(Steps(log, "x", 1));
    co_await NextFrame{};
    log->push_back("spawner resumed");
}

TEST_F(RoutineTest, RoutinesStartedFromInsideARoutineAllRun) {
    host->StartRoutine(Spawner(&log, host, 100));
    EXPECT_EQ(Take().size(), 100u);
    Lines next = TickAndTake();
    // The spawner resumes ahead of the 100 routines it started, although they reached their first
    // wait before it did.
    EXPECT_EQ(next.front(), "spawner resumed");
    EXPECT_EQ(std::count(next.begin(), next.end(), "x done"), 100);
}

Routine Counter(int* resumes) {
    for (;;) {
        co_await NextFrame{};
        ++*resumes;
    }
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerButNotWhenOnlyTheComponentIsDisabled) {
    struct Case {
        const char* what;
        std::function<void(Scene&, GameObject& parent, GameObject& obj, Host& h)> act;
        // Whether the routine should still resume after act has been applied.
        bool keepsRunning;
        // Set for the two deactivation cases, where the object still exists and can be switched on
        // again.
        bool reactivate = false;
    };
    const Case cases[] = {
        {"component disabled", [](Scene&, GameObject&, GameObject&, Host& h) { h.SetEnabled(false); }, true},
        {"object deactivated", [](Scene&, GameObject&, GameObject& o, Host&) { o.SetActive(false); }, false, true},
        {"parent deactivated", [](Scene&, GameObject& p, GameObject&, Host&) { p.SetActive(false); }, false, true},
        {"object destroyed", [](Scene& s, GameObject&, GameObject& o, Host&) { s.Destroy(&o); }, false},
        {"component destroyed", [](Scene& s, GameObject&, GameObject&, Host& h) { s.Destroy(&h); }, false},
        {"destroyed at once", [](Scene& s, GameObject&, GameObject& o, Host&) { s.DestroyImmediate(&o); }, false},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* parent = s.CreateObject("parent");
        GameObject* obj = s.CreateObject("obj", &parent->transform());
        Host* h = obj->AddComponent<Host>();
        int resumes = 0;
        h->StartRoutine(Counter(&resumes));
        s.Tick(0.25f);
        c.act(s, *parent, *obj, *h);
        s.Tick(0.25f);  // destroy takes effect at the end of this frame
        // Sampled one tick after act, so that a resume during the frame in which a deferred
        // destroy is still pending does not count against the case.
        int afterOne = resumes;
        s.Tick(0.25f);
        s.Tick(0.25f);
        if (c.keepsRunning) EXPECT_EQ(resumes, afterOne + 2) << c.what;
        else EXPECT_EQ(resumes, afterOne) << c.what;
        // Reactivating does not bring a stopped routine back.
        if (c.reactivate) {
            // Either object may be the one that was switched off, so both are set active.
            parent->SetActive(true);
            obj->SetActive(true);
            s.Tick(0.25f);
            EXPECT_EQ(resumes, afterOne) << c.what;
        }
    }
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    engine::LogCapture capture;
    go->SetActive(false);
    EXPECT_EQ(host->StartRoutine(Steps(&log, "a", 1)), 0u);
    // There is no "a freed" either: the guard is built inside the body, which was not entered.
    EXPECT_EQ(Take(), Lines{});  // not a step of it ran
    EXPECT_TRUE(capture.ContainsText("'host' is inactive"));
    EXPECT_EQ(scene.routines().Count(), 0u);
}

// Throws either inside the StartRoutine call or during a later tick, so both callers of the body
// are covered. The guard shows that the frame is released after the throw.
Routine Throws(Lines* log, bool atOnce) {
    FrameGuard guard{log, "thrower"};
    if (!atOnce) co_await NextFrame{};
    throw std::runtime_error("boom");
}

// Here the exception comes from the condition rather than the body. There is no guard, so only the
// log message shows that it happened.
Routine ThrowsInCondition(Lines* log) {
    co_await engine::WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }};
    log->push_back("never");
}

TEST_F(RoutineTest, ExceptionInsideARoutineIsLoggedAndStopsOnlyThatRoutine) {
    engine::LogCapture capture;
    host->StartRoutine(Steps(&log, "calm", 3));
    EXPECT_NO_THROW(host->StartRoutine(Throws(&log, true)));
    EXPECT_EQ(Take(), (Lines{"calm0", "thrower freed"}));
    host->StartRoutine(Throws(&log, false));
    host->StartRoutine(ThrowsInCondition(&log));
    EXPECT_NO_THROW(scene.Tick(0.25f));
    EXPECT_EQ(Take(), (Lines{"calm1", "thrower freed"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Routine stopped by an exception: boom"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Routine stopped by an exception: bad condition"));
    EXPECT_EQ(TickAndTake(), Lines{"calm2"});
    // "calm" has written its third step and is waiting once more, so it is the one still counted.
    EXPECT_EQ(scene.routines().Count(), 1u);
}

}  // namespace
