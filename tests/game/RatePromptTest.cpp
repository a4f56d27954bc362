// The rating prompt's rule: not before level 3 nor in the first 30 s, a day between offers,
// three offers at most, never once rated, never twice for one level; five stars open the
// store page and four do not; the game stands still behind the prompt.
#include <memory>
#include <vector>

#include "PanelTestScene.h"
#include "engine/services/RecordingPlatform.h"
#include "engine/services/Services.h"
#include "game/interface/RateController.h"
#include "game/progress/PlayerData.h"

namespace panel_test {
namespace {

using Korvane::Data::DateTime;
using Korvane::Data::PlayerData;
using Korvane::InGame::UI::RateController;

// Checks when the rating prompt may appear and what its buttons do, with a clock and a platform
// the test controls. SetUp puts the player at level 3 and lets 31 seconds pass, so the first offer
// is already allowed. Tests then move time and level on with NextLevelAfterHours, ask for the
// prompt and answer it. The opened addresses are read from the recording platform and the counters
// from the shared PlayerData.
class RatePromptTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        auto platform = std::make_unique<engine::RecordingPlatform>();
        // Services takes ownership of the platform below, so the plain pointer is kept first to
        // read the opened addresses later.
        browser = platform.get();
        engine::Services::SetPlatform(std::move(platform));
        PlayerData::SetClock([this] { return now; });
        prompt = RateController::Create(canvas->rectTransform());
        prompt->StoreUrl = "https://store.example/siegeroads";
        PlayerData& data = PlayerData::Instance();
        data.LevelNumber = 3;
        data.LevelCount = 2;
        Run(31);
    }
    void TearDown() override {
        // The clock lambda captures this fixture, so it has to go before the fixture does.
        PlayerData::SetClock(nullptr);
        PanelTest::TearDown();
    }
    // Moves level and time together, so that the same-level rule cannot be what refuses the next
    // offer. Hours become whole seconds: 1.1 hours are 3960 s.
    void NextLevelAfterHours(double hours) {
        PlayerData::Instance().LevelCount += 1;
        now = DateTime::FromUtcTicks(now.Ticks + static_cast<std::int64_t>(hours * 3600) * DateTime::TicksPerSecond);
    }

    DateTime now = DateTime::FromUnixSeconds(1'800'000'000);
    engine::RecordingPlatform* browser = nullptr;
    RateController* prompt = nullptr;
};

TEST_F(RatePromptTest, IsOfferedAtMostThreeTimesADayApartAndOnceForALevel) {
    EXPECT_TRUE(prompt->TryShowRateView());
    EXPECT_EQ(scene->time().timeScale, 0.0f) << "the game stands still behind it";
    prompt->OnClickLater();
    EXPECT_EQ(scene->time().timeScale, 1.0f);
    EXPECT_FALSE(prompt->TryShowRateView()) << "the same level";
    NextLevelAfterHours(23);
    EXPECT_FALSE(prompt->TryShowRateView()) << "less than a day";
    // Now 24.1 hours (23 + 1.1) have passed since the first offer; the refused try in between did
    // not restart the day.
    NextLevelAfterHours(1.1);
    EXPECT_TRUE(prompt->TryShowRateView());
    prompt->OnClickLater();
    NextLevelAfterHours(25);
    EXPECT_TRUE(prompt->TryShowRateView());
    prompt->OnClickLater();
    NextLevelAfterHours(100);
    EXPECT_FALSE(prompt->TryShowRateView()) << "three offers in all";
    EXPECT_EQ(PlayerData::Instance().RateUsAttempts, 3);
}

TEST_F(RatePromptTest, WaitsForLevelThreeAndThirtySecondsAndOpensTheStoreOnlyForFiveStars) {
    PlayerData::Instance().LevelNumber = 2;
    EXPECT_FALSE(prompt->TryShowRateView());
    PlayerData::Instance().LevelNumber = 3;
    // The level count is unchanged since the refusal above, so a refused try does not use up the
    // level.
    ASSERT_TRUE(prompt->TryShowRateView());
    prompt->OnClickRate();
    EXPECT_TRUE(prompt->IsShown()) << "no star chosen yet";
    prompt->SetRating(4);
    prompt->OnClickRate();
    EXPECT_TRUE(browser->OpenedUrls.empty());
    // Four stars count as rated too, only without the store page.
    EXPECT_TRUE(PlayerData::Instance().Rated);
    NextLevelAfterHours(48);
    EXPECT_FALSE(prompt->TryShowRateView()) << "never again once rated";

    PlayerData::Instance().Rated = false;
    PlayerData::Instance().RateUsAttempts = 0;
    NextLevelAfterHours(1);
    ASSERT_TRUE(prompt->TryShowRateView());
    prompt->SetRating(5);
    prompt->OnClickRate();
    EXPECT_EQ(browser->OpenedUrls, std::vector<std::string>{"https://store.example/siegeroads"});
}

}  // namespace
}  // namespace panel_test
