// The order in which the scene calls components, and what destroying does when.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using Lines = std::vector<std::string>;

// Writes "tag:Callback" into a shared journal; hooks let a test act from inside a callback.
class Probe : public Component {
public:
    Probe(Lines& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    // Optional hooks, one per callback; an empty one is skipped.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    // The journal line is written before the hook runs, so whatever the hook causes appears after
    // it. No member is read once the hook returns, which matters for hooks that destroy their own
    // probe.
    void Note(const char* what, const std::function<void(Probe&)>& hook) {
        _journal.push_back(_tag + ":" + what);
        // A copy, so a hook may replace itself.
        if (auto h = hook) h(*this);
    }
    // Must outlive the probe, because OnDisable and OnDestroy still write here during teardown.
    Lines& _journal;
    std::string _tag;
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // On an active object Awake and OnEnable run inside this call, too early for hooks set on the
    // returned pointer. To hook those two, add the probe while its object is inactive or still
    // being built by a template.
    Probe* Add(GameObject* go, const std::string& tag) { return go->AddComponent<Probe>(journal, tag); }
    // What was written since the last call.
    Lines Take() { return std::exchange(journal, {}); }
    Lines TickAndTake() {
        scene.Tick(0.25f);
        return Take();
    }

    Lines journal;  // outlives the scene, whose teardown still writes to it
    Scene scene{7};
};

TEST_F(SceneLifecycleTest, AwakeAndOnEnableAtAddStartOnceBeforeFirstUpdateInCreationOrder) {
    GameObject* x = scene.CreateObject("x");
    GameObject* y = scene.CreateObject("y");
    Add(x, "a");
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
    Add(y, "b");
    Add(x, "c");  // created last although its object came first
    Take();

    // The starts of a frame come as one group before its first Update, rather than Start and
    // Update alternating component by component.
    EXPECT_EQ(TickAndTake(), (Lines{"a:Start", "b:Start", "c:Start", "a:Update", "b:Update", "c:Update"}));
    EXPECT_EQ(TickAndTake(), (Lines{"a:Update", "b:Update", "c:Update"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectDefersAwakeUntilActivatedEvenForDisabledComponents) {
    GameObject* go = scene.CreateObject("sleeper");
    go->SetActive(false);
    Probe* a = Add(go, "a");
    Probe* b = Add(go, "b");
    b->SetEnabled(false);
    EXPECT_EQ(TickAndTake(), Lines{});

    go->SetActive(true);
    // Awake depends only on the object being active, while OnEnable also needs the component to be
    // enabled, so b gets the first without the second.
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable", "b:Awake"}));
    EXPECT_EQ(TickAndTake(), (Lines{"a:Start", "a:Update"}));
    b->SetEnabled(true);
    EXPECT_EQ(Take(), Lines{"b:OnEnable"});
    // b's Start comes ahead of a's Update even though a was created first, because pending starts
    // are handled before the updates.
    EXPECT_EQ(TickAndTake(), (Lines{"b:Start", "a:Update", "b:Update"}));
    (void)a;
}

TEST_F(SceneLifecycleTest, SetActiveAndSetEnabledCallOnDisableAndOnEnableOnlyOnRealChanges) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    Probe* p = Add(parent, "p");
    Add(child, "c");
    scene.Tick(0.25f);
    Take();

    // One action and the exact lines it should write; an empty list means that the call changed
    // nothing a component can notice.
    struct Step {
        const char* what;
        std::function<void()> act;
        Lines expected;
    };
    // The steps share one scene and each builds on the state left by those before it, so their
    // order matters. Deactivating the parent reports only c, since p was already disabled.
    // Enabling p under the inactive parent is silent and shows up once the parent is activated; c
    // then stays quiet because its own object was switched off in the meantime.
    const std::vector<Step> steps = {
        {"disable p", [&] { p->SetEnabled(false); }, {"p:OnDisable"}},
        {"disable p again", [&] { p->SetEnabled(false); }, {}},
        {"frame without p", [&] { scene.Tick(0.25f); }, {"c:Update"}},
        {"deactivate parent", [&] { parent->SetActive(false); }, {"c:OnDisable"}},
        {"enable p on inactive object", [&] { p->SetEnabled(true); }, {}},
        {"deactivate child under inactive parent", [&] { child->SetActive(false); }, {}},
        {"frame with nothing live", [&] { scene.Tick(0.25f); }, {}},
        {"activate parent", [&] { parent->SetActive(true); }, {"p:OnEnable"}},
        {"activate child", [&] { child->SetActive(true); }, {"c:OnEnable"}},
        // Start ran once already: re-enabling never repeats it.
        {"frame after re-enabling", [&] { scene.Tick(0.25f); }, {"p:Update", "c:Update"}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Take(), s.expected) << s.what;
    }
}

TEST_F(SceneLifecycleTest, StartWaitsForTheFirstFrameTheComponentIsEnabled) {
    GameObject* go = scene.CreateObject("go");
    Probe* a = Add(go, "a");
    a->SetEnabled(false);
    Take();
    EXPECT_EQ(TickAndTake(), Lines{});
    a->SetEnabled(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    // Drops the enable and disable lines of the toggling. The component ends up enabled, and its
    // Start is still owed exactly once.
    Take();
    EXPECT_EQ(TickAndTake(), (Lines{"a:Start", "a:Update"}));
}

TEST_F(SceneLifecycleTest, ComponentAddedDuringUpdateGetsItsFirstUpdateNextFrame) {
    GameObject* go = scene.CreateObject("spawner");
    Probe* a = Add(go, "a");
    a->onUpdate = [&](Probe& self) {
        // Makes the hook fire once, so only one object is spawned. Clearing it while it runs works
        // because Note calls a copy, which keeps the lambda alive until it returns.
        self.onUpdate = nullptr;
        Add(scene.CreateObject("spawned"), "b");
    };
    Take();
    // b wakes inside a's Update, but its Start and first Update are both left to the next frame.
    EXPECT_EQ(TickAndTake(), (Lines{"a:Start", "a:Update", "b:Awake", "b:OnEnable"}));
    EXPECT_EQ(TickAndTake(), (Lines{"b:Start", "a:Update", "b:Update"}));
}

TEST_F(SceneLifecycleTest, TemplateBuildsTheWholeTreeBeforeTheFirstAwake) {
    int childrenSeenInAwake = -1;
    engine::Template tower{"Tower", [&](GameObject& root) {
                               // Nothing wakes while the builder runs, so the onAwake hook can
                               // still be set after Add has returned.
                               Probe* r = Add(&root, "root");
                               r->onAwake = [&](Probe& self) {
                                   childrenSeenInAwake =
                                       static_cast<int>(self.gameObject().GetComponentsInChildren<Probe>(true).size());
                               };
                               GameObject* flag = scene.CreateObject("Flag", &root.transform());
                               Add(flag, "flag");
                               journal.push_back("built");
                           }};
    GameObject* go = scene.Instantiate(tower, engine::Vec3{1, 0, 2}, engine::Quat::Identity());
    EXPECT_EQ(Take(), (Lines{"built", "root:Awake", "root:OnEnable", "flag:Awake", "flag:OnEnable"}));
    // The count includes the root's own probe as well as the flag's. It would be 1 if the root
    // woke before the flag was added.
    EXPECT_EQ(childrenSeenInAwake, 2);
    EXPECT_EQ(go->name(), "Tower");
    EXPECT_EQ(go->transform().position(), (engine::Vec3{1, 0, 2}));
    EXPECT_TRUE(go->activeSelf());

    // The builder still runs in full for an inactive start; the callbacks wait for SetActive. The
    // lambda runs again for each instance, so this tower gets probes of its own.
    tower.activeOnStart = false;
    GameObject* idle = scene.Instantiate(tower);
    EXPECT_EQ(Take(), Lines{"built"});
    idle->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"root:Awake", "root:OnEnable", "flag:Awake", "flag:OnEnable"}));
}

TEST_F(SceneLifecycleTest, DestroyWaitsForTheEndOfTheFrameAndReferencesReadGoneAfterIt) {
    GameObject* killer = scene.CreateObject("killer");
    GameObject* victim = scene.CreateObject("victim");
    Probe* k = Add(killer, "k");
    Probe* v = Add(victim, "v");
    Ref<GameObject> victimRef(victim);
    Ref<Probe> probeRef(v);
    bool readableAfterDestroy = false;
    k->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        scene.Destroy(victim);
        // The raw pointer may still be used here, because Destroy has only marked the object.
        // After the tick only the Ref values may be asked about it.
        readableAfterDestroy = victimRef && victimRef->name() == "victim" && victim->IsDestroying() &&
                               scene.Find("victim") == victim;
    };
    Take();
    const std::size_t before = scene.ObjectCount();

