#pragma once
// NumAddAnim: a number on a text that counts up from one integer to another in random steps,
// about `changeNum` of them over the time given, and always ends exactly on the end value.
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game {

class NumAddAnim : public engine::Component {
public:
    /// Steps of a count. = 20
    int changeNum = 20;
    /// Mean step: (end - start) / changeNum, 2 when that is 0 or less.
    int numVar = 0;
    int curNum = 0;
    int startNum = 0;
    int endNum = 0;
    /// Seconds between steps: the count's time / changeNum.
    float TimeInterval = 0;
    float curTime = 0;
    /// Counting.
    bool isAnim = false;

    /// Starts a count from `_startNum` to `_endNum` over about `_time` seconds; the text shows
    /// the start at once.
    void Init(int _startNum, int _endNum, float _time);
    void Update() override;

private:
    void Show();
};

}  // namespace game
