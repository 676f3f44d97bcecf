#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/scene/Object.h"

namespace engine {

namespace detail {

template <class F, class... Args>
inline constexpr bool kSignalHandler = std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>;

template <class M, class C, class... Args>
inline constexpr bool kSignalMethod =
    std::is_invocable_v<M, C*, Args...> || std::is_invocable_v<M, C*>;

}  // namespace detail

// A list of callbacks, called synchronously in the order they were connected. A handler takes
// the arguments or nothing. During a call, handlers may connect (the new ones start with the
// next call), disconnect anyone (who is then skipped, even by the call under way) and call the
// signal again (depth first). A handler that is a method of a scene object is skipped and its
// link ended once the object is destroyed. Connecting and disconnecting outside a call allocate
// nothing once the list has grown to its size.
template <class... Args>
class Signal final : public ConnectionSite {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (Slot& slot : slots_)
            Forget(slot);
        for (auto& slot : pending_)
            Forget(*slot);
    }

    template <class F>
    Connection Connect(F&& fn) {
        using H = std::decay_t<F>;
        static_assert(detail::kSignalHandler<H, Args...>,
                      "a handler takes the signal's arguments or nothing");
        if constexpr (std::is_invocable_v<H&, Args...>)
            return Add(Handle<Object>(), false,
                       [fn = H(std::forward<F>(fn))](Object*, Args... args) mutable {
                           fn(std::forward<Args>(args)...);
                       });
        else
            return Add(Handle<Object>(), false,
                       [fn = H(std::forward<F>(fn))](Object*, Args...) mutable { fn(); });
    }

    // `owner`'s method, called only while `owner` lives.
    template <class C, class M>
    Connection Connect(C* owner, M method) {
        static_assert(std::is_base_of_v<Object, C>, "method handlers belong to scene objects");
        static_assert(std::is_member_function_pointer_v<M>, "pass a member function");
        static_assert(detail::kSignalMethod<M, C, Args...>,
                      "a handler takes the signal's arguments or nothing");
        if (!owner)
            throw std::logic_error("connecting a method of a null owner");
        // The owner comes back through the call, so the closure holds just the method and
        // fits in the function's own storage.
        if constexpr (std::is_invocable_v<M, C*, Args...>)
            return Add(Handle<Object>(owner), true, [method](Object* o, Args... args) {
                std::invoke(method, static_cast<C*>(o), std::forward<Args>(args)...);
            });
        else
            return Add(Handle<Object>(owner), true, [method](Object* o, Args...) {
                std::invoke(method, static_cast<C*>(o));
            });
    }

    void Emit(Args... args) {
        Depth depth{*this};
        // Connections made during a call wait in pending_, so slots_ does not move under a
        // running handler; the counts are taken now so that they start with the next call.
        Slot* slot = slots_.data();
        Slot* const end = slot + slots_.size();
        const std::size_t pendingCount = pending_.size();
        for (; slot != end; ++slot)
            Call(*slot, args...);
        for (std::size_t i = 0; i < pendingCount; ++i)
            Call(*pending_[i], args...);
    }

    // Ends every link, also those of a call under way.
    void DisconnectAll() {
        for (Slot& slot : slots_)
            End(slot);
        for (auto& slot : pending_)
            End(*slot);
        Tidy();
    }

    bool Empty() const {
        return std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }) &&
               std::none_of(pending_.begin(), pending_.end(), [](const auto& s) { return s->live; });
    }

    void EndLink(Id id) override {
        if (Slot* slot = Find(id)) {
            slot->holder = nullptr;
            End(*slot);
            Tidy();
        }
    }
    void MoveLink(Id id, Connection* holder) override {
        if (Slot* slot = Find(id))
            slot->holder = holder;
    }
    bool LinkLive(Id id) const override {
        const Slot* slot = Find(id);
        return slot && slot->live && (!slot->owned || slot->owner);
    }

private:
    using Fn = std::function<void(Object*, Args...)>;

    struct Slot {
        Id id = 0;
        Connection* holder = nullptr;  // the handle that ends this link, if any
        Handle<Object> owner;
        bool owned = false;  // a method handler: called only while `owner` lives
        bool live = true;
        Fn fn;
    };

    struct Depth {
        Signal& signal;
        explicit Depth(Signal& s) : signal(s) { ++signal.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        ~Depth() {
            if (--signal.depth_ == 0 && (signal.dirty_ || !signal.pending_.empty()))
                signal.Settle();
        }
    };

    template <class F>
    Connection Add(Handle<Object> owner, bool owned, F&& fn) {
        Slot slot;
        slot.id = ++lastId_;
        slot.owner = std::move(owner);
        slot.owned = owned;
        slot.fn = Fn(std::forward<F>(fn));
        Connection connection;
        Bind(connection, *this, slot.id);
        slot.holder = &connection;
        if (depth_ > 0) {
            // Its own allocation, so it stays put while later ones join during the call.
            pending_.push_back(std::make_unique<Slot>(std::move(slot)));
        } else {
            if (dirty_)
                Compact();
            slots_.push_back(std::move(slot));
        }
        return connection;
    }

    void Call(Slot& slot, Args&... args) {
        if (!slot.live)
            return;
        Object* owner = nullptr;
        if (slot.owned) {
            owner = slot.owner.get();
            if (!owner) {
                End(slot);
                return;
            }
        }
        slot.fn(owner, args...);
    }

    // Ids only grow and both lists keep connection order, so each is sorted by id.
    const Slot* Find(Id id) const {
        auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                                   [](const Slot& s, Id key) { return s.id < key; });
        if (it != slots_.end() && it->id == id)
            return &*it;
        auto pit = std::lower_bound(pending_.begin(), pending_.end(), id,
                                    [](const auto& s, Id key) { return s->id < key; });
        if (pit != pending_.end() && (*pit)->id == id)
            return pit->get();
        return nullptr;
    }
    Slot* Find(Id id) { return const_cast<Slot*>(std::as_const(*this).Find(id)); }

    // The handler stays in place (it may be running) until no call is under way.
    void End(Slot& slot) {
        if (!slot.live)
            return;
        slot.live = false;
        Forget(slot);
        dirty_ = true;
    }
    static void Forget(Slot& slot) {
        if (Connection* holder = std::exchange(slot.holder, nullptr))
            Sever(*holder);
    }

    // Outside a call, ended links at the back go at once and the rest with the next
    // connection or call, so ending a run of links costs no sweep.
    void Tidy() {
        if (depth_ > 0)
            return;
        while (!slots_.empty() && !slots_.back().live)
            PopBack();
    }

    void Settle() {
        Compact();
        for (auto& slot : pending_) {
            if (slot->live)
                slots_.push_back(std::move(*slot));
        }
        while (!pending_.empty()) {
            auto doomed = std::move(pending_.back());
            pending_.pop_back();
        }
    }
    void Compact() {
        dirty_ = false;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].live) {
                if (i != keep)
                    std::swap(slots_[keep], slots_[i]);
                ++keep;
            }
        }
        while (slots_.size() > keep)
            PopBack();
    }
    // A handler's closure is destroyed only once the list is whole again: it may hold a
    // connection of its own to this very signal.
    void PopBack() {
        Fn doomed = std::move(slots_.back().fn);
        slots_.pop_back();
    }

    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Slot>> pending_;
    Id lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;  // slots_ may hold ended links
};

}  // namespace engine
