/*
 * Moves cars along closed loops while keeping them from running into people and each other.
 * Enabled cars register in one shared list, which Blocked scans together with the living crowd.
 * Update turns that answer into a target speed, advances distance by the current speed and lets At
 * convert distance into a pose.
 */
#include "game/world/car_route.h"

#include <algorithm>
#include <cmath>

#include "game/world/fp_enemy.h"

namespace game {
using namespace engine;

namespace {
// Holds raw pointers that Blocked dereferences, so OnDisable must take a car out before it goes
// away.
std::vector<CarRoute*>& Cars() {
    static std::vector<CarRoute*> cars;
    return cars;
}
// Braking and starting, metres per second squared.
constexpr float kBrake = 12, kAccelerate = 3;
}  // namespace

void CarRoute::OnEnable() {
    Cars().push_back(this);
    Vec3 p;
    Vec2 h;
    At(distance, p, h);
    transform()->SetPositionAndRotation(p, math::LookRotation(Vec3(h.x, 0, h.y)));
}

void CarRoute::OnDisable() {
    std::erase(Cars(), this);
}

float CarRoute::Length() const {
    float sum = 0;
    for (size_t i = 0; i < route.size(); ++i)
        sum += glm::distance(route[i], route[(i + 1) % route.size()]);
    return sum;
}

// Walks the legs, subtracting each length until the rest fits. On corners (0,0), (10,0), (10,10),
// (0,10), along 25 leaves 5 on the third leg: position (5,10), heading (-1,0).
void CarRoute::At(float along, Vec3& position, Vec2& heading) const {
    heading = {0, 1};
    position = Vec3(0);
    if (route.size() < 2) return;
    const float total = Length();
    if (total <= 0) return;
    along = std::fmod(along, total);
    if (along < 0) along += total;
    for (size_t i = 0; i < route.size(); ++i) {
        const Vec2 a = route[i], b = route[(i + 1) % route.size()];
        const float leg = glm::distance(a, b);
        // The last leg takes whatever rounding leaves over, and t is capped at 1.
        if (along <= leg || i + 1 == route.size()) {
            const float t = leg > 0 ? std::min(along / leg, 1.0f) : 0;
            const Vec2 p = a + (b - a) * t;
            if (leg > 0) heading = (b - a) / leg;
            position = {p.x, 0, p.y};
            return;
        }
        along -= leg;
    }
}

bool CarRoute::Blocked(bool cars) const {
    const Vec3 p = transform()->position();
    const Vec3 f = transform()->forward();
    // The tiny offset keeps normalize from dividing by zero when forward has no horizontal part.
    const Vec2 fwd = glm::normalize(Vec2(f.x, f.z) + Vec2(1e-6f, 0));
    auto ahead = [&](Vec3 q, float width) {
        const Vec2 d(q.x - p.x, q.z - p.z);
        const float along = glm::dot(d, fwd);
        // The 2D cross product with a unit vector gives the sideways distance in metres.
        const float across = std::abs(d.x * fwd.y - d.y * fwd.x);
        return along > 0 && along < halfLength + lookAhead && across < width;
    };
    if (cars)
        for (CarRoute* other : Cars()) {
            if (other == this || !ahead(other->transform()->position(), 1.6f)) continue;
            // After a long wait a car goes past one that crosses its way, never into one in
            // its own lane.
            const Vec3 of = other->transform()->forward();
            // With level forwards, below 0.7 means the directions are more than about 45 degrees
            // from parallel; oncoming cars count as parallel.
            const bool crosswise = std::abs(f.x * of.x + f.z * of.z) < 0.7f;
            if (ignoreCars_ > 0 && crosswise) continue;
            return true;
        }
    for (FP_Enemy* person : FP_Enemy::Living())
        if (ahead(person->transform()->position(), 1.5f)) return true;
    return false;
}

void CarRoute::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0 || route.size() < 2) return;
    ignoreCars_ = std::max(0.0f, ignoreCars_ - dt);
    // People are tested first, so waiting for a person resets the car timer.
    const bool byPerson = Blocked(false);
    const bool byCar = !byPerson && Blocked(true);
    waitedForCar_ = byCar ? waitedForCar_ + dt : 0;
    if (waitedForCar_ > 3) {
        ignoreCars_ = 1.5f;
        waitedForCar_ = 0;
    }
    const float target = byPerson || byCar ? 0 : speed;
    // Clamped at the target so speed never overshoots: braking from 6 takes half a second.
    currentSpeed = currentSpeed > target ? std::max(target, currentSpeed - kBrake * dt)
                                         : std::min(target, currentSpeed + kAccelerate * dt);
    // The lower bound avoids fmod by zero on a loop without length.
    distance = std::fmod(distance + currentSpeed * dt, std::max(Length(), 1e-3f));
    Vec3 pos;
    Vec2 heading;
    At(distance, pos, heading);
    // Round the corners: face a point a little further on.
    Vec3 ahead;
    Vec2 unused;
    At(distance + 2.5f, ahead, unused);
    Vec3 dir = ahead - pos;
    dir.y = 0;
    const Quat facing = glm::length(dir) > 1e-3f ? math::LookRotation(glm::normalize(dir))
                                                 : transform()->rotation();
    transform()->SetPositionAndRotation(pos, facing);
}

}  // namespace game
