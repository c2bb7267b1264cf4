#pragma once
// UI_Play_TargetImg: one slot of the shooting screen's target strip. It counts the targets of
// one group killed out of those the level needs: child 1's first child is the counter text
// ("0/2"), child 2 the done mark shown once the group is complete. The picture (the group's
// sketch) is the scene's.
#include <string>

#include "engine/core/core.h"

namespace game {

class UI_Play_TargetImg : public engine::Component {
public:
    /// The target group this slot counts. = 0
    int enemyID = 0;
    /// Targets of the group to kill. = 0
    int sum = 0;
    /// Killed so far. = 0
    int curNum = 0;

    /// Counts group `_enemyID`, which has `_sum` (decimal text; not a number reads 0) targets:
    /// nothing killed yet, the done mark hidden.
    void Init(int _enemyID, const std::string& _sum);
    /// One more kill when `_id` is this slot's group and the group is not complete yet.
    void SetCurNum(int _id);

private:
    void ShowCount();
};

}  // namespace game
