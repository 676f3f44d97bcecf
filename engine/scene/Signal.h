#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Callback.h"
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
    ~Signal() { Close(); }

    template <class F>
    Connection Connect(F&& fn) {
        using H = std::decay_t<F>;
        static_assert(detail::kSignalHandler<H, Args...>,
                      "a handler takes the signal's arguments or nothing");
        if constexpr (std::is_invocable_v<H&, Args...>)
            return Add(Handle<Object>(), Mode::kPlain, std::forward<F>(fn));
        else
            return Add(Handle<Object>(), Mode::kPlain,
                       [fn = H(std::forward<F>(fn))](Args...) mutable { fn(); });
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
        if constexpr (std::is_invocable_v<M, C*, Args...>)
            return Add(Handle<Object>(owner), Mode::kOwned, [owner, method](Args... args) {
                std::invoke(method, owner, std::forward<Args>(args)...);
            });
        else
            return Add(Handle<Object>(owner), Mode::kOwned,
                       [owner, method](Args...) { std::invoke(method, owner); });
    }

    void Emit(Args... args) {
        // Connections made during a call wait in pending_, so slots_ does not move under a
        // running handler; the counts are taken now so that they start with the next call.
        const std::size_t pendingCount = pending_.size();
        Depth depth{*this};
        for (Slot *slot = slots_.data(), *end = slot + slots_.size(); slot != end; ++slot)
            Call(*slot, args...);
        if (pendingCount != 0) [[unlikely]]
            CallPending(pendingCount, args...);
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
        return std::none_of(slots_.begin(), slots_.end(),
                            [](const Slot& s) { return s.mode != Mode::kEnded; }) &&
               std::none_of(pending_.begin(), pending_.end(),
                            [](const auto& s) { return s->mode != Mode::kEnded; });
    }

    void EndLink(Id id) override {
        if (Slot* slot = Find(id)) {
            End(*slot);
            Tidy();
        }
    }
    bool LinkLive(Id id) const override {
        const Slot* slot = Find(id);
        return slot && (slot->mode == Mode::kPlain || (slot->mode == Mode::kOwned && slot->owner));
    }

private:
    enum class Mode : unsigned char { kEnded, kPlain, kOwned };

    struct Slot {
        template <class F>
        Slot(Id slotId, Handle<Object>&& slotOwner, Mode slotMode, F&& handler)
            : id(slotId),
              owner(std::move(slotOwner)),
              mode(slotMode),
              fn(std::forward<F>(handler)) {}
        Id id;
        Handle<Object> owner;  // a method handler's object: called only while it lives
        Mode mode;
        Callback<Args...> fn;
    };

    struct Depth {
        Signal& signal;
        explicit Depth(Signal& s) : signal(s) { ++signal.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        ~Depth() {
            if (--signal.depth_ == 0 && (signal.dirty_ || !signal.pending_.empty())) [[unlikely]]
                signal.Settle();
        }
    };

    template <class F>
    Connection Add(Handle<Object>&& owner, Mode mode, F&& fn) {
        const Id id = ++lastId_;
        if (depth_ > 0) {
            // Its own allocation, so it stays put while later ones join during the call.
            pending_.push_back(
                std::make_unique<Slot>(id, std::move(owner), mode, std::forward<F>(fn)));
        } else {
            if (dirty_)
                Compact();
            slots_.emplace_back(id, std::move(owner), mode, std::forward<F>(fn));
        }
        return Link(id);
    }

    void Call(Slot& slot, Args&... args) {
        if (slot.mode == Mode::kPlain) [[likely]]
            slot.fn(args...);
        else if (slot.mode == Mode::kOwned)
            CallOwned(slot, args...);
    }
    void CallOwned(Slot& slot, Args&... args) {
        if (slot.owner)
            slot.fn(args...);
        else
            End(slot);
    }

    // Out of line, as is Settle: a call to a list that no call is changing stays small.
    [[gnu::noinline]] void CallPending(std::size_t count, Args&... args) {
        for (std::size_t i = 0; i < count; ++i)
            Call(*pending_[i], args...);
    }

    // Ids only grow and both lists keep connection order, so each is sorted by id; with no
    // link ended in between, an id's place is its distance from the first.
    const Slot* Find(Id id) const {
        if (!slots_.empty() && id >= slots_.front().id) {
            const Id place = id - slots_.front().id;
            if (place < slots_.size() && slots_[place].id == id)
                return &slots_[place];
        }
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
        if (slot.mode == Mode::kEnded)
            return;
        slot.mode = Mode::kEnded;
        dirty_ = true;
    }

    // Outside a call, ended links at the back go at once and the rest with the next
    // connection or call, so ending a run of links costs no sweep.
    void Tidy() {
        if (depth_ > 0)
            return;
        while (!slots_.empty() && slots_.back().mode == Mode::kEnded)
            PopBack();
    }

    [[gnu::noinline]] void Settle() {
        Compact();
        for (auto& slot : pending_) {
            if (slot->mode != Mode::kEnded)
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
            if (slots_[i].mode != Mode::kEnded) {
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
        Callback<Args...> doomed = std::move(slots_.back().fn);
        slots_.pop_back();
    }

    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Slot>> pending_;
    Id lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;  // slots_ may hold ended links
};

}  // namespace engine
