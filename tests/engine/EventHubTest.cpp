// The string-keyed event hub: order, typing, and changes to the handlers while publishing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/events/EventHub.h"

namespace {

using engine::EventHub;
using engine::EventValue;
using engine::LogLevel;
using engine::SubscriptionId;
using Lines = std::vector<std::string>;

// B is 7 rather than the next number, so a test that sees it as a value can tell it from its
// position in the list.
enum class Kind { A = 1, B = 7 };

// The hub is one instance for the whole process, so handlers and payload types would leak from
// test to test; it is cleared on both sides of each one.
class EventHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests provoke errors on purpose. LogCapture still receives them while the
        // console is off.
        engine::Log::SetConsoleEnabled(false);
        hub.Clear();
    }
    void TearDown() override {
        hub.Clear();
        engine::Log::SetConsoleEnabled(true);
    }
    EventHub& hub = EventHub::Instance();
    Lines log;
};

TEST_F(EventHubTest, HandlersRunAtOnceInRegistrationOrder) {
    hub.Subscribe("Hit", [&](int id, int damage) {
        log.push_back("first " + std::to_string(id) + "/" + std::to_string(damage));
    });
    // A handler that needs only the id must still take both arguments, as the event's types are
    // already (int, int).
    hub.Subscribe("Hit", [&](int id, int) { log.push_back("second " + std::to_string(id)); });
    hub.Subscribe("Other", [&](int) { log.push_back("other"); });
    EXPECT_TRUE(hub.Publish("Hit", 3, 9));
    log.push_back("publisher goes on");
    EXPECT_EQ(log, (Lines{"first 3/9", "second 3", "publisher goes on"}));
    EXPECT_EQ(hub.HandlerCount("Hit"), 2u);
    // The result says that the publish was accepted, not that anyone heard it.
    EXPECT_TRUE(hub.Publish("Nobody listens", 1.5f));
}

TEST_F(EventHubTest, WrongPayloadTypesAreRefusedWithAnErrorNamingTheEvent) {
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template types.
    ASSERT_TRUE((hub.Declare<int, bool>("OnOwnerChanged")));
    struct Case {
        const char* what;
        std::function<bool()> attempt;
    };
    // Subscribe signals refusal with an id of 0, so comparing with 0 turns each attempt into the
    // same yes or no.
    const Case cases[] = {
        {"handler with fewer args", [&] { return hub.Subscribe("OnOwnerChanged", [](int) {}) != 0; }},
        {"handler with other types", [&] { return hub.Subscribe("OnOwnerChanged", [](int, int) {}) != 0; }},
        {"publisher with other types", [&] { return hub.Publish("OnOwnerChanged", 1, 2); }},
        {"publisher with no payload", [&] { return hub.Publish("OnOwnerChanged"); }},
        {"declaration with other types", [&] { return hub.Declare<float>("OnOwnerChanged"); }},
    };
    int calls = 0;
    hub.Subscribe("OnOwnerChanged", [&](int, bool) { ++calls; });
    for (const Case& c : cases) {
        // A fresh capture for each case lets the check demand exactly one entry.
        engine::LogCapture capture;
        EXPECT_FALSE(c.attempt()) << c.what;
        ASSERT_EQ(capture.Entries().size(), 1u) << c.what;
        EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error) << c.what;
        EXPECT_NE(capture.Entries()[0].message.find("\"OnOwnerChanged\""), std::string::npos) << c.what;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hub.HandlerCount("OnOwnerChanged"), 1u);
    // The declared types still work, with const references in the handler.
    hub.Subscribe("OnOwnerChanged", [&](const int&, const bool& changed) { calls += changed ? 10 : 100; });
    EXPECT_TRUE(hub.Publish("OnOwnerChanged", 4, true));
    // The first handler adds 1 and the second adds 10; 100 would mean that the bool arrived as
    // false.
    EXPECT_EQ(calls, 11);
}

TEST_F(EventHubTest, TheFirstUseFixesTheTypesWithoutADeclaration) {
    hub.Subscribe("Sent", [](int) {});
    engine::LogCapture capture;
    // A float is refused even though C++ would convert it to the handler's int.
    EXPECT_FALSE(hub.Publish("Sent", 2.0f));
    EXPECT_TRUE(capture.ContainsText("\"Sent\""));

    // An enum is its own type, not an int; the message names both lists readably.
    hub.Subscribe("Bought", [](Kind) {});
    EXPECT_FALSE(hub.Publish("Bought", 1));
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "Event \"Bought\" carries (Kind) but the publisher uses (int); refused"));
}

