#pragma once
// The program's icon: a scope's crosshair on a sheet of sketch paper.
#include <cstdint>
#include <vector>

namespace game::art {

/// The icon as size × size RGBA8 pixels, rows from the top, straight alpha. [Limit: size >= 16]
std::vector<uint8_t> AppIcon(int size = 128);

}  // namespace game::art
