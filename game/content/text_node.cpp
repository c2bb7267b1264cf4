#include "game/content/text_node.h"

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"

namespace game {

std::string SelfTranslatedText(const std::string& key) {
    std::string text = UI_Config::Instance ? UI_Config::Instance->GetTxt(key) : std::string();
    for (char& c : text)
        if (c == '-') c = '\n';
    return text;
}

namespace {
// The label is the text component on the marker's own object.
void Show(engine::GameObject* go, std::string& shown) {
    shown = SelfTranslatedText(go->name());
    if (auto* label = go->GetComponent<engine::Text>()) label->text = shown;
}
}  // namespace

void TextNode::UpdateText() {
    Show(gameObject(), text_);
}

void TextNode_2::OnEnable() {
    Show(gameObject(), text_);
}

}  // namespace game
