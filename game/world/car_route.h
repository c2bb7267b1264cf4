#pragma once
// CarRoute: drives a car round a closed loop of road corners at a steady speed, turning at each
// corner, and brakes for anyone in front of it: a person of the crowd or another car.
#include <vector>

#include "engine/core/core.h"

namespace game {

class CarRoute : public engine::Component {
public:
    /// Corners of the loop (x, z), driven in order and back to the first.
    std::vector<engine::Vec2> route;
    /// Cruising speed, metres per second. = 6
    float speed = 6;
    /// Where on the loop the car is, metres from the first corner.
    float distance = 0;
    /// Metres ahead of its front within which a person or a car makes it stop. = 4.5
    float lookAhead = 4.5f;
    /// Half its length, metres (the front is this far ahead of its centre). = 2.1
    float halfLength = 2.1f;
    /// Current speed, metres per second.
    float currentSpeed = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Total length of the loop, metres.
    float Length() const;
    /// The point and heading (unit x, z) at a distance along the loop.
    void At(float along, engine::Vec3& position, engine::Vec2& heading) const;
    /// True when a person (or, with `cars`, another car) stands in the lane ahead.
    bool Blocked(bool cars = true) const;

private:
    // Two cars that meet crosswise may each stand in the other's lane: after a wait, a car goes
    // on past crossing cars (never past persons or a car in its own lane) for a moment.
    float waitedForCar_ = 0;
    float ignoreCars_ = 0;
};

}  // namespace game
