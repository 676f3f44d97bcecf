/*
 * Tracks which collider pairs touch and tells their components when a contact begins, lasts or
 * ends. Update compares the pairs found now with the stored list and gives each contact a state;
 * Deliver then turns the states into callbacks. OnRemoved ends a collider's contacts at once, even
 * from inside a callback. Contacts that end are only marked dead while callbacks run, and the
 * outermost call erases them.
 */
#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

bool CanTouch(const ColliderTable::Entry& x, const ColliderTable::Entry& y) {
    if (!x.trigger && !y.trigger)
        return false;
    if (!x.body && !y.body)
        return false;
    // Colliders of one body never touch each other; a collider without a body can still touch one
    // that has a body.
    return x.body != y.body;
}

bool Live(const Component& c, const GameObject& go) {
    return c.enabled() && !go.isDestroyed() && go.activeInHierarchy();
}

}  // namespace

TriggerContacts::TriggerContacts() {
    contacts_.reserve(kReserved);
    found_.reserve(kReserved);
    merged_.reserve(kReserved);
}

void TriggerContacts::Update(ColliderTable& table) {
    found_.clear();
    for (int x = 0; x < table.slotCount(); ++x) {
        const ColliderTable::Entry& ex = table.at(x);
        if (!ex.collider || !ex.changed)
            continue;
        table.tree().Query(ex.bounds, [&](int y) {
            // If slots 3 and 7 both changed, the search from 3 skips 7 and the search from 7
            // records the pair.
            const ColliderTable::Entry& ey = table.at(y);
            // Two changed colliders: the later slot's search finds the pair.
            if (y == x || (ey.changed && y > x))
                return;
            if (!CanTouch(ex, ey) || !ex.bounds.Intersects(ey.bounds) ||
                !shapes::Overlap(ex.shape, ey.shape))
                return;
            // The lower serial goes first whichever search found the pair, so a pair has one form
            // for sorting and matching.
            const bool xFirst = ex.serial < ey.serial;
            const ColliderTable::Entry& first = xFirst ? ex : ey;
            const ColliderTable::Entry& second = xFirst ? ey : ex;
            found_.push_back({first.collider, second.collider, first.serial, second.serial,
                              xFirst ? x : y, xFirst ? y : x, 0, State::Entering, false});
        });
    }
    // Contacts between two colliders that did not change stand as they were.
    for (const Contact& c : contacts_) {
        // Searches start only from changed colliders, so without this copy a resting contact would
        // be missing from found_ and be marked Ending.
        if (!c.dead && !table.at(c.slotA).changed && !table.at(c.slotB).changed)
            found_.push_back(c);
    }
    std::sort(found_.begin(), found_.end(), Before);
    found_.erase(std::unique(found_.begin(), found_.end(), Same), found_.end());

    merged_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Both lists are in Before order. With P, Q stored and Q, R found, P becomes Ending, Q Staying
    // and R Entering.
    while (i < contacts_.size() || j < found_.size()) {
        if (i < contacts_.size() && contacts_[i].dead) {
            ++i;
        } else if (j == found_.size() ||
                   (i < contacts_.size() && Before(contacts_[i], found_[j]))) {
            merged_.push_back(contacts_[i++]);
            merged_.back().state = State::Ending;
        } else if (i == contacts_.size() || Before(found_[j], contacts_[i])) {
            merged_.push_back(found_[j++]);
            merged_.back().state = State::Entering;
            merged_.back().told = 0;
        } else {
            // The stored contact is kept rather than the found one, because it remembers which
            // sides were told.
            merged_.push_back(contacts_[i++]);
            merged_.back().state = State::Staying;
            ++j;
        }
    }
    contacts_.swap(merged_);
    // Comes last because the search and the carry-over above both read the changed flags.
    table.ClearChanged();
}