    // v is updated after k and still gets its Update in the frame that condemned it; the teardown
    // follows once the updates are over.
    EXPECT_EQ(TickAndTake(), (Lines{"k:Start", "v:Start", "k:Update", "v:Update", "v:OnDisable", "v:OnDestroy"}));
    EXPECT_TRUE(readableAfterDestroy);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(victimRef, nullptr);
    EXPECT_EQ(scene.Find("victim"), nullptr);
    EXPECT_EQ(scene.ObjectCount(), before - 1);
    EXPECT_EQ(TickAndTake(), Lines{"k:Update"});
}

TEST_F(SceneLifecycleTest, DelayedDestroyRunsOnTheGameClock) {
    struct Case {
        float timeScale;
        int framesAlive;  // frames of 0.25 s that pass with the object still there; -1: never goes
    };
    // At scale 1 the game clock gains 0.25 s a frame and reaches the 1 s delay in the fourth tick,
    // so the object survives 3. At scale 0.5 it gains 0.125 s, goes in the eighth tick and
    // survives 7. At scale 0 the delay does not run down, and the cap of 100 frames ends the loop.
    for (const Case& c : {Case{1.0f, 3}, Case{0.5f, 7}, Case{0.0f, -1}}) {
        Scene s;
        s.SetTimeScale(c.timeScale);
        Ref<GameObject> ref(s.CreateObject("smoke"));
        s.Destroy(ref.get(), 1.0f);
        int frames = 0;
        while (ref && frames < 100) {
            s.Tick(0.25f);
            // The frame in which the object goes is not counted.
            if (ref) ++frames;
        }
        if (c.framesAlive < 0) EXPECT_TRUE(ref) << "time scale " << c.timeScale;
        else EXPECT_EQ(frames, c.framesAlive) << "time scale " << c.timeScale;
    }
}

TEST_F(SceneLifecycleTest, DestroyImmediateFinishesBeforeReturning) {
    GameObject* go = scene.CreateObject("go");
    Probe* a = Add(go, "a");
    Probe* b = Add(go, "b");
    Ref<Probe> aRef(a);
    scene.Tick(0.25f);
    Take();

    scene.DestroyImmediate(a);
    EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(aRef);
    // Only the component was destroyed; its object and the other probe live on, and lookup now
    // finds b.
    EXPECT_EQ(go->GetComponent<Probe>(), b);
    EXPECT_EQ(TickAndTake(), Lines{"b:Update"});

    Ref<GameObject> goRef(go);
    scene.DestroyImmediate(go);
    EXPECT_EQ(Take(), (Lines{"b:OnDisable", "b:OnDestroy"}));
    EXPECT_FALSE(goRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(TickAndTake(), Lines{});
}

TEST_F(SceneLifecycleTest, DestroyingAParentDisablesTheWholeTreeThenDestroysIt) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    GameObject* grandchild = scene.CreateObject("grandchild", &child->transform());
    GameObject* sleeping = scene.CreateObject("sleeping", &parent->transform());
    GameObject* bystander = scene.CreateObject("bystander");
    Add(parent, "p");
    Probe* c = Add(child, "c");
    Probe* off = Add(child, "off");
    off->SetEnabled(false);
    Add(grandchild, "g");
    sleeping->SetActive(false);
    Add(sleeping, "never-awake");
    Add(bystander, "b");
    // Moving out of (or into) a tree that is being destroyed is refused.
    c->onDisable = [&](Probe&) { child->transform().SetParent(&bystander->transform()); };
    // The new object is created under a parent that is already being torn down. The parenting is
    // refused but the object itself is kept, so "late" ends up as a root and survives.
    c->onDestroy = [&](Probe&) { scene.CreateObject("late", &child->transform()); };
    scene.Tick(0.25f);
    Take();
    // Has to exist before the tick, since the refusals are logged during the teardown.
    engine::LogCapture log;
    Ref<GameObject> refs[] = {Ref<GameObject>(parent), Ref<GameObject>(child), Ref<GameObject>(grandchild),
                              Ref<GameObject>(sleeping)};

    scene.Destroy(parent);
    // The teardown makes two passes over the tree, parents first: every OnDisable, then every
    // OnDestroy. "off" was awake but disabled, so it gets only OnDestroy. "never-awake" sat on an
    // inactive object and gets neither.
    EXPECT_EQ(TickAndTake(), (Lines{"p:Update", "c:Update", "g:Update", "b:Update",  // still there this frame
                                    "p:OnDisable", "c:OnDisable", "g:OnDisable",     //
                                    "p:OnDestroy", "c:OnDestroy", "off:OnDestroy", "g:OnDestroy"}));
    for (auto& r : refs) EXPECT_FALSE(r);
    EXPECT_EQ(bystander->transform().childCount(), 0);
    EXPECT_TRUE(log.ContainsText("being destroyed"));
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_NE(scene.Find("late"), nullptr);
    EXPECT_EQ(scene.Find("late")->transform().parent(), nullptr);
    EXPECT_EQ(TickAndTake(), Lines{"b:Update"});
}

