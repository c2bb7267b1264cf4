#include "game/content/text_node.h"

#include "game/content/ui_config.h"

namespace game {

std::string SelfTranslatedText(const std::string& key) {
    std::string text = UI_Config::Instance ? UI_Config::Instance->GetTxt(key) : std::string();
    for (char& c : text)
        if (c == '-') c = '\n';
    return text;
}

void TextNode::UpdateText() {
    text_ = SelfTranslatedText(gameObject()->name());
}

void TextNode_2::OnEnable() {
    text_ = SelfTranslatedText(gameObject()->name());
}

}  // namespace game
