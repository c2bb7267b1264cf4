#pragma once
// UiEvent: a list of listeners that a control invokes (a button's onClick, a slider's
// onValueChanged). A listener that throws is logged and the others still run. A listener that
// captures a component's `this` is added with that component as its owner, so that it goes with
// it:  button->onClick.AddListener(this, [this] { OnClick_Close_Btn(); });
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

/// Identifies one listener of a UiEvent; 0 is never used.
using ListenerId = uint64_t;

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener, called after those added before it; returns its id for RemoveListener.
    ListenerId AddListener(Listener fn) {
        if (!fn) return 0;
        ListenerId id = ++nextId_;
        listeners_.push_back({id, std::move(fn), false, {}});
        return id;
    }
    /// Adds a listener that lives only as long as `owner` (the object or component whose `this`
    /// it captures): once the owner is destroyed it is never called again and is dropped. A null
    /// owner adds nothing.
    ListenerId AddListener(const Object* owner, Listener fn) {
        if (!fn || !owner) return 0;
        ListenerId id = ++nextId_;
        listeners_.push_back({id, std::move(fn), true, Ref<const Object>(owner)});
        return id;
    }
    /// Removes one listener; unknown ids are ignored.
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Listeners that can still be called (those whose owner is gone do not count).
    size_t ListenerCount() const {
        DropOrphans();
        return listeners_.size();
    }

    /// Calls every listener in order. Listeners added or removed meanwhile take effect from the
    /// next Invoke, so a listener may safely remove itself or add others; one whose owner an
    /// earlier listener destroyed is not called.
    void Invoke(Args... args) const {
        DropOrphans();
        std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy) {
            if (e.owned && !e.owner) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error("ui event listener failed: ", ex.what());
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool owned;
        Ref<const Object> owner;
    };
    void DropOrphans() const {
        std::erase_if(listeners_, [](const Entry& e) { return e.owned && !e.owner; });
    }
    // Mutable: listeners whose owner is gone are dropped wherever the list is read.
    mutable std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
