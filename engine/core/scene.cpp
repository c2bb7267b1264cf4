/*
 * Drives the frame and decides when objects live and die. RunFrame starts new components, then
 * runs fixed steps, Update, sequences and LateUpdate, with engine systems between these phases,
 * and finally frees what was destroyed. Destroy only marks and queues; FlushDestroys sends a
 * batch's notifications, unlinks its objects, blanks their entries in components_ and frees the
 * memory, while its callers drop the blanks. The frame's walks skip blanked and marked entries, so
 * one component's callback may destroy another. The free functions at the end choose the scene
 * from their arguments or fall back to the current one.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

thread_local Scene* g_current = nullptr;

std::map<std::string, TemplateBuilder>& Templates() {
    static std::map<std::string, TemplateBuilder> t;
    return t;
}

// Keeps one failing callback from ending the frame: a NullReferenceError, for instance, is logged
// and the caller moves on to the next component. Types not derived from std::exception pass
// through.
template <typename Fn>
void GuardedCall(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(c.DebugName(), " ", what, ": ", e.what());
    }
}

}  // namespace

Scene::Scene() : previous_(g_current) {
    g_current = this;
}

Scene::~Scene() {
    Clear();
    if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() {
    return g_current;
}

void Scene::Register(GameObject* go) {
    owned_.emplace_back(go);
}

void Scene::RegisterComponent(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
}

void Scene::AddRoot(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    std::erase(roots_, go);
}

// For "Player/Hand" the head is "Player", and "Hand" is looked up from that root's transform. When
// several roots share the name, one without such a child does not end the search. Inactive roots
// are found too.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name() != head || r->IsDestroying()) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

int Scene::AddSystem(FramePhase phase, std::function<void()> fn) {
    int id = nextSystem_++;
    systems_.push_back({id, phase, std::move(fn)});
    return id;
}

void Scene::RemoveSystem(int id) {
    for (auto& s : systems_)
        if (s.id == id) s.fn = nullptr;  // removed for real between frames
}

void Scene::RunSystems(FramePhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase != phase || !systems_[i].fn) continue;
        auto fn = systems_[i].fn;  // a copy: the system may remove itself
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("engine system: ", e.what());
        }
    }
}

template <typename Fn>
void Scene::ForEachActive(Fn&& fn) {
    // Components added during this walk wait for the next frame.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // enabledCalled_ stands for enabled and active; started_ holds back a component that was
        // enabled during this walk until RunStarts has seen it.
        if (!c || !c->started_ || !c->enabledCalled_ || c->IsDestroying()) continue;
        fn(*c);
    }
}

void Scene::RunStarts() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->enabledCalled_ || c->IsDestroying()) continue;
        // Set before the call, so a Start that throws is not repeated every frame.
        c->started_ = true;
        GuardedCall(*c, "Start", [&] { c->Start(); });
    }
}

void Scene::RunFrame(float realSeconds) {
    if (g_current != this) g_current = this;
    Time::BeginFrame(realSeconds);
    inFrame_ = true;
    RunSystems(FramePhase::FrameStart);
    RunStarts();

    // Fixed steps follow game time: none while timeScale is 0.
    fixedAccumulator_ += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    int steps = 0;
    // Bounds the catching up after a slow frame: a maximum of 0.1 s with a 0.02 s step allows 5 +
    // 1 = 6 steps.
    const int maxSteps = int(Time::maximumDeltaTime() / step) + 1;
    // The small tolerance lets a sum that rounding left just under one step still count as one;
    // the remainder may then dip slightly below zero.
    while (fixedAccumulator_ >= step - 1e-7 && steps < maxSteps) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::SetInFixedStep(true);
        ForEachActive(
            [](Component& c) { GuardedCall(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        RunSystems(FramePhase::FixedStep);
        Time::SetInFixedStep(false);
    }
    // At the limit the remaining time is dropped; otherwise a run of slow frames would pile up an
    // ever larger debt of steps.
    if (steps == maxSteps) fixedAccumulator_ = 0;

    RunSystems(FramePhase::BeforeUpdate);
    // Components that appeared since the first RunStarts, for example in a fixed step, get their
    // Start ahead of Update in this same frame.
    RunStarts();
    ForEachActive([](Component& c) { GuardedCall(c, "Update", [&] { c.Update(); }); });

    SeqClock clock{Time::frameCount(), Time::deltaTime(), Time::unscaledDeltaTime()};
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->sequences_.empty() || c->IsDestroying()) continue;
        // enabledCalled_ is not consulted: this loop ticks whatever sequences a disabled component
        // still has while its object is active.
        if (!c->gameObject()->activeInHierarchy()) continue;
        c->TickSequences(clock);
    }

    RunSystems(FramePhase::AfterSequences);
    ForEachActive([](Component& c) { GuardedCall(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    RunSystems(FramePhase::AfterLateUpdate);
    RunTimedDestroys();
    inFrame_ = false;

    FlushDestroys();
    std::erase(components_, nullptr);
    std::erase_if(systems_, [](const System& s) { return !s.fn; });
    // Runs after the flush and with inFrame_ false, so these systems no longer meet the objects
    // destroyed in this frame and may call DestroyImmediate.
    RunSystems(FramePhase::EndOfFrame);
}

// The share of the next fixed step already accumulated: 0.005 s of a 0.02 s step gives 0.25. The
// clamp hides the slight negative that the loop's tolerance can leave.
float Scene::fixedStepFraction() const {
    const double step = Time::fixedDeltaTime();
    return step > 0 ? float(std::clamp(fixedAccumulator_ / step, 0.0, 1.0)) : 0.0f;
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->IsDestroying()) return;
    // Mark the whole tree so that lookups skip it from now on.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
    }
    // Only the top of the tree is queued; the flush reaches the children through it.
    pendingDestroy_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsDestroying()) return;
    if (component == component->gameObject()->transform()) {
        Log::Error("Destroy: the transform of ", component->gameObject()->name(),
                   " cannot be destroyed alone; destroy the object instead");
        return;
    }
    component->destroying_ = true;
    pendingDestroy_.emplace_back(component);
}

void Scene::Destroy(GameObject* object, float seconds) {
    if (!object) return;
    if (seconds <= 0) return Destroy(object);
    // Held as a Ref and left unmarked: until its time comes lookups still find the object, and if
    // it dies earlier the entry is just dropped.
    timedDestroys_.push_back({Ref<Object>(object), Time::time() + seconds});
}

void Scene::Destroy(Component* component, float seconds) {
    if (!component) return;
    if (seconds <= 0) return Destroy(component);
    timedDestroys_.push_back({Ref<Object>(component), Time::time() + seconds});
}

void Scene::RunTimedDestroys() {
    if (timedDestroys_.empty()) return;
    const double now = Time::time() + 1e-6;
    std::vector<Object*> due;
    std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
        Object* o = t.target.Get();
        if (!o) return true;
        if (t.at > now) return false;
        due.push_back(o);
        return true;
    });
    // Destroy only marks and queues, so the raw pointers in `due` stay valid through the loop; a
    // target listed twice is ignored the second time.
    for (Object* o : due) {
        if (auto* go = dynamic_cast<GameObject*>(o))
            Destroy(go);
        else if (auto* comp = dynamic_cast<Component*>(o))
            Destroy(comp);
    }
}

void Scene::CallDestroyNotifications(GameObject* go) {
    // Children last to first, then the object itself.
    std::vector<Transform*> kids = go->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        CallDestroyNotifications((*it)->gameObject());
    for (size_t i = go->components_.size(); i-- > 0;) {
        Component& c = *go->components_[i];
        // The flags are cleared before the calls because a child destroyed ahead of its parent is
        // visited twice, by its own entry and through the parent; the second visit then repeats
        // neither callback.
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            GuardedCall(c, "OnDisable", [&] { c.OnDisable(); });
        }
        c.StopAllSequences();
        if (c.awoken_) {
            c.awoken_ = false;
            GuardedCall(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    go->activeInHierarchy_ = false;
}

// Deletes nothing itself: it unlinks the tree and records the addresses of its objects and
// components, by which FlushDestroys blanks and erases. A repeat visit does no harm, since the
// transform then has no parent or children left.
void Scene::FreeObject(GameObject* go, std::unordered_set<const void*>& freed) {
    std::vector<Transform*> kids = go->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) FreeObject((*it)->gameObject(), freed);
    Transform* t = go->transform();
    if (t->parent_)
        std::erase(t->parent_->children_, t);
    else
        RemoveRoot(go);
    t->parent_ = nullptr;
    t->children_.clear();
    for (auto& comp : go->components_) freed.insert(comp.get());
    freed.insert(go);
}

void Scene::FlushDestroys() {
    // Loops because a notification may destroy more objects; these land in the emptied queue and
    // form the next batch.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<Object>> batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // Every notification of the batch runs while all of it still exists.
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                CallDestroyNotifications(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    GuardedCall(*c, "OnDisable", [&] { c->OnDisable(); });
                }
                c->StopAllSequences();
                if (c->awoken_) {
                    c->awoken_ = false;
                    GuardedCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
                }
            }
        }
        std::unordered_set<const void*> freed;
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (auto* go = dynamic_cast<GameObject*>(o)) FreeObject(go, freed);
        }
        for (Component*& comp : components_)
            if (comp && freed.count(comp)) comp = nullptr;
        // Components destroyed on their own, from objects that live on.
        for (auto& ref : batch) {
            auto* comp = dynamic_cast<Component*>(ref.Get());
            if (!comp || freed.count(comp)) continue;
            for (Component*& slot : components_)
                if (slot == comp) slot = nullptr;
            // The object's own list holds the owning pointer, so this erase deletes the component;
            // the scene's plain pointer to it was blanked first.
            std::erase_if(comp->gameObject()->components_,
                          [&](const auto& p) { return p.get() == comp; });
        }
        // Frees the objects (and with them their components).
        std::erase_if(owned_, [&](const auto& p) { return freed.count(p.get()) > 0; });
    }
}

bool Scene::DestroyImmediate(GameObject* object) {
    if (!object) return false;
    // The loops in RunFrame hold plain pointers that an immediate free would leave dangling.
    if (inFrame_) {
        Log::Error("DestroyImmediate(", object->name(),
                   ") during a frame is refused; use Destroy, which ",
                   "frees it at the end of the frame");
        return false;
    }
    Destroy(object);
    // Flushes the whole queue, so objects destroyed earlier and still waiting go as well.
    FlushDestroys();
    std::erase(components_, nullptr);
    return true;
}

void Scene::Clear() {
    bool was = inFrame_;
    inFrame_ = false;
    std::vector<GameObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) Destroy(*it);
    FlushDestroys();
    std::erase(components_, nullptr);
    inFrame_ = was;
}

void Scene::SendApplicationPause(bool paused) {
    // Refs rather than pointers, since a callback may free a component further down the list, for
    // example through DestroyImmediate outside a frame.
    std::vector<Ref<Component>> list;
    for (Component* c : components_)
        if (c && c->enabledCalled_) list.emplace_back(c);
    for (auto& r : list)
        if (Component* c = r.Get())
            GuardedCall(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

size_t Scene::ComponentCount() const {
    return size_t(std::count_if(components_.begin(), components_.end(),
                                [](Component* c) { return c != nullptr; }));
}

void Scene::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its builder; the map is shared by all scenes.
    Templates()[path] = std::move(builder);
}

bool Scene::HasTemplate(const std::string& path) {
    return Templates().count(path) > 0;
}

GameObject* Scene::Instantiate(const std::string& path, Transform* parent) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log::Error("Instantiate: no template is registered as \"", path, "\"");
        return nullptr;
    }
    Scene* saved = g_current;
    // GameObject::Create uses the current scene, so this one is made current while the builder
    // runs; the former one is restored even after a caught exception.
    g_current = this;
    GameObject* root = nullptr;
    try {
        root = it->second(parent);
    } catch (const std::exception& e) {
        Log::Error("Instantiate(\"", path, "\"): ", e.what());
    }
    g_current = saved;
    if (root) root->SetTemplatePath(path);
    return root;
}

// Builds afresh from the template rather than copying state: apart from the name and the active
// flag, changes made to the original since it was built are not carried over.
GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    if (original.templatePath().empty()) {
        Log::Error("Instantiate: ", original.name(),
                   " was not built from a template and cannot be copied");
        return nullptr;
    }
    GameObject* copy = Instantiate(original.templatePath(), parent);
    if (copy) {
        copy->SetName(original.name());
        copy->SetActive(original.activeSelf());
    }
    return copy;
}

void Destroy(GameObject* object) {
    if (object) object->scene()->Destroy(object);
}
void Destroy(Component* component) {
    if (component && component->gameObject()) component->gameObject()->scene()->Destroy(component);
}
void Destroy(GameObject* object, float seconds) {
    if (object) object->scene()->Destroy(object, seconds);
}
void Destroy(Component* component, float seconds) {
    if (component && component->gameObject())
        component->gameObject()->scene()->Destroy(component, seconds);
}
GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    Scene* s = parent ? parent->gameObject()->scene() : Scene::Current();
    if (!s) throw std::logic_error("Instantiate needs a scene");
    return s->Instantiate(templatePath, parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // Without a parent the copy lands in the original's scene, even if another one is current.
    Scene* s = parent ? parent->gameObject()->scene() : original.scene();
    return s->Instantiate(original, parent);
}

}  // namespace engine
