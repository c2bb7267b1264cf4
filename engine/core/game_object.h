#pragma once
// GameObject and Component: the scene's building blocks.
//
// Lifecycle of a component (see Scene for the frame order):
//   Awake      once, when its object is first active in the hierarchy (at AddComponent if it is)
//   OnEnable   whenever it becomes enabled and active in the hierarchy, at once
//   Start      once, before its first FixedUpdate or Update
//   FixedUpdate/Update/LateUpdate every frame while enabled and active
//   OnDisable  whenever it stops being enabled and active, at once
//   OnDestroy  once, at the end of the frame it was destroyed in (only if it woke)
// A builder that sets fields before Awake creates its object inactive (or under an inactive
// parent), adds and configures components, then activates it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/seq/seq.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class Scene;
class Collider;
struct Collision;

/// Identifies one running sequence of a component. 0 is never used.
using SequenceId = uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    /// Whether Update and friends run. = true
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order above.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Notifications.
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    /// A collider of this object (or of another) entered a trigger; `other` is the other collider.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// Two solid colliders touched this step.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    /// Starts a timed sequence on this component: it runs now up to its first wait, then is
    /// resumed every frame after Update. Returns 0 (and runs nothing) when the object is inactive.
    SequenceId StartSequence(Sequence sequence);
    /// Stops one sequence; unknown or finished ids are ignored.
    void StopSequence(SequenceId id);
    void StopAllSequences();
    /// Number of sequences still running on this component.
    size_t RunningSequences() const;

    /// A readable name for logs: "ObjectName (TypeName)".
    std::string DebugName() const;

private:
    friend class GameObject;
    friend class Scene;
    struct SeqEntry {
        SequenceId id = 0;
        Sequence seq;
        bool running = false;
        bool stopped = false;
    };
    void TickSequences(const SeqClock& clock);
    void PruneSequences();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    uint64_t order_ = 0;          // creation order in the scene
    std::vector<std::unique_ptr<SeqEntry>> sequences_;
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    /// Creates an object in the current scene, under `parent` (null: at the root).
    /// With `rect` it carries a RectTransform (user-interface element) instead of a Transform.
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true,
                              bool rect = false);
    /// Same, with a RectTransform.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr, bool active = true) {
        return Create(std::move(name), parent, active, true);
    }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics and camera layer, 0..31. = 0 ("Default")
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform* transform() const { return transform_; }
    RectTransform* rectTransform() const;
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnEnable/OnDisable (and a first Awake) of the affected components at once.
    void SetActive(bool active);

    /// The template path this object was instantiated from, or empty.
    const std::string& templatePath() const { return templatePath_; }
    void SetTemplatePath(std::string path) { templatePath_ = std::move(path); }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Searches this object, then its children depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Searches this object, then its parents.
    template <typename T>
    T* GetComponentInParent() const;

    /// Every component, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Calls fn on each live component (copy of the list, so fn may add components).
    void ForEachComponent(const std::function<void(Component&)>& fn) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);

    std::string name_;
    std::string tag_ = "Untagged";
    std::string templatePath_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
