#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Connection.h"

namespace game {

// A rewarded-video callback slot: zero or more handlers called in the order they were added.
// Callers assign, combine and empty a slot directly; the connection Add gives them takes out
// only the handler they added. A call runs the handlers the slot held when it began, even when
// one of them empties or refills the slot.
template <class... Args>
class CallbackSlot final : public engine::ConnectionSite {
public:
    using Handler = std::function<void(Args...)>;

    CallbackSlot() = default;
    ~CallbackSlot() { Close(); }

    // The slot's only handler from now on, until the slot is emptied or assigned again.
    void Assign(Handler h) {
        Clear();
        Add(std::move(h)).Release();
    }
    // An empty handler adds nothing and gives an empty connection.
    engine::Connection Add(Handler h) {
        if (!h)
            return engine::Connection();
        handlers_.push_back({++lastId_, std::move(h)});
        return Link(lastId_);
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        if (handlers_.empty())
            return;
        std::vector<Handler> snapshot;
        snapshot.reserve(handlers_.size());
        for (const Entry& e : handlers_)
            snapshot.push_back(e.fn);
        for (const Handler& fn : snapshot)
            fn(args...);
    }

    void EndLink(Id id) override {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    bool LinkLive(Id id) const override {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }

private:
    struct Entry {
        Id id;
        Handler fn;
    };

    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace game
