#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kLeft = 0, kRight = 1;

// ---- The animation system: one hook per scene that poses every enabled animator ----

struct SceneAnimators {
    int systemId = 0;
    std::vector<Animator*> list;
};

std::unordered_map<const Scene*, SceneAnimators>& Systems() {
    static std::unordered_map<const Scene*, SceneAnimators> s;
    return s;
}

void EvaluateScene(const Scene* scene) {
    auto it = Systems().find(scene);
    if (it == Systems().end()) return;
    // Evaluation calls no game code, so the list cannot change under the loop.
    const float dt = Time::deltaTime();
    for (Animator* a : it->second.list) a->Evaluate(dt);
}

void Register(Animator* a) {
    Scene* scene = a->gameObject()->scene();
    if (!scene) return;
    SceneAnimators& s = Systems()[scene];
    if (s.list.empty())
        s.systemId =
            scene->AddSystem(FramePhase::AfterLateUpdate, [scene] { EvaluateScene(scene); });
    if (std::find(s.list.begin(), s.list.end(), a) == s.list.end()) s.list.push_back(a);
}

void Unregister(Animator* a) {
    Scene* scene = a->gameObject()->scene();
    auto it = Systems().find(scene);
    if (it == Systems().end()) return;
    std::erase(it->second.list, a);
    // The last one out removes the hook, so that a later scene at the same address starts clean.
    if (it->second.list.empty()) {
        scene->RemoveSystem(it->second.systemId);
        Systems().erase(it);
    }
}

// ---- Poses ----

/// What a clip asks of the body.
struct Pose {
    Vec3 pelvis{0};              ///< pelvis offset from rest, root axes, metres
    float legZ[2] = {0, 0};      ///< ankle target ahead of the hip, metres
    float legLift[2] = {0, 0};   ///< ankle lift above its rest height, metres
    float spineLean = 0;         ///< degrees forward
    float headPitch = 0;         ///< degrees, positive looks down
    float armSwing[2] = {0, 0};  ///< degrees forward
    float armOut[2] = {0, 0};    ///< degrees away from the body
    float elbow[2] = {0, 0};     ///< degrees of bend
};

/// A gait. Lengths are fractions of the leg (hip to ankle).
struct Gait {
    float stance;  ///< share of the cycle each foot is down
    float strideBase, stridePerSpeed, strideMin,
        strideMax;                        ///< stance travel = base + perSpeed * v, clamped
    float lift;                           ///< highest ankle lift in the swing
    float bounce;                         ///< extra pelvis rise while both feet are up
    float armSwing, elbow, lean, armOut;  ///< degrees
};

constexpr Gait kWalk{0.5f, 0.4f, 0.3f, 0.5f, 0.95f, 0.12f, 0.0f, 18, 15, 3, 6};
constexpr Gait kRun{0.35f, 0.5f, 0.15f, 0.6f, 1.1f, 0.3f, 0.04f, 40, 80, 10, 10};

/// Distance a foot travels (relative to the hip) while it is down, metres.
float Stride(const Gait& g, float speed, float leg) {
    return leg * std::clamp(g.strideBase + g.stridePerSpeed * speed, g.strideMin, g.strideMax);
}

/// Cycles per second: while down, a foot slides back under the hip exactly as fast as the
/// figure moves, so that it stays still on the ground.
float CycleRate(const Gait& g, float speed, float leg) {
    return g.stance * speed / Stride(g, speed, leg);
}

float Smooth(float u) {
    return u * u * (3 - 2 * u);
}

/// The stretched leg never quite straightens: a knee at its limit has no clear bend direction.
constexpr float kReach = 0.99f;

