/*
 * Gives each Object a numbered slot and a generation, which together form its handle. Construction
 * takes a freed slot or a new one and raises its generation; destruction empties the slot.
 * LookupObject checks both numbers.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 is the null handle
    std::vector<uint32_t> free;
    size_t live = 0;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = Reg();
    if (r.free.empty()) {
        index_ = uint32_t(r.slots.size());
        r.slots.push_back({});
    } else {
        index_ = r.free.back();
        r.free.pop_back();
    }
    // Taken only after push_back, which may move the slots.
    Slot& s = r.slots[index_];
    // Generation 0 means "never valid", so a zeroed handle can never match.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.object = this;
    generation_ = s.generation;
    ++r.live;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[index_];
    // The generation stays until the slot is reused: a handle (1, 1) reads null now, and still
    // does once slot 1 holds generation 2.
    s.object = nullptr;
    r.free.push_back(index_);
    --r.live;
}

namespace detail {
Object* LookupObject(uint32_t index, uint32_t generation) {
    Registry& r = Reg();
    if (index == 0 || index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[index];
    return s.generation == generation ? s.object : nullptr;
}
size_t LiveObjectCount() {
    return Reg().live;
}
}  // namespace detail

}  // namespace engine
