#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Connection;
class ConnectionSite;

// Shared by a list and its connections; the list clears `site` when it goes and the last of
// them frees the anchor. Single-threaded, so a plain counter.
struct ConnectionAnchor {
    ConnectionSite* site;
    std::size_t connections;
};

// What a connection points back at: a list of callbacks that keeps one link per id. Its
// connections reach it through a small anchor that outlives it while any of them is out, so a
// connection never calls into a list that is gone. Ids are never reused: ending a link that
// ended already does nothing.
class ConnectionSite {
public:
    using Id = std::uint64_t;

    ConnectionSite(const ConnectionSite&) = delete;
    ConnectionSite& operator=(const ConnectionSite&) = delete;

    // Ends the link; its handler is not called again, even by a call already under way.
    virtual void EndLink(Id id) = 0;
    // The link's handler may still be called.
    virtual bool LinkLive(Id id) const = 0;

protected:
    ConnectionSite() = default;
    ~ConnectionSite() { Close(); }

    // A connection for the link `id`; the anchor is made with the first one.
    Connection Link(Id id);
    // From here on the connections still out no longer reach this list. A list calls it first
    // thing in its destructor: destroying its handlers may end connections of its own.
    void Close();

private:
    ConnectionAnchor* anchor_ = nullptr;
};

// The one handle for "call me until I go": it ends its link when destroyed, whichever of the
// handle and the list goes first. Move-only; Release lets the link run for the list's life.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : anchor_(std::exchange(other.anchor_, nullptr)), id_(other.id_) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            anchor_ = std::exchange(other.anchor_, nullptr);
            id_ = other.id_;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    // Ends the link now; its handler is not called again, even by a call already under way.
    void Disconnect() {
        if (!anchor_)
            return;
        ConnectionAnchor* anchor = std::exchange(anchor_, nullptr);
        if (anchor->site)
            anchor->site->EndLink(id_);
        Drop(anchor);
    }
    // Lets go of the link without ending it: it lasts as long as the list that holds it.
    void Release() {
        if (anchor_)
            Drop(std::exchange(anchor_, nullptr));
    }
    // This handle still holds a link whose handler may be called.
    bool Connected() const { return anchor_ && anchor_->site && anchor_->site->LinkLive(id_); }
    explicit operator bool() const { return Connected(); }

private:
    friend class ConnectionSite;
    Connection(ConnectionAnchor* anchor, ConnectionSite::Id id) : anchor_(anchor), id_(id) {
        ++anchor_->connections;
    }
    static void Drop(ConnectionAnchor* anchor) {
        if (--anchor->connections == 0 && !anchor->site)
            delete anchor;
    }

    ConnectionAnchor* anchor_ = nullptr;
    ConnectionSite::Id id_ = 0;
};

inline Connection ConnectionSite::Link(Id id) {
    if (!anchor_)
        anchor_ = new ConnectionAnchor{this, 0};
    return Connection(anchor_, id);
}

inline void ConnectionSite::Close() {
    if (!anchor_)
        return;
    ConnectionAnchor* anchor = std::exchange(anchor_, nullptr);
    anchor->site = nullptr;
    if (anchor->connections == 0)
        delete anchor;
}

}  // namespace engine
