#pragma once
// FP_Vehicle: a vehicle of a city that hands out boarding positions to the persons that belong
// to it, one after another. FP_Car is a vehicle parked or driving in the street.
#include <optional>
#include <vector>

#include "engine/core/core.h"

namespace game {

class FP_Vehicle : public engine::Component {
public:
    /// Boarding positions (world), handed out in order.
    std::vector<engine::Vec3> getByPos;
    /// Not read.
    std::vector<engine::Vec3> sitDownPos;
    /// Not read. = 4
    int PersonSum = 4;
    /// Index of the next boarding position. = 0
    int curPersonNum = 0;
    /// Not read.
    std::vector<engine::Vec3> movePos;
    /// Not read. = 3, 3
    float moveSpeed = 3;
    float moveSpeedVar = 3;
    /// Not read. = 100, 200
    float blood = 100;
    float blast = 200;
    /// Not read.
    engine::Ref<engine::GameObject> m_BlastCollision_Obj;

    /// The next boarding position: entry curPersonNum of getByPos, or the vehicle's own position
    /// when it has none; either way curPersonNum grows by one. A vehicle whose boarding positions
    /// are all handed out refuses: nothing, and curPersonNum stays.
    std::optional<engine::Vec3> GetByPos();
};

class FP_Car : public FP_Vehicle {};

/// A petrol drum standing in the street; it reacts to nothing.
class FP_PetrolDrum : public engine::Component {
public:
    /// Not read. = 10, 200
    float blood = 10;
    float blast = 200;
    /// Not read.
    engine::Ref<engine::GameObject> m_BlastCollision_Obj;
};

}  // namespace game
