// Soldiers on the road: what they pass, what they attack, the freeze, the look-ahead point
// and the jump.
#include "MatchTestScene.h"

#include <iterator>

#include "engine/tween/Tweens.h"

namespace match_test {
namespace {

class SoldierTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        game->UpdateAI = false;
        settings->DelayBetweenUnitsLine = 0.1f;
        settings->UnitsCountInLine = 5;
        settings->PlayerUnitsSpeed = settings->EnemiesUnitsSpeed = 4.0f;
    }
};

TEST_F(SoldierTest, FriendlyBuildingsArePassedAndHostileOnesAttacked) {
    // 0 and 1 are the human's, 2 the opponent's: soldiers from 0 to 2 walk through 1.
    Start(LineLevel({{1, 10}, {1, 10}, {2, 30}}));
    map->StartFollowers(B(0), B(2));  // 5 soldiers
    Run(4.0);
    EXPECT_LT(B(1)->CurrentCapacity(), 15) << "nothing arrived at the friendly building on the way";
    EXPECT_LT(B(2)->CurrentCapacity(), 30) << "the soldiers attacked the target";
    EXPECT_TRUE(Soldiers().empty());
}

TEST_F(SoldierTest, ABuildingCapturedBehindTheSoldiersIsAttackedOnTheWay) {
    Start(LineLevel({{1, 20}, {1, 2}, {2, 30}}));
    map->StartFollowers(B(0), B(2));  // 10 soldiers on their way through 1
    Run(0.25);
    B(1)->OnFollowerArrived(2, 6);  // the opponent takes building 1 with 4 soldiers
    ASSERT_EQ(B(1)->PlayerId(), 2);
    Run(5.0);
    EXPECT_EQ(B(1)->PlayerId(), 1) << "the soldiers ended at the hostile building and retook it";
    EXPECT_GE(B(2)->CurrentCapacity(), 30) << "none reached the original target";
}

TEST_F(SoldierTest, FrozenOpponentsStandStillWhileTheHumansWalkOn) {
    Start(LineLevel({{1, 20}, {0, 0}, {0, 0}, {0, 0}, {2, 20}}));
    map->StartFollowers(B(0), B(1));
    map->StartFollowers(B(4), B(3));
    Run(0.4);
    std::vector<std::pair<engine::Ref<TestFollower>, engine::Vec3>> before;
    for (TestFollower* f : Soldiers()) before.emplace_back(f, f->transform().position());
    ASSERT_FALSE(before.empty());
    gameplay->FreezeEnemies();
    Run(0.6);
    int enemies = 0;
    for (auto& [ref, p] : before) {
        TestFollower* f = ref.get();
        if (!f || f->Destroyed()) continue;  // fell in a fight on the way
        const float moved = (f->transform().position() - p).Length();
        if (f->PlayerId() == 1) {
            EXPECT_GT(moved, 1.0f);
        } else {
            ++enemies;
            EXPECT_LT(moved, 0.8f) << "only the lag of the body catching up";
            EXPECT_EQ(f->RunAnimationSpeed(), 0.0f);
        }
    }
    EXPECT_GT(enemies, 0);
}

TEST_F(SoldierTest, LookAheadAndJump) {
    Start(LineLevel({{1, 20}, {2, 5}}, 12.0));  // one straight road along +z
    map->StartFollowers(B(0), B(1));
    Run(0.2);
    ASSERT_FALSE(Soldiers().empty());
    engine::Ref<TestFollower> f = Soldiers().front();
    const engine::Vec3 here = f->transform().position();
    EXPECT_EQ(f->GetPosition(0.0f), here);
    EXPECT_NEAR(f->GetPosition(2.0f).z, here.z + 2.0f, 0.6f) << "ahead along the road";
    // Beyond the end of the road: the position shifted by the last segment looked at, which
    // on a road with one point left is the destination itself, so no shift at all.
    EXPECT_EQ(f->GetPosition(1000.0f), here);

    f->Jump();
    EXPECT_FALSE(f->Jumping()) << "no jump in the first 0.3 s";
    Run(0.3);
    f->Jump();
    EXPECT_TRUE(f->Jumping());
    Run(0.3);
    EXPECT_TRUE(f->Jumping());
    EXPECT_GT(f->Body()->transform().localPosition().y, 0.1f) << "in the air";
    Run(0.3);
    EXPECT_FALSE(f->Jumping()) << "the jump lasts half a second";
    EXPECT_NEAR(f->Body()->transform().localPosition().y, 0.0f, 1e-3f) << "and lands";
}

// A soldier eases towards its place on the route each frame, stepping the easing itself
// after its first frame. It must land exactly where a move tween restarted every frame
// towards the same places would have put it, whatever the frame times: a standstill, frames
// longer than the easing, odd lengths, and the freeze (the route stops, the easing goes on).
TEST_F(SoldierTest, WalksExactlyAsAMoveTweenRestartedEveryFrame) {
    Start(LineLevel({{1, 20}, {2, 20}}, 30.0));
    ASSERT_TRUE(map->StartFollowers(B(1), B(0)));
    for (int i = 0; i < 100 && Soldiers().empty(); ++i) Tick();  // its first frame is a tween's
    ASSERT_FALSE(Soldiers().empty());
    engine::Ref<TestFollower> soldier = Soldiers().front();

    engine::Scene reference;
    scene->MakeCurrent();
    engine::GameObject* shadow = reference.CreateObject("Shadow");
    shadow->transform().SetPosition(soldier->transform().position());
    engine::Tween move = engine::tween::Move(shadow->transform(), {}, 0.2f).SetAutoKill(false);

    const float frameTimes[] = {0.02f, 0.0f, 0.016f, 0.25f, 0.02f, 0.2f, 0.033f, 0.001f, 0.02f, 0.02f};
    int frames = 0;
    for (; frames < 400 && soldier && !soldier->Destroyed(); ++frames) {
        if (frames == 60) gameplay->FreezeEnemies();  // the opponent's soldier stands, its easing goes on
        const float t = frameTimes[static_cast<std::size_t>(frames) % std::size(frameTimes)];
        scene->Tick(t);
        if (!soldier || soldier->Destroyed()) break;
        move.ChangeEndValue(soldier->RoutePoint(), true);
        reference.Tick(t);
        scene->MakeCurrent();
        ASSERT_EQ(shadow->transform().position(), soldier->transform().position()) << "frame " << frames;
    }
    EXPECT_GT(frames, 100) << "the soldier walked a while";
}

}  // namespace
}  // namespace match_test
