// The window layer on SDL's offscreen driver: SDL pointer events become engine input in pixels
// from the bottom-left of the canvas, keys become the back key and quit, a canvas of another
// shape than its window is letterboxed; and where a window goes on the screen.
#include <SDL.h>

#include "engine/input/input.h"
#include "engine/render/window.h"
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

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(OffscreenTest, EscIsTheBackKeyAndCtrlQQuits) {
    Input::Reset();
    Push(Key(SDLK_ESCAPE));
    Push(Key(SDLK_q));  // q alone is no shortcut
    ASSERT_TRUE(renderer->PumpEvents());
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Push(Key(SDLK_q, KMOD_LCTRL));
    EXPECT_FALSE(renderer->PumpEvents());
    Input::Reset();
}

TEST(LetterboxTest, ACanvasOfAnotherShapeSitsInTheMiddleWithBlackBarsAndTakesOnlyItsOwnPresses) {
    Log::SetStderr(false);
    // A landscape frame for a 9 : 16 canvas: 54 × 96 in the middle of 160 × 96.
    auto r = Renderer::Create(
        {.mode = RenderMode::Offscreen, .width = 160, .height = 96, .canvasAspect = 9.0f / 16});
    if (!r) GTEST_SKIP() << "offscreen EGL cannot start here: " << Renderer::LastErrorMessage();
    Scene scene;
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = {0, 0.5f, 1, 1};
    EXPECT_EQ(r->DrawableSize(), Vec2(54, 96));
    r->RenderFrame(&scene);
    Vec2 size;
    std::vector<uint8_t> window = r->ReadWindowPixels(size);
    ASSERT_EQ(size, Vec2(160, 96));
    for (int x : {0, 52, 107, 159})
        EXPECT_TRUE(ColourIs(PixelAt(window, 160, 96, x, 48), 0, 0, 0)) << x;
    for (int x : {53, 80, 106})
        EXPECT_TRUE(ColourIs(PixelAt(window, 160, 96, x, 48), 0, 128, 255)) << x;
    std::vector<uint8_t> canvas = r->ReadPixels();
    ASSERT_EQ(canvas.size(), size_t(54 * 96 * 4));
    EXPECT_TRUE(ColourIs(PixelAt(canvas, 54, 96, 0, 0), 0, 128, 255));

    // A press on a bar is not a press in the game; one on the canvas arrives in its pixels.
    Input::Reset();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 20;
    e.button.y = 10;
    Push(e);
    r->PumpEvents();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    e.button.x = 63;
    Push(e);
    r->PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 96 - 10));
    Input::Reset();
    scene.Clear();
    r.reset();
    Log::SetStderr(true);
}

TEST(WindowPlacementTest, WindowsFitTheirDisplayAndStayOnIt) {
    using detail::ScreenRect;
    const std::vector<ScreenRect> laptop = {{0, 0, 1366, 728}};
    const std::vector<ScreenRect> twoScreens = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        RenderConfig config;
        std::vector<ScreenRect> displays;
        ScreenRect want;
    };
    const Case cases[] = {
        {"a first window: 9:16 in nine tenths of the height, centred",
         {.width = 540, .height = 960, .fitToDisplay = true},
         laptop,
         {499, 36, 368, 655}},
        {"a given size that fits is kept and centred",
         {.width = 400, .height = 600},
         laptop,
         {483, 64, 400, 600}},
        {"a size larger than the screen shrinks, keeping its shape",
         {.width = 1080, .height = 1920},
         laptop,
         {478, 0, 409, 728}},
        {"a remembered place on the second screen stays there",
         {.width = 500, .height = 800, .x = 2000, .y = 100},
         twoScreens,
         {2000, 100, 500, 800}},
        {"a place hanging off the bottom moves up onto the screen",
         {.width = 500, .height = 800, .x = 2000, .y = 900},
         twoScreens,
         {2000, 224, 500, 800}},
        {"a place on a screen that is gone is centred on the first",
         {.width = 500, .height = 800, .x = 5000, .y = 100},
         twoScreens,
         {710, 120, 500, 800}},
        {"the minimum size holds",
         {.width = 100, .height = 100, .minWidth = 270, .minHeight = 480},
         laptop,
         {548, 124, 270, 480}},
    };
    for (const Case& c : cases) {
        const ScreenRect r = detail::PlaceWindow(c.config, c.displays);
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
                  std::tie(c.want.x, c.want.y, c.want.width, c.want.height))
            << c.what << ": got " << r.x << ", " << r.y << ", " << r.width << " x " << r.height;
    }
}

TEST(WindowPlacementTest, TheCanvasIsTheLargestOfItsShapeInTheMiddle) {
    struct Case {
        Vec2 drawable;
        float aspect;
        Rect want;
    };
    const Case cases[] = {
        {{540, 960}, 9.0f / 16, {0, 0, 540, 960}},     // the shape itself
        {{541, 960}, 9.0f / 16, {0, 0, 541, 960}},     // a pixel of rounding is no other shape
        {{960, 540}, 9.0f / 16, {328, 0, 304, 540}},   // landscape: bars at the sides
        {{540, 1200}, 9.0f / 16, {0, 120, 540, 960}},  // taller: bars above and below
        {{800, 600}, 0, {0, 0, 800, 600}},             // no aspect: the whole window
    };
    for (const Case& c : cases) {
        const Rect r = detail::FitCanvas(c.drawable, c.aspect);
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
                  std::tie(c.want.x, c.want.y, c.want.width, c.want.height))
            << c.drawable.x << " x " << c.drawable.y << ": got " << r.x << ", " << r.y << ", "
            << r.width << " x " << r.height;
    }
}

}  // namespace
}  // namespace engine::test
