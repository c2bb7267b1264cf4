/*
 * Keeps one group's kill counter: Init resets it, a matching SetCurNum raises it, and both redraw
 * the label through ShowCount.
 */
#include "game/screens/ui_play_target_img.h"

#include "engine/ui/ui.h"
#include "game/world/slash_list.h"

namespace game {
using namespace engine;

namespace {

// A null parent gives null, so lookups can be nested and tested once at the end.
GameObject* Child(const GameObject* g, int index) {
    Transform* c = g ? g->transform()->GetChild(index) : nullptr;
    return c ? c->gameObject() : nullptr;
}

}  // namespace

void UI_Play_TargetImg::Init(int _enemyID, const std::string& _sum) {
    enemyID = _enemyID;
    sum = ParseDecimal(_sum).value_or(0);
    curNum = 0;
    ShowCount();
    if (GameObject* done = Child(gameObject(), 2)) done->SetActive(false);
}

void UI_Play_TargetImg::SetCurNum(int _id) {
    // A sum of 0 counts as complete already, so the done mark stays hidden.
    if (_id != enemyID || curNum == sum) return;
    ++curNum;
    ShowCount();
    if (curNum == sum)
        if (GameObject* done = Child(gameObject(), 2)) done->SetActive(true);
}

void UI_Play_TargetImg::ShowCount() {
    if (GameObject* label = Child(Child(gameObject(), 1), 0))
        if (Text* text = label->GetComponent<Text>())
            text->text = std::to_string(curNum) + "/" + std::to_string(sum);
}

}  // namespace game