Pose GaitPose(const Gait& g, float phase, float speed, float leg) {
    Pose p;
    const float stride = Stride(g, speed, leg);
    for (int side = 0; side < 2; ++side) {
        float ph = std::fmod(phase + 0.5f * side, 1.0f);
        if (ph < g.stance) {
            float u = ph / g.stance;
            p.legZ[side] = stride * (0.5f - u);
        } else {
            float u = (ph - g.stance) / (1 - g.stance);
            p.legZ[side] = stride * (Smooth(u) - 0.5f);
            p.legLift[side] = g.lift * leg * std::sin(kPi * u);
        }
        // The arm swings against the leg of its side.
        p.armSwing[side] = -g.armSwing * p.legZ[side] / (0.5f * stride);
        p.elbow[side] = g.elbow;
        p.armOut[side] = g.armOut;
    }
    // The pelvis rides as high as the planted leg allows (an arc over the foot); with no foot
    // down (a run's flight) it keeps the height of touch-down and bounces a little.
    const float reach = kReach * leg;
    const float q = std::fmod(phase, 0.5f);
    const float half = 0.5f * stride;
    float height;
    if (q < g.stance) {
        float z = half - stride * (q / g.stance);
        height = std::sqrt(std::max(0.0f, reach * reach - z * z));
    } else {
        height = std::sqrt(std::max(0.0f, reach * reach - half * half)) +
                 g.bounce * leg * std::sin(kPi * (q - g.stance) / (0.5f - g.stance));
    }
    p.pelvis.y = height - leg;
    p.spineLean = g.lean;
    p.headPitch = -0.7f * g.lean;
    return p;
}

Pose IdlePose(double time) {
    Pose p;
    // Slow breathing.
    p.spineLean = 1.0f * std::sin(float(2 * kPi * std::fmod(time / 4.0, 1.0)));
    p.headPitch = -0.5f * p.spineLean;
    for (int s = 0; s < 2; ++s) {
        p.armOut[s] = 4;
        p.elbow[s] = 8;
    }
    return p;
}

Quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0));
}
Quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}
Quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}

/// Thigh, shin and foot turns that put the ankle `forward` metres ahead of the hip and `down`
/// metres below it, the knee bending forward and the foot kept level.
void SolveLeg(float upper, float lower, float forward, float down, Quat& thigh, Quat& shin,
              Quat& foot) {
    float dist = std::sqrt(forward * forward + down * down);
    dist = std::clamp(dist, std::fabs(upper - lower) + 1e-4f, upper + lower - 1e-5f);
    const float lineAngle = std::atan2(forward, down);  // forward swing of the hip-ankle line
    const float cosHip = (upper * upper + dist * dist - lower * lower) / (2 * upper * dist);
    const float cosKnee = (upper * upper + lower * lower - dist * dist) / (2 * upper * lower);
    const float hip = lineAngle + std::acos(std::clamp(cosHip, -1.0f, 1.0f));
    const float bend = kPi - std::acos(std::clamp(cosKnee, -1.0f, 1.0f));
    // About +X a positive turn swings a hanging limb backwards.
    thigh = glm::angleAxis(-hip, Vec3(1, 0, 0));
    shin = glm::angleAxis(bend, Vec3(1, 0, 0));
    foot = glm::angleAxis(hip - bend, Vec3(1, 0, 0));
}

/// A pose as bone turns from rest (indexed by HumanoidBone) and the pelvis offset.
struct BoneTurns {
    std::array<Quat, kHumanoidBoneCount> rot;
    Vec3 pelvis{0};
};