TEST_F(EventHubTest, TextInAnyFormTravelsAsString) {
    Lines got;
    hub.Subscribe("Placement", [&](const std::string& p) { got.push_back(p); });
    const char* pointer = "menu";
    std::string_view view = "shop";
    EXPECT_TRUE(hub.Publish("Placement", "victory"));
    EXPECT_TRUE(hub.Publish("Placement", pointer));
    EXPECT_TRUE(hub.Publish("Placement", std::string("defeat")));
    EXPECT_TRUE(hub.Publish("Placement", view));
    EXPECT_EQ(got, (Lines{"victory", "menu", "defeat", "shop"}));
}

TEST_F(EventHubTest, UnsubscribingDuringAPublishIsSafe) {
    // The ids are captured by reference because a handler's own id is known only once Subscribe
    // has returned, and later is assigned after the handler that uses it.
    SubscriptionId self = 0, later = 0;
    hub.Subscribe("Tick", [&] { log.push_back("a"); });
    self = hub.Subscribe("Tick", [&] {
        log.push_back("self, leaving");
        EXPECT_TRUE(hub.Unsubscribe(self));
        EXPECT_TRUE(hub.Unsubscribe(later));
    });
    later = hub.Subscribe("Tick", [&] { log.push_back("later"); });
    hub.Subscribe("Tick", [&] { log.push_back("last"); });

    hub.Publish("Tick");
    // A handler removed before its turn is skipped within the same publish, while the one after it
    // still runs.
    EXPECT_EQ(log, (Lines{"a", "self, leaving", "last"}));
    log.clear();
    hub.Publish("Tick");
    EXPECT_EQ(log, (Lines{"a", "last"}));
    EXPECT_EQ(hub.HandlerCount("Tick"), 2u);
    EXPECT_FALSE(hub.Unsubscribe(self));
}

TEST_F(EventHubTest, HandlerSubscribedDuringAPublishWaitsForTheNextOne) {
    bool added = false;
    hub.Subscribe("Wave", [&](int n) {
        log.push_back("old " + std::to_string(n));
        // The flag stops the nested publish from subscribing a second copy. Publish 1 logs "old 1"
        // and adds the handler, nested publish 2 logs "old 2" and "new 2", and the outer one ends
        // without a "new 1".
        if (!added) {
            added = true;
            hub.Subscribe("Wave", [&](int m) { log.push_back("new " + std::to_string(m)); });
            // A nested publish of the same event sees the new handler, the outer one does not.
            if (n == 1) hub.Publish("Wave", 2);
        }
    });
    hub.Publish("Wave", 1);
    EXPECT_EQ(log, (Lines{"old 1", "old 2", "new 2"}));
    log.clear();
    hub.Publish("Wave", 3);
    EXPECT_EQ(log, (Lines{"old 3", "new 3"}));
}

TEST_F(EventHubTest, ClearFromInsideAHandlerStopsTheRestOfThatPublish) {
    hub.Subscribe("End", [&] {
        log.push_back("clearing");
        // This drops the very handler that is running along with the one still waiting its turn.
        hub.Clear();
    });
    hub.Subscribe("End", [&] { log.push_back("never"); });
    hub.Publish("End");
    EXPECT_EQ(log, Lines{"clearing"});
    EXPECT_EQ(hub.HandlerCount("End"), 0u);
}

TEST_F(EventHubTest, ObserversSeeEveryAcceptedPublishAsValues) {
    std::vector<std::pair<std::string, std::vector<EventValue>>> seen;
    SubscriptionId id = hub.AddObserver([&](std::string_view name, const std::vector<EventValue>& args) {
        // The name arrives as a view, so it is copied into a string that the record owns.
        seen.emplace_back(std::string(name), args);
    });
    hub.Declare<int>("Count");
    // Nobody declared or subscribed to this event, yet observers see it. The enum reaches them as
    // its number, 7, and the literal as a string.
    hub.Publish("Mixed", 3, 1.5f, true, "text", Kind::B);
    hub.Publish("Count", 2.0f);  // refused: not observed
    hub.Publish("Count", 5);
    hub.RemoveObserver(id);
    hub.Publish("Count", 6);

    // Two of the four publishes are missing: the refused 2.0f, and the 6 sent after the observer
    // was removed.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "Mixed");
    EXPECT_EQ(seen[0].second, (std::vector<EventValue>{3, 1.5f, true, std::string("text"), 7}));
    EXPECT_EQ(seen[1].first, "Count");
    EXPECT_EQ(seen[1].second, (std::vector<EventValue>{5}));
}

}  // namespace
