// The content builder that adds the board logic to a scene.
#include <gtest/gtest.h>

#include "content/BoardLogicBuilder.h"
#include "engine/core/Log.h"
#include "game/board/InputLogic.h"
#include "game/board/MergeLogic.h"
#include "support/TestWorld.h"

TEST(BoardLogicBuilder, WithoutABoardHolderItWarnsAndAddsNothing) {
    testing_support::TestWorld w;
    w.scene.CreateObject("MergeBoard");  // no MergeFeature on it
    engine::LogCapture log;
    content::BuildBoardLogic(w.scene);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MergeBoard"));
    EXPECT_FALSE(w.scene.FindObjectOfType<game::InputLogic>());
    EXPECT_FALSE(w.scene.FindObjectOfType<game::MergeLogic>());
}