BoneTurns Solve(const Pose& pose, float upper, float lower) {
    BoneTurns t;
    t.rot.fill(Quat(1, 0, 0, 0));
    t.pelvis = pose.pelvis;
    auto at = [&](HumanoidBone b) -> Quat& { return t.rot[size_t(b)]; };
    const HumanoidBone thighs[2] = {HumanoidBone::UpperLeg_L, HumanoidBone::UpperLeg_R};
    const HumanoidBone shins[2] = {HumanoidBone::LowerLeg_L, HumanoidBone::LowerLeg_R};
    const HumanoidBone feet[2] = {HumanoidBone::Foot_L, HumanoidBone::Foot_R};
    const HumanoidBone upperArms[2] = {HumanoidBone::UpperArm_L, HumanoidBone::UpperArm_R};
    const HumanoidBone lowerArms[2] = {HumanoidBone::LowerArm_L, HumanoidBone::LowerArm_R};
    const float outward[2] = {-1, 1};  // about +Z, a positive turn moves a hanging hand to +X
    for (int s = kLeft; s <= kRight; ++s) {
        float down = upper + lower - pose.legLift[s] + pose.pelvis.y;
        SolveLeg(upper, lower, pose.legZ[s], down, at(thighs[s]), at(shins[s]), at(feet[s]));
        at(upperArms[s]) = AboutZ(outward[s] * pose.armOut[s]) * AboutX(-pose.armSwing[s]);
        at(lowerArms[s]) = AboutX(-pose.elbow[s]);
    }
    at(HumanoidBone::Spine) = AboutX(pose.spineLean);
    at(HumanoidBone::Head) = AboutX(pose.headPitch);
    return t;
}

/// Weighted blend of poses whose weights sum to 1 (normalised sum of aligned quaternions).
BoneTurns Blend(const std::pair<const BoneTurns*, float>* parts, size_t n) {
    BoneTurns out;
    for (int b = 0; b < kHumanoidBoneCount; ++b) {
        const Quat& first = parts[0].first->rot[size_t(b)];
        Quat sum(0, 0, 0, 0);
        for (size_t i = 0; i < n; ++i) {
            Quat q = parts[i].first->rot[size_t(b)];
            if (glm::dot(q, first) < 0) q = -q;
            sum = sum + q * parts[i].second;
        }
        out.rot[size_t(b)] = glm::length(sum) > 1e-6f ? glm::normalize(sum) : first;
    }
    for (size_t i = 0; i < n; ++i) out.pelvis += parts[i].first->pelvis * parts[i].second;
    return out;
}

}  // namespace

void Animator::Bind(const HumanoidRig& rig) {
    rig_ = rig;
    if (!rig_.IsValid()) {
        Log::Error(DebugName(), ": Bind needs a rig whose bones all exist");
        return;
    }
    for (int i = 0; i < kHumanoidBoneCount; ++i)
        restRotation_[size_t(i)] = rig_.bones[size_t(i)]->localRotation();
    restPelvis_ = rig_.bone(HumanoidBone::Pelvis)->localPosition();
}

void Animator::OnEnable() {
    if (!rig_.IsValid()) {
        HumanoidRig found;
        if (FindHumanoidRig(transform(), found)) Bind(found);
    }
    Register(this);
}

void Animator::OnDisable() {
    Unregister(this);
}

void Animator::SetBool(std::string_view name, bool value) {
    auto it = flags_.find(name);
    if (it == flags_.end())
        flags_.emplace(std::string(name), value);
    else
        it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(DebugName(), ": SetLayerWeight: layer ", layer,
                   " does not exist (layers are 0 and 1)");
        return;
    }
    if (!std::isfinite(weight)) {
        Log::Error(DebugName(), ": SetLayerWeight: weight must be a number in [0, 1]");
        return;
    }
    layerWeights_[size_t(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(DebugName(), ": GetLayerWeight: layer ", layer,
                   " does not exist (layers are 0 and 1)");
        return 0;
    }
    return layerWeights_[size_t(layer)];
}

void Animator::SetMoveSpeed(float metresPerSecond) {
    if (!std::isfinite(metresPerSecond) || metresPerSecond < 0) {
        Log::Error(DebugName(), ": SetMoveSpeed: speed must be >= 0 m/s, got ", metresPerSecond);
        return;
    }
    moveSpeed_ = metresPerSecond;
}

AnimClip Animator::currentClip() const {
    if (GetBool(kIsRun)) return AnimClip::Run;
    if (GetBool(kIsWalk)) return AnimClip::Walk;
    return AnimClip::Idle;
}

