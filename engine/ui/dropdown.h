#pragma once
// Dropdown: shows the chosen option's text; a press opens a list of every option above the
// rest of its canvas; picking one sets the value and closes the list, and a press anywhere
// outside the list closes it too.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;
class Image;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;  ///< optional, shown by captionImage
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    /// Shows the chosen option's text.
    Ref<Text> captionText;
    /// Shows the chosen option's picture, if any.
    Ref<Image> captionImage;
    std::vector<DropdownOption> options;
    /// Called with the new index when the value changes (by a pick or by SetValue).
    UiEvent<int> onValueChanged;

    // Look of the opened list.
    float itemHeight = 110;   ///< canvas units (at least the 120 touch size with padding)
    int maxVisibleItems = 6;  ///< more options scroll. = 6
    int itemFontSize = 0;     ///< 0: the caption's size (44 without a caption)
    Vec4 listColor{0.965f, 0.953f, 0.918f, 1};              ///< off-white card
    Vec4 itemColor{0, 0, 0, 0};                             ///< transparent rows
    Vec4 selectedItemColor{0.169f, 0.639f, 0.608f, 0.25f};  ///< the current option, teal wash
    Vec4 itemTextColor{0.106f, 0.141f, 0.251f, 1};          ///< deep navy
    std::shared_ptr<Sprite> listSprite;  ///< 9-sliced; the built-in rounded card when null

    /// Index of the chosen option, in [0, options.size() - 1] (0 without options).
    int value() const { return value_; }
    /// Clamps, shows the option and notifies when the value changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& more);
    /// Shows options[value] in the caption (after changing `options` directly).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.IsValid(); }
    /// The opened list's root object (null when closed); its items are named "Item <i>: <text>".
    GameObject* listObject() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Pick(int index);
    void Set(int v, bool notify);
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine
