/*
 * Feeds pointer and key events to an Input and checks what it reports frame by frame. Events wait
 * until BeginFrame takes them in, and the touch and key state then holds until the next
 * BeginFrame. Each test builds its own Input, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "engine/render/Input.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

TEST(RenderInput, DragGoesThroughEveryPhaseOneFrameEach) {
    Input in;
    EXPECT_EQ(in.touchCount(), 0);
    in.PointerDown({100, 200});
    in.PointerMove({110, 200});  // arrives in the same frame as the press
    in.BeginFrame(kDt);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch().position, (Vec2{100, 200}));

    // No new event arrives here: the move that came with the press was held back a frame so that
    // Began could be seen at the press point. The delta is 110 - 100 = 10.
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch().position, (Vec2{110, 200}));
    EXPECT_EQ(in.GetTouch().deltaPosition, (Vec2{10, 0}));

    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Stationary);

    // A move and a release in one frame give a single Ended at the release point, with no Moved
    // for (150, 180).
    in.PointerMove({150, 180});
    in.PointerUp({160, 180});
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch().position, (Vec2{160, 180}));
    EXPECT_EQ(in.GetTouch().startPosition, (Vec2{100, 200}));
    EXPECT_EQ(in.touchCount(), 1) << "the ending frame still has the touch";

    in.BeginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.TouchInProgress());
}

TEST(RenderInput, TapShorterThanAFrameIsStillSeen) {
    Input in;
    in.PointerDown({5, 5});
    in.PointerUp({5, 5});
    in.PointerDown({50, 50});  // a second tap, also inside the same frame
    in.PointerUp({50, 50});
    // Four events queued within one frame take four frames to play out, one phase each, so neither
    // tap is lost.
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        in.BeginFrame(kDt);
        ASSERT_EQ(in.touchCount(), 1);
        EXPECT_EQ(in.GetTouch().phase, phase);
    }
    EXPECT_EQ(in.GetTouch().position, (Vec2{50, 50}));
    in.BeginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(RenderInput, LeavingTheWindowMidDragCancels) {
    Input in;
    in.PointerDown({5, 5});
    in.BeginFrame(kDt);
    in.PointerMove({30, 5});
    // The cancel wins over the move queued just before it.
    in.PointerLeft();
    in.BeginFrame(kDt);
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Canceled);
    in.PointerUp({40, 5});  // the release outside the window belongs to no touch
    in.BeginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
    in.BeginFrame(kDt);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(RenderInput, SwipeVelocityFollowsRecentMovement) {
    Input in;
    in.PointerDown({0, 0});
    in.BeginFrame(kDt);
    for (int i = 1; i <= 5; ++i) {
        in.PointerMove({20.0f * i, 0});  // 20 px per 0.02 s: 1000 px/s
        in.BeginFrame(kDt);
    }
    EXPECT_NEAR(in.GetTouch().velocity.x, 1000, 20);
    // Six still frames are 0.12 s, enough for the velocity to fall from about 1000 px/s to under
    // 10.
    for (int i = 0; i < 6; ++i) in.BeginFrame(kDt);  // held still
    EXPECT_LT(in.GetTouch().velocity.x, 10) << "a finger at rest has no swipe velocity";
}

TEST(RenderInput, KeysAndBackLastOneFrame) {
    Input in;
    in.KeyDown("Escape");
    in.KeyDown("Space");
    in.BeginFrame(kDt);
    EXPECT_TRUE(in.backPressed());
    EXPECT_TRUE(in.GetKeyDown("Space"));
    EXPECT_FALSE(in.GetKeyDown("Return"));
    in.BeginFrame(kDt);
    EXPECT_FALSE(in.backPressed());
    EXPECT_FALSE(in.GetKeyDown("Space"));
}

}  // namespace
