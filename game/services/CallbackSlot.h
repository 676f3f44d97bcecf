#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

// A rewarded-video callback slot: zero or more handlers called in the order they were added.
// Callers assign, combine and empty a slot directly. A call runs the handlers the slot held when
// it began, even when one of them empties or refills the slot.
template <class... Args>
class CallbackSlot {
public:
    using Handler = std::function<void(Args...)>;

    void Assign(Handler h) {
        handlers_.clear();
        Add(std::move(h));
    }
    void Add(Handler h) {
        if (h)
            handlers_.push_back(std::move(h));
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        if (handlers_.empty())
            return;
        const auto snapshot = handlers_;
        for (const auto& fn : snapshot)
            fn(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace game
