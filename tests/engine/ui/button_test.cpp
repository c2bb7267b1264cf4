#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

using ButtonTest = UiTest;

TEST_F(ButtonTest, TintFadesOnPressAndShowsDisabled) {
    Button* b = ui::CreateButton("Play", canvas->transform(), "Play");
    Graphic* g = b->targetGraphic.Get();
    ASSERT_TRUE(g);
    Down({540, 960});
    EXPECT_TRUE(b->IsPressed());
    Step(10);  // past the 0.1 s fade
    EXPECT_NEAR(g->tintColor.r, b->colors.pressedColor.r, 1e-3f);
    // The graphic's own colour is left alone (panel fades and tints do not fight).
    EXPECT_EQ(g->color, ui::colours::kOrange);
    // Pressed buttons sink (drawing only, so the press area stays put).
    EXPECT_EQ(b->VisualOffset(), Vec2(0, -6));
    UiDrawList list;
    canvas->BuildDrawList(list);
    EXPECT_NEAR(list.vertices[0].position.y, 960 - 70 - 6, 1e-3f);
    Up({540, 960});
    Step(10);
    EXPECT_NEAR(g->tintColor.r, 1, 1e-3f);

    b->SetInteractable(false);
    Step(10);
    EXPECT_NEAR(g->tintColor.a, b->colors.disabledColor.a, 1e-3f);
    Down({540, 960});
    EXPECT_FALSE(b->IsPressed());
    Up({540, 960});
}

TEST_F(ButtonTest, SpriteSwapShowsThePressedPictureAndRestoresTheGamesOwn) {
    Button* b = ui::CreateButton("Tab", canvas->transform(), "Tab");
    auto* img = static_cast<Image*>(b->targetGraphic.Get());
    auto own = MakeRoundedRectSprite(10);
    auto pressed = MakeRoundedRectSprite(20);
    img->sprite = own;
    b->transition = Transition::SpriteSwap;
    b->spriteState.pressedSprite = pressed;
    Down({540, 960});
    EXPECT_EQ(img->sprite, pressed);
    Up({540, 960});
    EXPECT_EQ(img->sprite, own);
    // Hidden while pressed, it comes back in its normal look.
    Down({540, 960});
    b->gameObject()->SetActive(false);
    EXPECT_EQ(img->sprite, own);
    b->gameObject()->SetActive(true);
    Up({540, 960});
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(ButtonTest, ListenersMayRemoveThemselvesAndAFailingOneDoesNotStopTheOthers) {
    Button* b = ui::CreateButton("Go", canvas->transform(), "Go");
    Log::SetStderr(false);
    std::vector<int> calls;
    ListenerId once = 0;
    once = b->onClick.AddListener([&] {
        calls.push_back(1);
        b->onClick.RemoveListener(once);
    });
    b->onClick.AddListener([&] { throw std::runtime_error("broken listener"); });
    b->onClick.AddListener([&] { calls.push_back(3); });
    Tap({540, 960});
    Tap({540, 960});
    Log::SetStderr(true);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
}

// A listener that captures a component goes with it: once the component, or its object, is
// destroyed it is never called again, while the button and its other listeners carry on.
TEST_F(ButtonTest, AListenerTiedToAnOwnerGoesWithTheOwner) {
    Button* b = ui::CreateButton("Go", canvas->transform(), "Go");
    struct Panel : Component {};
    auto* panel = GameObject::Create("Panel")->AddComponent<Panel>();
    auto* sound = GameObject::Create("Sound")->AddComponent<Panel>();
    std::vector<std::string> calls;
    b->onClick.AddListener([&] { calls.push_back("free"); });
    b->onClick.AddListener(panel, [&] { calls.push_back("panel"); });
    b->onClick.AddListener(sound, [&] { calls.push_back("sound"); });
    EXPECT_EQ(b->onClick.AddListener(nullptr, [&] { calls.push_back("nobody"); }), 0u);
    Tap({540, 960});
    EXPECT_EQ(calls, (std::vector<std::string>{"free", "panel", "sound"}));

    Destroy(sound->gameObject());
    Destroy(panel);  // the component alone; its object stays
    Step();
    calls.clear();
    Tap({540, 960});
    EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
    EXPECT_EQ(b->onClick.ListenerCount(), 1u) << "the owners' listeners are dropped";
}

}  // namespace
}  // namespace engine::test
