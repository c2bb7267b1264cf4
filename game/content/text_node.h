#pragma once
// Self-translating labels: the label's object name is its text key.
//   TextNode   is collected once by the start-up (inactive ones included) and refreshed on every
//              language change.
//   TextNode_2 refreshes its own label each time its object becomes active.
// Either sets the label to GetTxt(name) with every "-" turned into a line break.
#include <string>

#include "engine/core/core.h"

namespace game {

/// GetTxt(key) with every "-" replaced by a line break ("" when there is no UI_Config).
std::string SelfTranslatedText(const std::string& key);

class TextNode : public engine::Component {
public:
    /// Sets the label (the engine::Text on this object) to the text of its name in the current
    /// language.
    void UpdateText();
    /// The text last set.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class TextNode_2 : public engine::Component {
public:
    void OnEnable() override;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace game