TEST_F(SceneLifecycleTest, DestroyingChildThenParentInOneFrameTearsEachDownOnce) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    GameObject* root = scene.CreateObject("root");
    // Gives the destroyed tree a parent that survives, so the test can check at the end that it
    // was taken out of that parent's children.
    parent->transform().SetParent(&root->transform());
    Add(parent, "p");
    Add(child, "c");
    scene.Tick(0.25f);
    Take();
    // The child is asked for first and so is torn down first; the parent's teardown then no longer
    // includes it. The repeated request for the child adds nothing.
    scene.Destroy(child);
    scene.Destroy(parent);
    scene.Destroy(child);
    EXPECT_EQ(TickAndTake(),
              (Lines{"p:Update", "c:Update", "c:OnDisable", "c:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(SceneLifecycleTest, DestroyFromInsideAnotherObjectsOnDestroy) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    GameObject* c = scene.CreateObject("c");
    Probe* pa = Add(a, "a");
    Add(b, "b");
    Add(c, "c");
    // Both requests are made while a is still being torn down. Neither runs inside the hook: c
    // follows as soon as a is finished, and b, though asked for first, comes after c.
    pa->onDestroy = [&](Probe&) {
        scene.Destroy(b);           // this frame still
        scene.DestroyImmediate(c);  // right after a's teardown
    };
    scene.Tick(0.25f);
    Take();
    Ref<GameObject> refs[] = {Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>(c)};

    scene.Destroy(a);
    EXPECT_EQ(TickAndTake(), (Lines{"a:Update", "b:Update", "c:Update", "a:OnDisable", "a:OnDestroy", "c:OnDisable",
                                    "c:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
    for (auto& r : refs) EXPECT_FALSE(r);

    // Outside a frame, a destroy asked for from OnDestroy is done before DestroyImmediate returns.
    GameObject* d = scene.CreateObject("d");
    GameObject* e = scene.CreateObject("e");
    Add(d, "d")->onDestroy = [&](Probe&) { scene.DestroyImmediate(e); };
    Add(e, "e");
    Ref<GameObject> eRef(e);
    Take();
    // e is not torn down within d's OnDestroy, yet it is gone by the time this call returns,
    // without any tick.
    scene.DestroyImmediate(d);
    EXPECT_EQ(Take(), (Lines{"d:OnDisable", "d:OnDestroy", "e:OnDisable", "e:OnDestroy"}));
    EXPECT_FALSE(eRef);
}

TEST_F(SceneLifecycleTest, DestroyFromInsideUpdate) {
    // A component destroying its own object, one destroying another object at once, and one
    // destroying an object whose components come later in this frame's order.
    GameObject* self = scene.CreateObject("self");
    GameObject* other = scene.CreateObject("other");
    GameObject* last = scene.CreateObject("last");
    Probe* s1 = Add(self, "s1");
    Add(self, "s2");
    Probe* o = Add(other, "o");
    Add(last, "l");
    scene.Tick(0.25f);
    Take();

    // Destroys its own object from its first component. The second component, s2, still gets its
    // Update in this frame.
    s1->onUpdate = [&](Probe& me) {
        scene.Destroy(&me.gameObject());
        // Still fully usable for the rest of the frame.
        EXPECT_EQ(me.gameObject().name(), "self");
        EXPECT_TRUE(me.IsDestroying() || me.gameObject().IsDestroying());
    };
    o->onUpdate = [&](Probe&) { scene.DestroyImmediate(last); };
    // l has no Update line: it was destroyed at once by o, before its turn came. The object of s1
    // and s2 was asked for earlier but goes last, since Destroy waits for the end of the frame.
    EXPECT_EQ(TickAndTake(), (Lines{"s1:Update", "s2:Update", "o:Update", "l:OnDisable", "l:OnDestroy", "s1:OnDisable",
                                    "s2:OnDisable", "s1:OnDestroy", "s2:OnDestroy"}));
    // The previous hook must be replaced before the next tick, because it would ask again for an
    // object that is already gone. This one destroys the object whose Update is still running.
    o->onUpdate = [&](Probe& me) { scene.DestroyImmediate(&me.gameObject()); };
    EXPECT_EQ(TickAndTake(), (Lines{"o:Update", "o:OnDisable", "o:OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneLifecycleTest, DestroyImmediateFromOnEnableDuringActivation) {
    // The rest of the activation carries on safely past the destroyed component or object.
    for (bool wholeObject : {false, true}) {
        GameObject* go = scene.CreateObject("go");
        go->SetActive(false);
        // The object was deactivated first so that OnEnable runs in the SetActive call below,
        // after this hook is in place.
        Add(go, "a")->onEnable = [&, go, wholeObject](Probe& me) {
            if (wholeObject) scene.DestroyImmediate(go);
            else scene.DestroyImmediate(&me);
        };
        Add(go, "b");
        Add(go, "c");
        Take();
        go->SetActive(true);
        if (wholeObject) {
            // b and c had not been woken when the object went, so they leave no lines at all.
            EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
        } else {
            EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy", "b:Awake", "b:OnEnable",
                                     "c:Awake", "c:OnEnable"}));
            // The two probes behind the destroyed one were still woken and remain on the object,
            // which is then destroyed so that the next pass starts without it.
            EXPECT_EQ(go->GetComponents<Probe>().size(), 2u);
            scene.DestroyImmediate(go);
        }
        scene.Tick(0.25f);
        Take();
    }
}

TEST_F(SceneLifecycleTest, ClearFromInsideAFrameTearsEverythingDownSafely) {
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = scene.CreateObject("n" + std::to_string(i));
        Add(go, "n");
        // The references are kept apart from the scene, so they can be checked after every object
        // is gone.
        refs.emplace_back(go);
    }
    scene.Tick(0.25f);
    Take();
    // The first probe to be updated clears the scene in the middle of the update pass.
    refs.front()->GetComponent<Probe>()->onUpdate = [&](Probe&) { scene.Clear(); };
    scene.Tick(0.25f);
    Lines lines = Take();
    // Just the first probe's own line, written before its hook ran; the other 199 are torn down
    // without getting their Update. All 200 still receive OnDestroy.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "n:Update"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "n:OnDestroy"), 200);
    for (auto& r : refs) EXPECT_FALSE(r);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(TickAndTake(), Lines{});
}

}  // namespace

// References name one object for good: once it is destroyed they stay empty, even after its
// memory and its place in the table of lives have gone to newer objects.
TEST_F(SceneLifecycleTest, ReferencesToTheDeadStayEmptyWhileTheirPlacesServeNewObjects) {
    // Collects 3 rounds of 50 references, 150 in total, each taken while its object was still
    // alive.
    std::vector<Ref<GameObject>> dead;
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> made;
        // A whole round is created before any of it is destroyed, so its 50 objects exist side by
        // side instead of one place being used over and over.
        for (int i = 0; i < 50; ++i) made.push_back(scene.CreateObject("o" + std::to_string(i)));
        for (GameObject* o : made) dead.emplace_back(o);
        for (GameObject* o : made) scene.DestroyImmediate(o);
        scene.Tick(0.25f);  // memory released, ready for the next round
    }
    std::vector<Ref<GameObject>> alive;
    // As many new objects as there are dead references, and all alive together. If an old
    // reference were matched by its place alone, it could now appear to be alive again.
    for (int i = 0; i < 150; ++i) alive.emplace_back(scene.CreateObject("new"));
    for (const auto& ref : dead) EXPECT_FALSE(ref);
    for (const auto& ref : alive) EXPECT_TRUE(ref);
    // Only the new objects are counted; nothing of the three earlier rounds remains.
    EXPECT_EQ(scene.ObjectCount(), 150u);
}
