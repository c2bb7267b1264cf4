/*
 * Runs the life cycle of game objects and their components. Create registers an object with a
 * scene and gives it a transform; from then on UpdateActiveInHierarchy carries activity from
 * parent to child and reaches the components through ActivateComponent and DeactivateComponent.
 * The flags awoken_ and enabledCalled_ keep Awake to one call and pair each OnDisable with an
 * earlier OnEnable. Components also hold sequences, which start on an active object, advance in
 * TickSequences and are dropped on deactivation. Callbacks may re-enter this code, so flags are
 * set before a callback runs and stopped sequences are erased late.
 */
#include "engine/core/game_object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Lifecycle calls never take the game down: a throwing component is logged and skipped.
template <typename Fn>
void Guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(c.DebugName(), " ", what, ": ", e.what());
    }
}

}  // namespace

// ---- Component ----

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// On an inactive object just the flag changes; ActivateComponent reads it when the object becomes
// active. Disabling a component leaves its sequences in place, unlike deactivating its object.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (on)
        gameObject_->ActivateComponent(*this);
    else if (enabledCalled_) {
        // Cleared before the callback, so an OnDisable that deactivates the object does not get
        // called a second time by DeactivateComponent.
        enabledCalled_ = false;
        Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
}

std::string Component::DebugName() const {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free below; on failure the pointer
    // is null, which free accepts, and the raw type name is used.
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    return Cat(gameObject_ ? gameObject_->name() : std::string("?"), " (", type, ")");
}

// Returns 0 when nothing was started. A sequence that ends or throws within Begin still yields its
// nonzero id, though its entry may already be gone.
SequenceId Component::StartSequence(Sequence sequence) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning(DebugName(), ": a sequence cannot start while the object is inactive");
        return 0;
    }
    if (!sequence.Valid()) return 0;
    static SequenceId nextId = 1;
    auto entry = std::make_unique<SeqEntry>();
    entry->id = nextId++;
    entry->seq = std::move(sequence);
    // The entry lives on the heap, so this pointer survives a reallocation of sequences_ when
    // Begin starts further sequences.
    SeqEntry* e = entry.get();
    sequences_.push_back(std::move(entry));
    e->running = true;
    try {
        e->seq.Begin(Time::frameCount());
    } catch (const std::exception& ex) {
        Log::Error(DebugName(), " sequence: ", ex.what());
        e->stopped = true;
    }
    e->running = false;
    // Copied now because PruneSequences may free the entry.
    SequenceId id = e->id;
    if (e->seq.Done()) e->stopped = true;
    if (e->stopped) {
        e->seq = Sequence();
        PruneSequences();
    }
    return id;
}

void Component::StopSequence(SequenceId id) {
    for (auto& e : sequences_) {
        if (e->id != id || e->stopped) continue;
        e->stopped = true;
        // A sequence that stops itself is freed once it has suspended, not while it runs.
        if (!e->running) e->seq = Sequence();
    }
    PruneSequences();
}

void Component::StopAllSequences() {
    for (auto& e : sequences_) {
        e->stopped = true;
        if (!e->running) e->seq = Sequence();
    }
    PruneSequences();
}

size_t Component::RunningSequences() const {
    return size_t(std::count_if(sequences_.begin(), sequences_.end(),
                                [](const auto& e) { return !e->stopped; }));
}

void Component::TickSequences(const SeqClock& clock) {
    // Index loop: a sequence may start others (appended) while it runs.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SeqEntry* e = sequences_[i].get();
        if (e->stopped || e->running) continue;
        e->running = true;
        // Stays false if Tick throws, so a failing sequence is ended rather than ticked again.
        bool alive = false;
        try {
            alive = e->seq.Tick(clock);
        } catch (const std::exception& ex) {
            Log::Error(DebugName(), " sequence: ", ex.what());
        }
        e->running = false;
        if (!alive) e->stopped = true;
        if (e->stopped) e->seq = Sequence();
    }
    PruneSequences();
}

// Erasing while an entry runs would free the sequence being executed and shift the indices
// TickSequences is using. The outer call prunes once its own sequence has returned.
void Component::PruneSequences() {
    for (const auto& e : sequences_)
        if (e->running) return;  // a sequence of ours is on the stack: prune later
    std::erase_if(sequences_, [](const auto& e) { return e->stopped; });
}

// ---- GameObject ----

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, bool active, bool rect) {
    Scene* scene = parent ? parent->gameObject()->scene() : Scene::Current();
    if (!scene)
        throw std::logic_error(
            "GameObject::Create needs a scene: construct an engine::Scene first");
    auto* go = new GameObject();
    go->name_ = std::move(name);
    go->scene_ = scene;
    go->activeSelf_ = active;
    scene->Register(go);
    std::unique_ptr<Transform> t =
        rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    scene->RegisterComponent(t.get());
    go->components_.push_back(std::move(t));
    if (parent) {
        go->transform_->SetParent(parent, false);
    } else {
        scene->AddRoot(go);
        // A root has no parent to hold it back, so activeSelf_ decides.
        go->UpdateActiveInHierarchy(true);
    }
    return go;
}

RectTransform* GameObject::rectTransform() const {
    return transform_ && transform_->isRect_ ? static_cast<RectTransform*>(transform_) : nullptr;
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: 40 becomes 31, -3 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

// Under an inactive parent this records the wish without any callback, since the effective state
// stays false.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroying_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: Awake or OnEnable may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.IsDestroying()) continue;
        if (activeInHierarchy_ != now) return;  // a callback flipped us back; it has done the work
        if (now)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
    }
    // A copy, so callbacks that reparent or add children do not disturb the loop. The object's own
    // components have been handled before its children.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids) {
        if (activeInHierarchy_ != now) return;
        child->gameObject()->UpdateActiveInHierarchy(now);
    }
}

void GameObject::ActivateComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Tested after Awake, which may have disabled the component, deactivated the object or begun
    // destruction. A disabled component therefore gets Awake without OnEnable.
    if (c.enabled_ && activeInHierarchy_ && !c.enabledCalled_ && !c.IsDestroying()) {
        c.enabledCalled_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void GameObject::DeactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Deactivating an object abandons the sequences of its components.
    c.StopAllSequences();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before activation because Awake may already use the owner. On an inactive object, Awake
    // waits until the object is activated.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(raw);
    if (activeInHierarchy_) ActivateComponent(*raw);
}

void GameObject::ForEachComponent(const std::function<void(Component&)>& fn) const {
    // Works on a snapshot of references: components added by fn are not visited, and one whose
    // reference has become null is skipped.
    std::vector<Ref<Component>> list;
    list.reserve(components_.size());
    for (const auto& c : components_)
        if (!c->IsDestroying()) list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.Get()) fn(*c);
}

}  // namespace engine
