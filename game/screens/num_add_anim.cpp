/*
 * Counts a text up by random steps, one per elapsed interval, with Init setting the pace and
 * Update advancing, clamping at the end value and then stopping.
 */
#include "game/screens/num_add_anim.h"

#include <algorithm>
#include <string>

namespace game {
using namespace engine;

void NumAddAnim::Init(int _startNum, int _endNum, float _time) {
    isAnim = false;
    startNum = _startNum;
    endNum = _endNum;
    curTime = 0;
    TimeInterval = changeNum > 0 ? _time / float(changeNum) : 0;
    curNum = _startNum;
    // From 0 to 100 with 20 steps the mean is 5, so Update draws with bounds 2 and 7, the halves
    // being cut off.
    numVar = changeNum > 0 ? (_endNum - _startNum) / changeNum : 0;
    if (numVar <= 0) numVar = 2;
    Show();
    isAnim = true;
}

void NumAddAnim::Update() {
    if (!isAnim || curNum >= endNum) return;
    curTime += Time::deltaTime();
    if (curTime >= TimeInterval) {
        curTime = 0;
        // A mean step of 1 would draw from {0} alone and never arrive: every step is at least 1.
        const int step = Random::Range(int(float(numVar) * 0.5f), int(float(numVar) * 1.5f));
        curNum += std::max(step, 1);
        if (curNum >= endNum) {
            curNum = endNum;
            isAnim = false;
        }
    }
    Show();
}

void NumAddAnim::Show() {
    if (Text* t = gameObject()->GetComponent<Text>()) t->text = std::to_string(curNum);
}

}  // namespace game
