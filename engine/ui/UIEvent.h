#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The listeners of a control's event (a click, a changed value). Listeners may remove
// themselves or others while the event runs: a removed listener is not called again, one added
// meanwhile waits for the next invocation, and the owner may even be destroyed by a listener.
template <class... Args>
class UIEvent {
public:
    using ListenerId = std::uint32_t;  // never 0

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;
    ~UIEvent() {
        if (alive_)
            *alive_ = false;
    }

    ListenerId AddListener(std::function<void(Args...)> fn) {
        const ListenerId id = ++lastId_;
        (depth_ > 0 ? added_ : slots_).push_back({id, std::move(fn)});
        return id;
    }
    // False when `id` was not listening.
    bool RemoveListener(ListenerId id) {
        for (auto* list : {&slots_, &added_}) {
            for (auto& slot : *list) {
                if (slot.id == id) {
                    slot.id = 0;
                    Compact();
                    return true;
                }
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& slot : slots_)
            slot.id = 0;
        added_.clear();
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto* list : {&slots_, &added_}) {
            for (const auto& slot : *list)
                n += slot.id != 0 ? 1 : 0;
        }
        return n;
    }

    void Invoke(Args... args) {
        // Slots only change length outside an invocation, so calling through a reference is
        // safe; the flag tells the loop that a listener destroyed the owner.
        bool alive = true;
        bool* const outer = std::exchange(alive_, &alive);
        ++depth_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (slots_[i].id == 0)
                continue;
            slots_[i].fn(args...);
            if (!alive) {
                if (outer)
                    *outer = false;
                return;
            }
        }
        --depth_;
        alive_ = outer;
        Compact();
    }

private:
    struct Slot {
        ListenerId id;
        std::function<void(Args...)> fn;
    };

    void Compact() {
        if (depth_ > 0)
            return;
        std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
        for (auto& slot : added_) {
            if (slot.id != 0)
                slots_.push_back(std::move(slot));
        }
        added_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<Slot> added_;  // during an invocation
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool* alive_ = nullptr;
};

}  // namespace engine
