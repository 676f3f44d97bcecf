#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks for engine notifications (scene loaded, active scene changed). Listeners
// may disconnect themselves or others while it is being emitted.
template <class... Args>
class Signal {
public:
    using Id = int;

    Id Connect(std::function<void(Args...)> fn) {
        slots_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Disconnect(Id id) {
        for (auto& slot : slots_) {
            if (slot.id == id)
                slot.id = 0;
        }
        if (emitting_ == 0)
            Compact();
    }
    void Emit(Args... args) {
        ++emitting_;
        // Listeners connected during the emission wait for the next one.
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (slots_[i].id != 0) {
                auto fn = slots_[i].fn;  // the slot may be overwritten by a compaction
                fn(args...);
            }
        }
        if (--emitting_ == 0)
            Compact();
    }
    bool Empty() const {
        for (const auto& slot : slots_) {
            if (slot.id != 0)
                return false;
        }
        return true;
    }

private:
    struct Slot {
        Id id;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
    }

    std::vector<Slot> slots_;
    Id lastId_ = 0;
    int emitting_ = 0;
};

}  // namespace engine
