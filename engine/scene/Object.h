#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

class Object;

// Shared by an object and the weak handles to it; the object clears `target` when it dies and
// the last of them frees the anchor. Single-threaded, so plain counters.
struct ObjectAnchor {
    Object* target = nullptr;
    std::uint32_t handles = 0;
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectAnchor* Anchor() const { return anchor_; }

private:
    ObjectAnchor* anchor_;
};

// Non-owning reference that reads as null once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : anchor_(target ? target->Anchor() : nullptr) { Retain(); }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}
    Handle(const Handle& other) : anchor_(other.anchor_) { Retain(); }
    Handle(Handle&& other) noexcept : anchor_(std::exchange(other.anchor_, nullptr)) {}
    Handle& operator=(Handle other) noexcept {
        std::swap(anchor_, other.anchor_);
        return *this;
    }
    ~Handle() { Release(); }

    T* get() const { return anchor_ ? static_cast<T*>(anchor_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    void Retain() {
        if (anchor_)
            ++anchor_->handles;
    }
    void Release() {
        if (anchor_ && --anchor_->handles == 0 && anchor_->target == nullptr)
            delete anchor_;
        anchor_ = nullptr;
    }

    ObjectAnchor* anchor_ = nullptr;
};

}  // namespace engine