void TriggerContacts::Deliver() {
    // Handlers can lead back into this class, so the counter holds off Compact until no loop is
    // still using indexes or references into contacts_.
    ++busy_;
    // By index: callbacks may end contacts (marking them dead) but never add any.
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        Contact& c = contacts_[i];
        if (!c.dead && c.state == State::Ending)
            TellExit(c);
    }
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        Contact& c = contacts_[i];
        if (c.dead || c.state != State::Entering)
            continue;
        // Set before the call: if a handler ends the contact here, side a gets its Exit and side
        // b, which was never told, gets none.
        c.told |= kToldA;
        Tell(*c.a, c.a->body_, *c.b, &Component::OnTriggerEnter, &c);
        if (c.dead)
            continue;
        c.told |= kToldB;
        Tell(*c.b, c.b->body_, *c.a, &Component::OnTriggerEnter, &c);
    }
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        Contact& c = contacts_[i];
        if (c.dead || c.state != State::Staying)
            continue;
        Tell(*c.a, c.a->body_, *c.b, &Component::OnTriggerStay, &c);
        if (!c.dead)
            Tell(*c.b, c.b->body_, *c.a, &Component::OnTriggerStay, &c);
    }
    for (Contact& c : contacts_)
        c.state = State::Staying;
    if (--busy_ == 0)
        Compact();
}

// The former body is passed in so that its object hears the Exit even if the collider's body_ has
// changed.
void TriggerContacts::OnRemoved(const Collider& collider, Rigidbody* formerBody) {
    ++busy_;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        Contact& c = contacts_[i];
        if (!c.dead && (c.a == &collider || c.b == &collider))
            TellExit(c, &collider, formerBody);
    }
    if (--busy_ == 0)
        Compact();
}

void TriggerContacts::TellExit(Contact& c, const Collider* leaving, Rigidbody* leavingBody) {
    // Marked before any handler runs, so a nested removal skips this contact and no second Exit is
    // sent.
    c.dead = true;
    Collider* a = c.a;
    Collider* b = c.b;
    const std::uint8_t told = c.told;
    c.told = 0;
    // Handles: an Exit handler may destroy either collider before the other side is told.
    Handle<Collider> hb(b);
    if (told & kToldA)
        Tell(*a, a == leaving ? leavingBody : a->body_, *b, &Component::OnTriggerExit, nullptr);
    if ((told & kToldB) && hb)
        Tell(*b, b == leaving ? leavingBody : b->body_, *a, &Component::OnTriggerExit, nullptr);
}

void TriggerContacts::Tell(Collider& self, Rigidbody* body, Collider& other,
                           void (Component::*callback)(Collider&), const Contact* whileAlive) {
    Handle<Collider> hs(&self);
    Handle<Collider> ho(&other);
    GameObject* owners[2] = {&self.gameObject(), nullptr};
    // A body on the collider's own object adds no second owner, which would call the same
    // components twice.
    if (body && &body->gameObject() != owners[0])
        owners[1] = &body->gameObject();
    // Taken before any call: a handler may destroy either object.
    const Handle<GameObject> alive[2] = {owners[0], owners[1]};
    for (int o = 0; o < 2; ++o) {
        if (!owners[o])
            continue;
        for (std::size_t k = 0;; ++k) {
            // Checked again before each call, since the previous handler may have destroyed an
            // object or ended the contact. Exit passes no contact, as its own is already dead.
            if (!hs || !ho || !alive[o] || (whileAlive && whileAlive->dead))
                return;
            GameObject& owner = *alive[o];
            // The size is read anew each round because handlers may change the component list.
            if (k >= owner.components().size())
                break;
            Component& receiver = *owner.components()[k];
            if (Live(receiver, owner))
                (receiver.*callback)(other);
        }
    }
}

void TriggerContacts::Compact() {
    // Erasing keeps the remaining order, which the merge in Update relies on.
    std::erase_if(contacts_, [](const Contact& c) { return c.dead; });
}

int TriggerContacts::count() const {
    return static_cast<int>(std::count_if(contacts_.begin(), contacts_.end(),
                                          [](const Contact& c) { return !c.dead; }));
}

bool TriggerContacts::Touching(const Collider& a, const Collider& b) const {
    // Checks both orders, since callers do not know which serial is lower. An Ending contact still
    // counts until its Exit is delivered.
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        return !c.dead && ((c.a == &a && c.b == &b) || (c.a == &b && c.b == &a));
    });
}

}  // namespace engine
