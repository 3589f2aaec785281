/*
 * Checks that a test world can be built and that three steps count three frames.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

TEST(Smoke, SceneSteps) {
    testing_support::TestWorld w;
    w.Step(3);
    EXPECT_EQ(w.scene.GetTime().frameCount, 3u);
}
