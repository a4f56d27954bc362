// The global-instance bases: lookup, creation, duplicates, quitting, and settings assets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/common/Singleton.h"
#include "game/common/SingletonAsset.h"

namespace Testing::Managers {
// Namespaced like the real managers, so the messages show the short type name.
class FlowKeeper : public Plumwick::Base::Singleton<FlowKeeper> {
public:
    // Read while an instance wakes, so a test must set it before the instance is created. It is
    // static and outlives the test, which is why TearDown clears it.
    static inline bool AskInAwake = false;
    int awakenings = 0;
    FlowKeeper* seenInAwake = nullptr;

protected:
    // Asking for the instance from here re-enters the lookup while the first call may still be
    // creating this very object. The count shows whether that led to a second start-up.
    void OnAwake() override {
        ++awakenings;
        if (AskInAwake) seenInAwake = Instance();
    }
};
}  // namespace Testing::Managers

namespace {

using engine::LogLevel;
using Plumwick::Base::Singleton;
using Testing::Managers::FlowKeeper;

const std::string kQuitting =
    "[Singleton<FlowKeeper>] Instance will not be returned because the application is quitting.";
const std::string kCreated =
    "[Singleton<FlowKeeper>] An instance is needed in the scene and no existing instances were found, so a new "
    "instance will be created.";
// The count is part of the text, so this matches only when exactly 2 instances were found.
const std::string kTwoFound =
    "[Singleton<FlowKeeper>] There should never be more than one Singleton of type FlowKeeper in the scene, but 2 "
    "were found. The first instance found will be used, and all others will be destroyed.";

// GoogleTest builds a new fixture for each test, so each one starts with its own scene and log.
// Only the static flags carry over.
class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    // A quitting flag left set would make every later lookup in this process return null.
    void TearDown() override {
        Singleton<>::Quitting = false;
        FlowKeeper::AskInAwake = false;
        engine::Log::SetConsoleEnabled(true);
    }
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    // Declared after the scene, so it is built after it and destroyed before it.
    engine::LogCapture log;
};

TEST_F(SingletonTest, MissingInstanceIsCreatedOnItsOwnObject) {
    // Must come before the first lookup, since the start-up runs inside that call.
    FlowKeeper::AskInAwake = true;
    FlowKeeper* keeper = FlowKeeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->gameObject().name(), "(Singleton)FlowKeeper");
    EXPECT_EQ(keeper->awakenings, 1);
    EXPECT_EQ(keeper->seenInAwake, keeper);  // its own start-up may already ask for it
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].message, kCreated);

    // The second lookup has to find the same object: still one object in the scene and no further
    // warning.
    EXPECT_EQ(FlowKeeper::Instance(), keeper);
    EXPECT_EQ(scene->ObjectCount(), 1u);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(SingletonTest, OneInstanceInTheSceneIsUsedSilently) {
    FlowKeeper* placed = scene->CreateObject("GameManager")->AddComponent<FlowKeeper>();
    // Drops whatever placing the component may have logged, so the check for an empty log covers
    // the lookup alone.
    log.Clear();
    EXPECT_EQ(FlowKeeper::Instance(), placed);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SingletonTest, TwoInstancesKeepTheFirstAndDestroyTheOther) {
    FlowKeeper* first = scene->CreateObject("a")->AddComponent<FlowKeeper>();
    // Held through a reference because the component is destroyed during the test: the reference
    // then reads as false, where a plain pointer would dangle.
    engine::Ref<FlowKeeper> second(scene->CreateObject("b")->AddComponent<FlowKeeper>());
    log.Clear();
    EXPECT_EQ(FlowKeeper::Instance(), first);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kTwoFound));
    // The surplus component is checked only after a tick, when its destruction must have been
    // carried out.
    scene->Tick(0.1f);
    EXPECT_FALSE(second);
    EXPECT_NE(scene->Find("b"), nullptr);  // only the component goes
    EXPECT_EQ(FlowKeeper::Instance(), first);
}

TEST_F(SingletonTest, QuittingHandsOutNothingAndCreatesNothing) {
    Singleton<>::Quitting = true;
    EXPECT_EQ(FlowKeeper::Instance(), nullptr);
    EXPECT_EQ(scene->ObjectCount(), 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].message, kQuitting);

    // Even an existing instance is withheld.
    Singleton<>::Quitting = false;
    // With the flag cleared, this lookup creates the instance that the last check expects to be
    // withheld. Without one, the null below would prove nothing about existing instances.
    ASSERT_NE(FlowKeeper::Instance(), nullptr);
    Singleton<>::Quitting = true;
    EXPECT_EQ(FlowKeeper::Instance(), nullptr);
}

TEST_F(SingletonTest, InstanceGoesWithItsSceneAndNoneIsCreatedDuringTeardown) {
    FlowKeeper* keeper = FlowKeeper::Instance();
    ASSERT_NE(keeper, nullptr);
    // A component that asks for the manager while the scene is being torn down.
    struct AsksOnDestroy : engine::Component {
        FlowKeeper** out;
        explicit AsksOnDestroy(FlowKeeper** o) : out(o) {}
        void OnDestroy() override { *out = FlowKeeper::Instance(); }
    };
    // Starts out non-null, so a null afterwards shows both that OnDestroy ran and that its lookup
    // got nothing.
    FlowKeeper* askedDuringTeardown = keeper;
    scene->CreateObject("late")->AddComponent<AsksOnDestroy>(&askedDuringTeardown);
    scene->Clear();
    EXPECT_EQ(askedDuringTeardown, nullptr);
    EXPECT_EQ(scene->ObjectCount(), 0u);
    EXPECT_FALSE(FlowKeeper::Exists());

    // The new scene is built before the assignment destroys the old one, so both exist for a
    // moment. The next lookup must create its instance in the new scene.
    scene = std::make_unique<engine::Scene>();
    FlowKeeper* fresh = FlowKeeper::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->scene(), scene.get());
}

// The value tells the loaded assets apart.
struct MatchSettings : Plumwick::Base::SingletonAsset<MatchSettings> {
    explicit MatchSettings(int v) : value(v) {}
    int value;
};

TEST(SingletonAssetTest, FirstLoadedAssetUntilItIsUnloaded) {
    engine::LogCapture log;
    // The asset registry is static and outlives the test, so this type is removed at the start and
    // again at the end.
    engine::Assets::Remove<MatchSettings>();
    // Unlike the component kind, a missing asset is not created: the answer is null, and the log
    // must stay empty to the end of the test.
    EXPECT_EQ(MatchSettings::Instance(), nullptr);

    MatchSettings* first = engine::Assets::Add(std::make_shared<MatchSettings>(1));
    engine::Assets::Add(std::make_shared<MatchSettings>(2));
    EXPECT_EQ(MatchSettings::Instance(), first);
    EXPECT_EQ(MatchSettings::Instance()->value, 1);

    // Removes both assets, so the null that follows rules out a remembered first asset as well as
    // a step on to the second. The pointer taken above is not used again.
    engine::Assets::Remove<MatchSettings>();
    EXPECT_EQ(MatchSettings::Instance(), nullptr);
    MatchSettings* replacement = engine::Assets::Add(std::make_shared<MatchSettings>(3));
    EXPECT_EQ(MatchSettings::Instance(), replacement);
    EXPECT_TRUE(log.Entries().empty());
    engine::Assets::Remove<MatchSettings>();
}

}  // namespace
