#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Disposable.h"
#include "engine/scene/Object.h"

namespace game {

namespace detail {

// What a subscription handle looks at: whether its handler may still be called.
class SubscriptionState {
public:
    virtual ~SubscriptionState() = default;
    virtual bool OwnerAlive() const { return true; }

    bool active = true;
};

template <class T>
class Subscriber : public SubscriptionState {
public:
    // False once the handler can never run again (its owner is gone).
    virtual bool Deliver(const T& msg) = 0;
};

template <class T, class F>
inline constexpr bool kIsHandler = std::is_invocable_v<F&, const T&> || std::is_invocable_v<F&>;

template <class T, class M, class C>
inline constexpr bool kIsMethodHandler =
    std::is_invocable_v<M, C*, const T&> || std::is_invocable_v<M, C*>;

template <class T, class F>
class ClosureSubscriber final : public Subscriber<T> {
public:
    explicit ClosureSubscriber(F fn) : fn_(std::move(fn)) {}
    bool Deliver(const T& msg) override {
        if constexpr (std::is_invocable_v<F&, const T&>)
            fn_(msg);
        else
            fn_();
        return true;
    }

private:
    F fn_;
};

// Calls a method of a scene object through a weak handle, so a destroyed owner is skipped
// (and its subscription dropped) instead of being called back.
template <class T, class C, class M>
class MethodSubscriber final : public Subscriber<T> {
public:
    MethodSubscriber(C* owner, M method) : owner_(owner), method_(method) {}
    bool OwnerAlive() const override { return owner_.get() != nullptr; }
    bool Deliver(const T& msg) override {
        C* owner = owner_.get();
        if (!owner)
            return false;
        if constexpr (std::is_invocable_v<M, C*, const T&>)
            std::invoke(method_, owner, msg);
        else
            std::invoke(method_, owner);
        return true;
    }

private:
    engine::Handle<C> owner_;
    M method_;
};

template <class T, class F>
std::shared_ptr<Subscriber<T>> MakeSubscriber(F&& fn) {
    using Fn = std::decay_t<F>;
    static_assert(kIsHandler<T, Fn>, "a handler takes the record by const& or nothing");
    return std::make_shared<ClosureSubscriber<T, Fn>>(std::forward<F>(fn));
}

template <class T, class C, class M>
std::shared_ptr<Subscriber<T>> MakeSubscriber(C* owner, M method) {
    static_assert(std::is_base_of_v<engine::Object, C>, "method handlers belong to scene objects");
    static_assert(std::is_member_function_pointer_v<M>, "pass a member function");
    static_assert(kIsMethodHandler<T, M, C>, "a handler takes the record by const& or nothing");
    if (!owner)
        throw std::logic_error("subscribing a method of a null owner");
    return std::make_shared<MethodSubscriber<T, C, M>>(owner, method);
}

}  // namespace detail

// A subscription's handle. Dropping it leaves the subscription running (the bus's subscriptions
// live until the broker is disposed); Dispose ends it at once, even in the middle of a delivery.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::SubscriptionState> state)
        : state_(std::move(state)) {}

    void Dispose() {
        if (auto state = state_.lock())
            state->active = false;
        state_.reset();
    }
    bool IsActive() const {
        auto state = state_.lock();
        return state && state->active && state->OwnerAlive();
    }

private:
    std::weak_ptr<detail::SubscriptionState> state_;
};

// Ends its subscription when it is destroyed; what a component keeps for its own lifetime.
class ScopedSubscription final : public engine::Disposable {
public:
    explicit ScopedSubscription(Subscription subscription)
        : subscription_(std::move(subscription)) {}
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() override { subscription_.Dispose(); }

private:
    Subscription subscription_;
};

namespace detail {

// The subscribers of one record type, called synchronously in subscription order.
template <class T>
class Channel {
public:
    Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    Subscription Add(std::shared_ptr<Subscriber<T>> subscriber) {
        Subscription handle{std::weak_ptr<SubscriptionState>(subscriber)};
        subscribers_.push_back(std::move(subscriber));
        return handle;
    }

