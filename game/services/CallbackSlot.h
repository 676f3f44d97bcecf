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
    CallbackSlot(const CallbackSlot&) = delete;
    CallbackSlot& operator=(const CallbackSlot&) = delete;
    ~CallbackSlot() { Clear(); }

    engine::Connection Assign(Handler h) {
        Clear();
        return Add(std::move(h));
    }
    // An empty handler adds nothing and gives an empty connection.
    engine::Connection Add(Handler h) {
        engine::Connection connection;
        if (!h)
            return connection;
        Bind(connection, *this, ++lastId_);
        handlers_.push_back({lastId_, &connection, std::move(h)});
        return connection;
    }
    void Clear() {
        for (Entry& e : handlers_) {
            if (e.holder)
                Sever(*e.holder);
        }
        handlers_.clear();
    }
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
    void MoveLink(Id id, engine::Connection* holder) override {
        if (Entry* e = Find(id))
            e->holder = holder;
    }
    bool LinkLive(Id id) const override {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }

private:
    struct Entry {
        Id id;
        engine::Connection* holder;  // the handle that takes it out, if any
        Handler fn;
    };
    Entry* Find(Id id) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [id](const Entry& e) { return e.id == id; });
        return it == handlers_.end() ? nullptr : &*it;
    }

    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace game
