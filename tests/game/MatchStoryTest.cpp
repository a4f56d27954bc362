// The match's story: each side's strength every half second and every capture, recorded
// without touching the match (the same seed plays out the same with or without it), and
// started afresh for the next match.
#include <vector>

#include "MatchTestScene.h"
#include "game/battle/MatchStory.h"

namespace match_test {
namespace {

using Korvane::InGame::MatchStory;

class MatchStoryTest : public MatchTest {
protected:
    // Owners and counts of the buildings after a played stretch.
    std::vector<int> Play(bool withStory) {
        if (withStory) story = scene->CreateObject("Story")->AddComponent<MatchStory>();
        Start(LineLevel({{1, 30}, {0, 3}, {2, 12}}));
        Run(1.0);
        map->StartFollowers(B(0), B(1));
        Run(4.0);
        std::vector<int> result;
        for (const auto& e : map->Environments())
            result.insert(result.end(), {e.EnvironmentBase->PlayerId(), e.EnvironmentBase->CurrentCapacity()});
        result.push_back(static_cast<int>(Soldiers().size()));
        return result;
    }
    MatchStory* story = nullptr;
};

TEST_F(MatchStoryTest, RecordsBothSidesEveryHalfSecondAndTheCaptureWithoutChangingTheMatch) {
    const std::vector<int> with = Play(true);
    ASSERT_NE(story, nullptr);
    EXPECT_NEAR(story->SampleCount(), 11, 1) << "0, 0.5, ... about 5 s";
    ASSERT_EQ(story->Strength().count(1), 1u);
    ASSERT_EQ(story->Strength().count(2), 1u);
    EXPECT_EQ(story->Strength().at(1).front(), 30);
    EXPECT_EQ(story->Strength().at(2).front(), 12);
    EXPECT_EQ(story->Strength().count(0), 0u) << "neutral buildings are no side";
    ASSERT_FALSE(story->Captures().empty()) << "the neutral building was taken";
    EXPECT_EQ(story->Captures().front().playerId, 1);
    EXPECT_GT(story->Captures().front().time, 1.0f);

    TearDown();
    SetUp();
    story = nullptr;
    EXPECT_EQ(Play(false), with) << "the record only reads the match";
}

TEST_F(MatchStoryTest, ANewMatchStartsANewStory) {
    Play(true);
    gameplay->FinishMap();
    Start(LineLevel({{1, 5}, {2, 7}}));
    Run(0.6);
    EXPECT_EQ(story->SampleCount(), 2);
    EXPECT_TRUE(story->Captures().empty());
    EXPECT_EQ(story->Strength().at(2).front(), 7);
}

}  // namespace
}  // namespace match_test
