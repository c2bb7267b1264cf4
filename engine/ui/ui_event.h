#pragma once
// UiEvent: a list of listeners that a control invokes (a button's onClick, a slider's
// onValueChanged). A listener that throws is logged and the others still run.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"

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
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    /// Removes one listener; unknown ids are ignored.
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    /// Calls every listener in order. Listeners added or removed meanwhile take effect from the
    /// next Invoke, so a listener may safely remove itself or add others.
    void Invoke(Args... args) const {
        std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy) {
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
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
