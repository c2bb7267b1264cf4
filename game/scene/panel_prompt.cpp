// UI_Prompt's layout: a small dark card in the middle of the screen; each child of its message
// holder is one message, shown alone.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/profile_notice.h"
#include "game/screens/ui_prompt.h"

namespace game::scene {
using namespace engine;

GameObject* BuildPromptPanel(Transform* root) {
    GameObject* panel = CreatePanel("UI_Prompt", root);
    Image* card = ui::CreateImage("Card", panel->transform(), {880, 200},
                                  Vec4{0.106f, 0.141f, 0.251f, 0.92f});
    card->raycastTarget = false;
    GameObject* messages = GameObject::CreateUI("PromptText", card->transform());
    messages->rectTransform()->Stretch();
    for (int i = 0; i < kPromptMessages; ++i)
        CreateLabel("txt_prompt_" + std::to_string(i), messages->transform(), {820, 160}, kBodySize,
                    {1, 1, 1, 1});
    // The profile's notices (ProfileNotice), shown by name: two lines each.
    for (const char* name : {ProfileNotice::kRecovered, ProfileNotice::kNotSaving})
        CreateLabel(name, messages->transform(), {820, 160}, kBodySize, {1, 1, 1, 1});

    auto* prompt = panel->AddComponent<UI_Prompt>();
    prompt->m_PromptText_Tra = messages->transform();
    return panel;
}

}  // namespace game::scene