    void Publish(const T& msg) {
        Depth depth{*this};
        // Subscribers added by a handler start with the next record. Handlers may add (and so
        // reallocate) during the loop, hence indices; ended subscribers stay in place until
        // the outermost delivery on this channel is over.
        const std::size_t count = subscribers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Subscriber<T>& s = *subscribers_[i];
            if (!s.active) {
                dirty_ = true;
                continue;
            }
            if (!s.Deliver(msg)) {
                s.active = false;
                dirty_ = true;
            }
        }
    }

    void EndAll() {
        for (auto& s : subscribers_)
            s->active = false;
        dirty_ = true;
    }

private:
    struct Depth {
        Channel& channel;
        explicit Depth(Channel& c) : channel(c) { ++channel.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        ~Depth() {
            if (--channel.depth_ == 0 && channel.dirty_)
                channel.Compact();
        }
    };

    void Compact() {
        std::erase_if(subscribers_, [](const auto& s) { return !s->active; });
        dirty_ = false;
    }

    std::vector<std::shared_ptr<Subscriber<T>>> subscribers_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace detail

// Stream of one record type, taken for one subscription line and not kept: it dies with the
// broker that gave it.
template <class T>
class LifetimeStream;

template <class T>
class Stream {
public:
    Stream() = default;
    explicit Stream(detail::Channel<T>* channel) : channel_(channel) {}

    // Empty when there was no broker to take it from.
    explicit operator bool() const { return channel_ != nullptr; }
    // So that `Receive<T>()->Subscribe(...)` reads like the nullable it is; an empty stream
    // still reaches Subscribe, which throws.
    const Stream* operator->() const { return this; }

    template <class F>
    Subscription Subscribe(F&& fn) const {
        return Require().Add(detail::MakeSubscriber<T>(std::forward<F>(fn)));
    }
    template <class C, class M>
    Subscription Subscribe(C* owner, M method) const {
        return Require().Add(detail::MakeSubscriber<T>(owner, method));
    }
    // Limits the subscription to the life of `owner`: it ends when the component is destroyed.
    LifetimeStream<T> TakeUntilDestroy(engine::Component& owner) const {
        return LifetimeStream<T>(Require(), owner);
    }

private:
    detail::Channel<T>& Require() const {
        if (!channel_)
            throw std::logic_error(
                "subscribing to an empty stream: the message bus is not initialised");
        return *channel_;
    }

    detail::Channel<T>* channel_ = nullptr;
};

template <class T>
class LifetimeStream {
public:
    LifetimeStream(detail::Channel<T>& channel, engine::Component& owner)
        : channel_(&channel), owner_(&owner) {}

    template <class F>
    Subscription Subscribe(F&& fn) const {
        return Keep(channel_->Add(detail::MakeSubscriber<T>(std::forward<F>(fn))));
    }
    template <class C, class M>
    Subscription Subscribe(C* owner, M method) const {
        return Keep(channel_->Add(detail::MakeSubscriber<T>(owner, method)));
    }

private:
    Subscription Keep(Subscription subscription) const {
        owner_->KeepForLifetime(std::make_unique<ScopedSubscription>(subscription));
        return subscription;
    }

    detail::Channel<T>* channel_;
    engine::Component* owner_;
};

// Type-keyed publish/subscribe over a fixed list of record types. Each type's channel sits at
// a fixed place in the broker, so finding it costs nothing at run time; a type outside the
// list does not compile.
template <class... Records>
class MessageBroker {
public:
    template <class T>
    static constexpr bool kCarries = (std::is_same_v<T, Records> || ...);

    template <class T>
    void Publish(const T& msg) {
        ChannelOf<T>().Publish(msg);
    }
    template <class T>
    Stream<T> Receive() {
        return Stream<T>(&ChannelOf<T>());
    }
    // Ends every subscription of every record type, also those being delivered right now.
    void EndAll() { (ChannelOf<Records>().EndAll(), ...); }

private:
    // A record listed twice is a duplicate base: caught at compile time.
    struct Channels : detail::Channel<Records>... {};

    template <class T>
    detail::Channel<T>& ChannelOf() {
        static_assert(kCarries<T>, "not a record of this broker's catalogue");
        return channels_;
    }

    Channels channels_;
};

}  // namespace game
