/*
 * Ticks a fresh scene once and expects one counted frame.
 */
#include <gtest/gtest.h>
#include "engine/core/Scene.h"
TEST(Smoke, Builds) { engine::Scene s; s.Tick(0.1f); EXPECT_EQ(s.time().frameCount, 1); }
