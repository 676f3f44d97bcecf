#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/scene/Signal.h"

namespace game {

// Stream of one record type, taken for one subscription line and not kept: it dies with the
// broker that gave it.
template <class T>
class Stream {
public:
    Stream() = default;
    explicit Stream(engine::Signal<const T&>* channel) : channel_(channel) {}

    // Empty when there was no broker to take it from.
    explicit operator bool() const { return channel_ != nullptr; }
    // So that `Receive<T>()->Subscribe(...)` reads like the nullable it is; an empty stream
    // still reaches Subscribe, which throws.
    const Stream* operator->() const { return this; }

    // The handler takes the record by const& or nothing. The link lasts as long as the
    // connection (Release it to keep it for the broker's life); a method of a scene object
    // is never called once the object is destroyed.
    template <class F>
    engine::Connection Subscribe(F&& fn) const {
        return Require().Connect(std::forward<F>(fn));
    }
    template <class C, class M>
    engine::Connection Subscribe(C* owner, M method) const {
        return Require().Connect(owner, method);
    }

private:
    engine::Signal<const T&>& Require() const {
        if (!channel_)
            throw std::logic_error(
                "subscribing to an empty stream: the message bus is not initialised");
        return *channel_;
    }

    engine::Signal<const T&>* channel_ = nullptr;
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
        ChannelOf<T>().Emit(msg);
    }
    template <class T>
    Stream<T> Receive() {
        return Stream<T>(&ChannelOf<T>());
    }
    // Ends every subscription of every record type, also those being delivered right now.
    void EndAll() { (ChannelOf<Records>().DisconnectAll(), ...); }

private:
    template <class T>
    struct Channel {
        engine::Signal<const T&> signal;
    };
    // A record listed twice is a duplicate base: caught at compile time.
    struct Channels : Channel<Records>... {};

    template <class T>
    engine::Signal<const T&>& ChannelOf() {
        static_assert(kCarries<T>, "not a record of this broker's catalogue");
        return static_cast<Channel<T>&>(channels_).signal;
    }

    Channels channels_;
};

}  // namespace game
