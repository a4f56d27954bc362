// The turret hint through the real binary: on the level that carries it the overlay comes up
// a few seconds in and goes after five seconds without a touch; winning the level books it as
// seen, and the next start of the game keeps it that way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"
#include "e2e/StateLines.h"

namespace {

using e2e::Outcome;
using e2e::RunScript;
using e2e::TempFolder;
using json = nlohmann::json;
using e2e::Has;
using e2e::States;

TEST(TurretHintEndToEnd, ShowsOnItsLevelGoesByItselfAndIsBookedWhenTheLevelEnds) {
    TempFolder folder;
    const Outcome o = RunScript(folder,
                                "until GdprView 5\n"
                                "tap AcceptButton\n"
                                "autoplay on\n"
                                "until VictoryUI 240\n"
                                "tap ClaimButton\n"
                                "until MainMenuUI 10\n"
                                "autoplay off\n"
                                "wait 2\n"
                                // The developer row: five quick taps in the bottom left corner.
                                "tap DeveloperToggle\ntap DeveloperToggle\ntap DeveloperToggle\n"
                                "tap DeveloperToggle\ntap DeveloperToggle\n"
                                "wait 0.5\n"
                                "tap CheatSkip1\nwait 0.5\ntap CheatSkip1\nwait 0.5\n"
                                "tap StartButton\n"
                                "wait 3\n"
                                "state\n"
                                "wait 3\n"
                                "state\n"
                                "wait 8\n"
                                "state\n"
                                "autoplay on\n"
                                "until VictoryUI 300\n"
                                "wait 2.5\n"
                                "tap NoThanksButton\n"
                                "until MainMenuUI 10\n"
                                "state\n",
                                {"--ads", "never_fill"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<json> s = States(o);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0]["levelNumber"], 3);
    EXPECT_FALSE(Has(s[0]["panels"], "TutorialUI")) << "the hint waits four seconds";
    EXPECT_TRUE(Has(s[1]["panels"], "TutorialUI")) << s[1]["panels"].dump();
    EXPECT_FALSE(Has(s[2]["panels"], "TutorialUI")) << "gone after five seconds without a touch";
    EXPECT_FALSE(s[2]["profile"]["TurretTutorialCompleted"].get<bool>()) << "booked only when the level ends";
    EXPECT_TRUE(s[3]["profile"]["TurretTutorialCompleted"].get<bool>());

    const Outcome next = RunScript(folder, "wait 2\nstate\n", {"--ads", "never_fill"});
    ASSERT_EQ(next.status, 0) << next.err;
    const std::vector<json> later = States(next);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(later[0]["profile"]["TurretTutorialCompleted"].get<bool>());
}

}  // namespace
