/*
 * Hands out boarding positions in list order; a vehicle without a list gives its own position
 * every time.
 */
#include "game/world/fp_vehicle.h"

namespace game {

std::optional<engine::Vec3> FP_Vehicle::GetByPos() {
    if (getByPos.empty()) {
        ++curPersonNum;
        return transform()->position();
    }
    if (curPersonNum < 0 || curPersonNum >= int(getByPos.size())) return std::nullopt;
    return getByPos[size_t(curPersonNum++)];
}

}  // namespace game
