#pragma once
// Scene: owns every object, runs the frame, defers destruction, builds templates.
//
// Frame order (RunFrame):
//   FrameStart systems (input) → pending Start → fixed steps (FixedUpdate, then FixedStep
//   systems: physics) → BeforeUpdate systems (navigation) → Update → timed sequences →
//   AfterSequences systems (tweens) → LateUpdate → AfterLateUpdate systems (animation) →
//   deferred destroys → EndOfFrame systems (rendering)
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

enum class FramePhase {
    FrameStart,
    FixedStep,
    BeforeUpdate,
    AfterSequences,
    AfterLateUpdate,
    EndOfFrame
};

/// Builds a template's object tree under `parent` and returns its root.
using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene new objects go into: the most recently constructed one still alive.
    static Scene* Current();

    /// Runs one frame of `realSeconds` (capped by Time::maximumDeltaTime).
    void RunFrame(float realSeconds);
    /// Every root object, in creation order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// A root object by name (or a "/" path from a root); null when absent.
    GameObject* Find(std::string_view path) const;

    /// Destroys at the end of this frame, with its children (last to first).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys after `seconds` of game time (whatever becomes of the target's activity in
    /// between); a target already gone by then is skipped. 0 or less: at the end of this frame.
    void Destroy(GameObject* object, float seconds);
    void Destroy(Component* component, float seconds);
    /// Destroys now. Refused (logged, returns false) while the frame is walking components.
    bool DestroyImmediate(GameObject* object);
    /// Destroys every object now (scene teardown).
    void Clear();

    /// Adds a system hook to a phase; returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> fn);
    void RemoveSystem(int id);

    /// Sends OnApplicationPause to every active component.
    void SendApplicationPause(bool paused);

    /// Registers a template by resource path (the builder replaces any earlier one).
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    /// Builds the template under `parent`; null (with a log line) when no template has the path.
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    /// Rebuilds an object from the template it came from, under `parent`.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    /// Live components, in creation order (update order).
    size_t ComponentCount() const;
    /// How far game time has got past the last fixed step, as a share of the step, 0..1: what
    /// interpolation between the last two steps uses to place things drawn this frame.
    float fixedStepFraction() const;
    /// True while RunFrame walks the components.
    bool InFrame() const { return inFrame_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void Register(GameObject* go);
    void RegisterComponent(Component* c);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void RunStarts();
    void RunSystems(FramePhase phase);
    void FlushDestroys();
    void FreeObject(GameObject* go, std::unordered_set<const void*>& freed);
    void CallDestroyNotifications(GameObject* go);
    template <typename Fn>
    void ForEachActive(Fn&& fn);

    std::vector<std::unique_ptr<GameObject>> owned_;  // every object, freed by FlushDestroys
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; nulls compacted per frame
    std::vector<Ref<Object>> pendingDestroy_;
    struct TimedDestroy {
        Ref<Object> target;
        double at;  // game time
    };
    std::vector<TimedDestroy> timedDestroys_;
    void RunTimedDestroys();
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<System> systems_;
    int nextSystem_ = 1;
    uint64_t nextOrder_ = 1;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    Scene* previous_ = nullptr;
};

/// Free forms on the current scene, as the game uses them.
void Destroy(GameObject* object);
void Destroy(Component* component);
void Destroy(GameObject* object, float seconds);
void Destroy(Component* component, float seconds);
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