void Animator::Evaluate(float dt) {
    if (!rig_.IsValid() || !(dt >= 0)) return;
    time_ += dt;

    // Cross-fade: the wanted clip rises and the others fall over crossFadeSeconds.
    const size_t target = size_t(currentClip());
    const float step = crossFadeSeconds > 0 ? dt / crossFadeSeconds : 1.0f;
    float sum = 0;
    for (size_t i = 0; i < clipWeights_.size(); ++i) {
        clipWeights_[i] = std::clamp(clipWeights_[i] + (i == target ? step : -step), 0.0f, 1.0f);
        sum += clipWeights_[i];
    }
    if (sum <= 0) {
        clipWeights_[target] = sum = 1;
    }
    for (float& w : clipWeights_) w /= sum;
    lookFade_ = std::clamp(lookFade_ + (GetBool(kIsLook) ? step : -step), 0.0f, 1.0f);

    const float upper = rig_.Length(HumanoidBone::UpperLeg_L);
    const float lower = rig_.Length(HumanoidBone::LowerLeg_L);
    const float leg = upper + lower;
    const float speed = std::max(moveSpeed_, 0.05f);
    const float walkW = clipWeights_[size_t(AnimClip::Walk)],
                runW = clipWeights_[size_t(AnimClip::Run)];
    if (walkW + runW > 0) {
        float rate = (walkW * CycleRate(kWalk, speed, leg) + runW * CycleRate(kRun, speed, leg)) /
                     (walkW + runW);
        phase_ = std::fmod(phase_ + rate * dt, 1.0f);
    }

    // Each clip is solved to bone turns on its own and the turns are blended: blending the
    // clips' foot targets instead would snap the knees near a straight leg.
    const BoneTurns idle = Solve(IdlePose(time_), upper, lower);
    BoneTurns turns = idle;
    if (walkW > 0 || runW > 0) {
        std::array<std::pair<const BoneTurns*, float>, 3> parts{};
        BoneTurns walk, run;
        size_t n = 0;
        parts[n++] = {&idle, clipWeights_[size_t(AnimClip::Idle)]};
        if (walkW > 0) {
            walk = Solve(GaitPose(kWalk, phase_, speed, leg), upper, lower);
            parts[n++] = {&walk, walkW};
        }
        if (runW > 0) {
            run = Solve(GaitPose(kRun, phase_, speed, leg), upper, lower);
            parts[n++] = {&run, runW};
        }
        turns = Blend(parts.data(), n);
    }
    auto& delta = turns.rot;
    auto at = [&](HumanoidBone b) -> Quat& { return delta[size_t(b)]; };
    const HumanoidBone upperArms[2] = {HumanoidBone::UpperArm_L, HumanoidBone::UpperArm_R};
    const HumanoidBone lowerArms[2] = {HumanoidBone::LowerArm_L, HumanoidBone::LowerArm_R};

    // Layer 0 blends the whole pose over the rest pose.
    const float w0 = layerWeights_[0];
    if (w0 < 1)
        for (Quat& q : delta) q = glm::slerp(Quat(1, 0, 0, 0), q, w0);
    // Layer 1: the look pose takes over the head and arms: upper arms raised forward and turned
    // in, elbows folded so the hands meet in front of the eyes, head lifted a little.
    const float wl = lookWeight();
    if (wl > 0) {
        const float inward[2] = {25, -25};  // about +Y, a positive turn moves a forward arm to +X
        for (int s = kLeft; s <= kRight; ++s) {
            at(upperArms[s]) = glm::slerp(at(upperArms[s]), AboutY(inward[s]) * AboutX(-80), wl);
            at(lowerArms[s]) = glm::slerp(at(lowerArms[s]), AboutX(-115), wl);
        }
        at(HumanoidBone::Head) = glm::slerp(at(HumanoidBone::Head), AboutX(-5), wl);
    }

    for (int i = 0; i < kHumanoidBoneCount; ++i)
        rig_.bones[size_t(i)]->SetLocalRotation(restRotation_[size_t(i)] * delta[size_t(i)]);
    rig_.bone(HumanoidBone::Pelvis)->SetLocalPosition(restPelvis_ + turns.pelvis * w0);
}

}  // namespace engine
