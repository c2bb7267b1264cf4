#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

class DropdownTest : public UiTest {
protected:
    DropdownTest() {
        dropdown =
            ui::CreateDropdown("Language", canvas->transform(), {"English", "Русский", "中文"});
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        centre = dropdown->rectTransform()->worldRect().center();
    }
    /// The screen centre of an item of the open list.
    Vec2 ItemCentre(int i) const {
        Transform* content = dropdown->listObject()->transform()->Find("Viewport/Content");
        return static_cast<RectTransform*>(content->GetChild(i))->worldRect().center();
    }
    Dropdown* dropdown = nullptr;
    Vec2 centre;
    std::vector<int> changes;
};

TEST_F(DropdownTest, OpensOnPressAndPickingSetsTheValue) {
    EXPECT_EQ(dropdown->captionText->text, "English");
    Tap(centre);
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list lies over everything, below the dropdown, its items named for automated play.
    const auto hits = HitNames(ItemCentre(2));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), "Item 2: 中文");
    const Vec2 first = ItemCentre(0);
    EXPECT_LT(first.y, centre.y);

    Tap(ItemCentre(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text, "中文");
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // Picking the current option again closes without a change.
    Tap(centre);
    Tap(ItemCentre(2));
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // The list and its blocker are gone: nothing takes presses there any more.
    EXPECT_TRUE(HitNames(first).empty());
}

TEST_F(DropdownTest, PressOutsideClosesWithoutPressingWhatIsBehind) {
    Button* behind = ui::CreateButton("Behind", canvas->transform(), "Behind", {400, 140});
    behind->rectTransform()->SetAnchoredPosition({0, 600});
    dropdown->transform()->SetAsLastSibling();
    int clicks = 0;
    behind->onClick.AddListener([&] { ++clicks; });
    const Vec2 b = behind->rectTransform()->worldRect().center();
    Tap(centre);
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap(b);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(changes.empty());
    Tap(b);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownTest, OptionsRebuildAndValueClamps) {
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->captionText->text, "");
    Tap(centre);
    EXPECT_FALSE(dropdown->IsExpanded());  // nothing to choose from
    std::vector<std::string> langs;
    for (int i = 0; i < 10; ++i) langs.push_back("Language " + std::to_string(i));
    dropdown->AddOptions(langs);
    dropdown->SetValue(7);
    dropdown->SetValue(42);
    EXPECT_EQ(dropdown->value(), 9);
    EXPECT_EQ(changes, (std::vector<int>{7, 9}));
    // Many options scroll, opened on the chosen one.
    Tap(centre);
    ASSERT_TRUE(dropdown->IsExpanded());
    auto* scroll = dropdown->listObject()->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
    EXPECT_EQ(HitNames(ItemCentre(9)).front(), "Item 9: Language 9");
    // Hiding the dropdown closes its list.
    dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
}  // namespace engine::test
