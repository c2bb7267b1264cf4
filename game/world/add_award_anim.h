#pragma once
// AddAward_Anim: one flying award icon (a coin, a fragment). It pops up where the award was
// shown, scatters a little, and flies to the currency display, where it is removed: 0.9 seconds
// in all.
#include "engine/core/core.h"

namespace game {

class AddAward_Anim : public engine::Component {
public:
    /// Scatter radius in the parent's units. = 200
    int offset = 200;

    /// Seconds of the whole flight: scatter 0.2, pause 0.2, flight 0.5.
    static constexpr float kFlightSeconds = 0.9f;

    /// Puts the icon under parentTra at startPos (world), scale 0, and starts the flight to
    /// endPos (world).
    void Init(engine::Vec3 startPos, engine::Vec3 endPos, engine::Transform* parentTra);
};

}  // namespace game
