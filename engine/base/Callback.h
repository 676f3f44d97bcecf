#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A move-only callable for the signals' lists: a closure of up to three pointers (a method
// pointer and its object, say) is kept in place, larger ones on the heap; one made of plain
// values moves as bytes. std::function keeps only two pointers in place, and a list of them
// pays an allocation per method handler.
template <class... Args>
class Callback {
public:
    template <class F, class Fn = std::decay_t<F>>
    requires(!std::is_same_v<Fn, Callback> &&
             std::is_invocable_v<Fn&, Args...>) explicit Callback(F&& fn) {
        if constexpr (kInPlace<Fn>) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(fn));
            invoke_ = [](void* self, Args... args) {
                (*std::launder(static_cast<Fn*>(self)))(std::forward<Args>(args)...);
            };
            if constexpr (!std::is_trivially_copyable_v<Fn>)
                manage_ = [](void* to, void* from) {
                    Fn* source = std::launder(static_cast<Fn*>(from));
                    if (to)
                        ::new (to) Fn(std::move(*source));
                    source->~Fn();
                };
        } else {
            Fn* heap = new Fn(std::forward<F>(fn));
            std::memcpy(storage_, &heap, sizeof heap);
            invoke_ = [](void* self, Args... args) {
                (*Held<Fn>(self))(std::forward<Args>(args)...);
            };
            manage_ = [](void* to, void* from) {
                if (to)
                    std::memcpy(to, from, sizeof(Fn*));
                else
                    delete Held<Fn>(from);
            };
        }
    }
    Callback(Callback&& other) noexcept : invoke_(other.invoke_), manage_(other.manage_) {
        Take(other);
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            invoke_ = other.invoke_;
            manage_ = other.manage_;
            Take(other);
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    void operator()(Args... args) { invoke_(storage_, std::forward<Args>(args)...); }

private:
    static constexpr std::size_t kSize = 3 * sizeof(void*);

    template <class Fn>
    static constexpr bool kInPlace =
        sizeof(Fn) <= kSize &&
        alignof(Fn) <= alignof(void*) && std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    static Fn* Held(void* self) {
        Fn* heap;
        std::memcpy(&heap, self, sizeof heap);
        return heap;
    }

    void Take(Callback& other) {
        if (manage_)
            manage_(storage_, other.storage_);
        else
            std::memcpy(storage_, other.storage_, kSize);
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }
    void Reset() {
        if (invoke_ && manage_)
            manage_(nullptr, storage_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    alignas(void*) unsigned char storage_[kSize];
    void (*invoke_)(void*, Args...) = nullptr;
    // Moves the closure from `from` to `to` and ends the one at `from`; only ends it when `to`
    // is null. Null for a closure of plain values.
    void (*manage_)(void* to, void* from) = nullptr;
};

}  // namespace engine
