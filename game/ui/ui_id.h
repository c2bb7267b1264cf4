#pragma once
#include <cstddef>
#include <cstdint>

namespace game {

/// Panel identifiers; the value indexes UIManager::Uis.
enum class UIID : int32_t {
    UI_Main = 0,
    UI_SelectTarget = 1,
    UI_Draw = 2,
    UI_Loading = 3,
    UI_Play = 4,
    UI_Win = 5,
    UI_Fail = 6,
    UI_Pause = 7,
    UI_Equip = 8,
    UI_Top = 9,
    UI_Gift = 10,
    UI_Gain = 11,
    UI_Prompt = 12,
    UI_Rate = 13,   ///< no panel has this id
    UI_NoADs = 14,  ///< no panel has this id
    UI_None = 15,   ///< not a panel: "opened from no other panel"
};

/// The panel list index of an id.
constexpr size_t Index(UIID id) {
    return size_t(id);
}

}  // namespace game
