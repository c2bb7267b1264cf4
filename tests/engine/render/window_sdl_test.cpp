// The window layer on SDL's offscreen driver: SDL pointer events become engine input in pixels
// from the bottom-left, and a quit request ends the loop.
#include <SDL.h>

#include "engine/input/input.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}

TEST_F(OffscreenTest, PointerEventsArriveFlippedToBottomLeftPixelsAndQuitEndsTheLoop) {
    Input::Reset();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 30;  // from the top
    Push(e);
    ASSERT_TRUE(renderer->PumpEvents());
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, H - 30));

    // Touches synthesised as mouse events are ignored; the finger events carry the touch.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = SDL_TOUCH_MOUSEID;
    Push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 48;
    e.motion.y = 40;
    Push(e);
    renderer->PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vec2(48, H - 40));

    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 48;
    e.button.y = 40;
    Push(e);
    renderer->PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    e = {};
    e.type = SDL_FINGERDOWN;  // normalised window coordinates from the top-left
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    Push(e);
    renderer->PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(0.25f * W, 0.25f * H));

    e = {};
    e.type = SDL_QUIT;
    Push(e);
    EXPECT_FALSE(renderer->PumpEvents());
    Input::Reset();
}

}  // namespace
}  // namespace engine::test
