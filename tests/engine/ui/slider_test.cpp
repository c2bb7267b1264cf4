#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class SliderTest : public UiTest {
protected:
    SliderTest() {
        slider = ui::CreateSlider("Volume", canvas->transform(), {600, 80});
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        track = static_cast<RectTransform*>(slider->handleRect->parent())->worldRect();  // 240..840
    }
    Vec2 AtFraction(float t) const { return {track.x + track.width * t, track.center().y}; }

    Slider* slider = nullptr;
    Rect track;
    std::vector<float> values;
};

TEST_F(SliderTest, ValueIsClampedRoundedAndNotifiedOnlyOnChange) {
    slider->SetMaxValue(10);
    slider->SetValue(4.4f);
    slider->SetValue(4.4f);
    slider->SetValue(25);
    slider->SetValue(std::nanf(""));  // nonsense lands on the minimum, never NaN
    EXPECT_EQ(values, (std::vector<float>{4.4f, 10, 0}));
    slider->SetWholeNumbers(true);
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
    slider->SetMaxValue(5);  // a bound that cuts the value drags it along
    EXPECT_EQ(slider->value(), 5);
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(values.back(), 5);
    // The fill and the handle follow the value.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.4f);
}

TEST_F(SliderTest, PressJumpsAndDragFollowsTheFinger) {
    Down(AtFraction(0.25f));
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    MoveTo(AtFraction(0.5f));  // sliders follow at once, without a drag threshold
    EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
    MoveTo(AtFraction(1.4f));  // past the end stays at the end
    EXPECT_FLOAT_EQ(slider->value(), 1);
    Up(AtFraction(1.4f));
    EXPECT_FALSE(slider->IsPressed());

    // Grabbing the handle off-centre does not make it jump.
    slider->SetValue(0.5f);
    const Vec2 grab = slider->handleRect->worldRect().center() + Vec2(20, 0);
    Down(grab);
    EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
    MoveTo(grab + Vec2(track.width * 0.1f, 0));
    EXPECT_NEAR(slider->value(), 0.6f, 0.01f);
    Up(grab);

    // A slider that is not interactable ignores the finger.
    slider->SetInteractable(false);
    Drag(AtFraction(0.1f), AtFraction(0.9f));
    EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
}

TEST_F(SliderTest, FilledImageFillsInsteadOfStretching) {
    auto* fillImage = slider->fillRect->gameObject()->GetComponent<Image>();
    fillImage->type = ImageType::Filled;
    slider->fillRect->SetAnchors({0, 0}, {1, 1});
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(fillImage->fillAmount, 0.3f);
    EXPECT_EQ(slider->fillRect->anchorMax(), Vec2(1, 1));
}

}  // namespace
}  // namespace engine::test
