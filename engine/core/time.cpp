/*
 * Keeps one process-wide clock in a function-local static: BeginFrame advances it each frame, the
 * setters bound its settings, and the getters read what was stored last.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {
namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, scale = 1, fixed = 0.02f, maxDelta = 1.0f / 3.0f;
    double time = 0, unscaledTime = 0;
    uint64_t frames = 0;
    bool inFixed = false;
};
Clock& C() {
    static Clock c;
    return c;
}
}  // namespace

float Time::deltaTime() {
    // Inside a fixed step the result is the step itself, unscaled: 0.02 at scale 0.5 as at 1, and
    // 0 once the scale is 0.
    return C().inFixed ? C().fixed * (C().scale > 0 ? 1.0f : 0.0f) : C().delta;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDelta;
}
double Time::time() {
    return C().time;
}
double Time::unscaledTime() {
    return C().unscaledTime;
}
float Time::timeScale() {
    return C().scale;
}
void Time::setTimeScale(float scale) {
    C().scale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return C().fixed;
}
void Time::setFixedDeltaTime(float seconds) {
    C().fixed = std::max(0.0001f, seconds);
}
float Time::maximumDeltaTime() {
    return C().maxDelta;
}
void Time::setMaximumDeltaTime(float seconds) {
    C().maxDelta = std::max(0.001f, seconds);
}
uint64_t Time::frameCount() {
    return C().frames;
}
bool Time::inFixedStep() {
    return C().inFixed;
}

void Time::BeginFrame(float realSeconds) {
    Clock& c = C();
    c.unscaledDelta = std::clamp(realSeconds, 0.0f, c.maxDelta);
    // The cap comes before the scale, so 0.5 real seconds at scale 2 give an unscaled delta of 1/3
    // and a game delta of 2/3.
    c.delta = c.unscaledDelta * c.scale;
    c.unscaledTime += c.unscaledDelta;
    c.time += c.delta;
    ++c.frames;
}

void Time::SetInFixedStep(bool on) {
    C().inFixed = on;
}
void Time::Reset() {
    // Restores the settings as well as the counters.
    C() = Clock{};
}

}  // namespace engine
