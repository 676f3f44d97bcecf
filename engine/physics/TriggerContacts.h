#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class ColliderTable;
class Component;
class Rigidbody;

// The trigger contacts of the physics world and their callbacks.
//
// A pair of colliders is in contact while their shapes overlap, at least one of them is a
// trigger and at least one has a rigid body (a kinematic one counts); colliders of the same body
// never touch each other. Each fixed step the world finds the contacts, then calls first every
// OnTriggerExit, then every OnTriggerEnter, then every OnTriggerStay, each kind in the order
// the two colliders were enabled. Stay follows on every step after the one of Enter, while the
// overlap lasts.
//
// Each side is told on every enabled component of the collider's object and, if its rigid body
// sits on another object, of that object too, as they are at the moment of the call; objects
// being destroyed are told nothing more.
//
// A collider that is disabled, deactivated or destroyed mid-contact ends its contacts at once:
// OnTriggerExit is called before the disabling call returns, on each side that was told Enter.
class TriggerContacts {
public:
    // Room for this many contacts is made up front, so a step allocates only when the game
    // goes past it (and then once per new most).
    static constexpr std::size_t kReserved = 128;

    TriggerContacts();

    // Searches again around the colliders that changed and keeps the other contacts as they
    // were; the next Deliver reports the difference.
    void Update(ColliderTable& table);
    void Deliver();
    // `collider` leaves the world: its contacts end now. `formerBody` is the body it moved
    // with, whose object is told too.
    void OnRemoved(const Collider& collider, Rigidbody* formerBody);

    int count() const;
    bool Touching(const Collider& a, const Collider& b) const;

private:
    enum class State : std::uint8_t { Staying, Entering, Ending };
    enum : std::uint8_t { kToldA = 1, kToldB = 2 };

    struct Contact {
        Collider* a;  // the one enabled first
        Collider* b;
        std::uint64_t serialA;
        std::uint64_t serialB;
        int slotA;
        int slotB;
        std::uint8_t told;  // which sides have had Enter
        State state;
        bool dead;  // over and told
    };

    static bool Before(const Contact& x, const Contact& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    }
    static bool Same(const Contact& x, const Contact& y) {
        return x.serialA == y.serialA && x.serialB == y.serialB;
    }

    // `leaving` (if any) has left the world already and moved with `leavingBody`.
    void TellExit(Contact& c, const Collider* leaving = nullptr, Rigidbody* leavingBody = nullptr);
    // Calls `callback` with `other` on every live receiver of `self`'s side: the components of
    // its object and of `body`'s. Stops when the contact is over (if `whileAlive` is given) or
    // either collider is destroyed.
    void Tell(Collider& self, Rigidbody* body, Collider& other,
              void (Component::*callback)(Collider&), const Contact* whileAlive);
    void Compact();

    std::vector<Contact> contacts_;
    std::vector<Contact> found_;
    std::vector<Contact> merged_;
    int busy_ = 0;  // deliveries in progress: contacts are only erased when it is back to 0
};

}  // namespace engine
