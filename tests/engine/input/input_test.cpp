/*
 * Checks how injected pointer and key events become per-frame state. Injected events wait in a
 * queue, and BeginFrame takes from it what the coming frame may show, so tests always inject first
 * and then begin a frame. Input is process-wide, and each test starts with a reset.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"

using namespace engine;

namespace {

TEST(InputTest, EdgesLastExactlyOneFrame) {
    Input::Reset();
    Input::InjectPointerDown({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 20));
    Input::InjectPointerMove({30, 40});
    Input::BeginFrame();
    // The press was reported in the frame before; from here only the held state remains true.
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
    Input::InjectPointerUp({31, 41});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    // A frame with no new events clears the release edge.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST(InputTest, ATapInsideOneFrameReportsBothEdgesAndASecondTapWaits) {
    Input::Reset();
    Input::InjectPointerDown({1, 1});
    Input::InjectPointerUp({1, 1});
    Input::InjectPointerDown({2, 2});
    Input::InjectPointerUp({2, 2});
    // Four events are queued, but the frame stops after the first tap. Taking all of them would
    // merge two taps into one and lose the position (1, 1).
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vec2(1, 1));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vec2(2, 2));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::GetMouseButtonDown(1), false) << "only the primary pointer is tracked";
}

TEST(InputTest, EachKeyPressIsDownInExactlyOneFrame) {
    Input::Reset();
    Input::InjectKeyDown(KeyCode::Escape);
    Input::InjectKeyDown(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "not before the next frame";
    // Two presses were queued without a frame between them: each gets a frame of its own, and the
    // third frame has none left.
    for (bool expected : {true, true, false}) {
        Input::BeginFrame();
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), expected);
    }
    // Queued again and then reset before any frame begins, so the press must never appear.
    Input::InjectKeyDown(KeyCode::Escape);
    Input::Reset();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a reset forgets queued presses";
}

}  // namespace
