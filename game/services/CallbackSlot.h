#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A rewarded-video callback slot: zero or more handlers called in the order they were added.
// Callers assign, combine and empty a slot directly, or take out only the handler they added
// (by the token Add gave them). A call runs the handlers the slot held when it began, even when
// one of them empties or refills the slot.
template <class... Args>
class CallbackSlot {
public:
    using Handler = std::function<void(Args...)>;
    // Names one added handler; 0 names none.
    using Token = std::uint64_t;

    Token Assign(Handler h) {
        handlers_.clear();
        return Add(std::move(h));
    }
    Token Add(Handler h) {
        if (!h)
            return 0;
        handlers_.push_back({++lastToken_, std::move(h)});
        return lastToken_;
    }
    // Takes out the handler `token` names, if it is still in the slot.
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        if (handlers_.empty())
            return;
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot)
            entry.fn(args...);
    }

private:
    struct Entry {
        Token token;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
};

}  // namespace game
