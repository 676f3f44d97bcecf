#pragma once

#include <cstdint>
#include <utility>

namespace engine {

class Connection;

// What a connection points back at: a list of callbacks that keeps one link per id. The list
// tells its connections when a link ends from its side (the list is cleared, the listener's
// owner died, the list itself goes), so a connection never reaches a list that is gone.
class ConnectionSite {
public:
    using Id = std::uint64_t;

    // Ends the link; its handler is not called again, even by a call already under way.
    virtual void EndLink(Id id) = 0;
    // The connection that ends the link moved to `holder` (null: nobody ends it any more).
    virtual void MoveLink(Id id, Connection* holder) = 0;
    // The handler may still be called.
    virtual bool LinkLive(Id id) const = 0;

protected:
    ~ConnectionSite() = default;
    // The list made a link for `holder`; `holder` is where the list will tell it news.
    static void Bind(Connection& holder, ConnectionSite& site, Id id);
    // The link ended from the list's side: the connection lets go without calling back.
    static void Sever(Connection& holder);
};

// The one handle for "call me until I go": it ends its link when destroyed, whichever of the
// handle and the list goes first. Move-only; Release lets the link run for the list's life.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : site_(other.site_), id_(other.id_) {
        other.site_ = nullptr;
        if (site_)
            site_->MoveLink(id_, this);
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            site_ = std::exchange(other.site_, nullptr);
            id_ = other.id_;
            if (site_)
                site_->MoveLink(id_, this);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    // Ends the link now; its handler is not called again, even by a call already under way.
    void Disconnect() {
        if (ConnectionSite* site = std::exchange(site_, nullptr))
            site->EndLink(id_);
    }
    // Lets go of the link without ending it: it lasts as long as the list that holds it.
    void Release() {
        if (ConnectionSite* site = std::exchange(site_, nullptr))
            site->MoveLink(id_, nullptr);
    }
    // This handle still holds a link whose handler may be called.
    bool Connected() const { return site_ && site_->LinkLive(id_); }
    explicit operator bool() const { return Connected(); }

private:
    friend class ConnectionSite;

    ConnectionSite* site_ = nullptr;
    ConnectionSite::Id id_ = 0;
};

inline void ConnectionSite::Bind(Connection& holder, ConnectionSite& site, Id id) {
    holder.site_ = &site;
    holder.id_ = id;
}

inline void ConnectionSite::Sever(Connection& holder) {
    holder.site_ = nullptr;
}

}  // namespace engine
