#pragma once
// Object and Ref<T>: generational handles, so a reference across objects reads as null once its
// target is destroyed instead of dangling.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

/// Thrown when code goes through a Ref whose target is gone; the frame loop catches it, logs the
/// component that did it and carries on with the next one.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleIndex() const { return index_; }
    uint32_t HandleGeneration() const { return generation_; }
    /// True from Destroy until the object is freed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

protected:
    friend class Scene;
    friend class GameObject;
    bool destroying_ = false;

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
/// The live object in slot `index` if its generation matches, else null.
Object* LookupObject(uint32_t index, uint32_t generation);
/// Number of live objects (tests use it to prove nothing leaks).
size_t LiveObjectCount();
}  // namespace detail

/// A handle to a game object or component. Null when empty or when the target was destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            index_ = target->HandleIndex();
            generation_ = target->HandleGeneration();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The target, or null once it is destroyed.
    T* Get() const {
        Object* o = detail::LookupObject(index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    /// The target; throws NullReferenceError when it is gone.
    T* operator->() const {
        T* t = Get();
        if (!t) throw NullReferenceError("reference to a destroyed or missing object");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    void Reset() { index_ = generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
