/*
 * Checks how a Signal calls its handlers and how Connection objects control the links to them.
 * Handlers write a label and the value they hear into a journal, so the journal shows both who was
 * called and in what order. Beyond plain calls, the tests cover the lifetime of either side, with
 * signal, listener or connection going first, and handlers that change the list or emit again
 * while a call is under way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/scene/Object.h"
#include "engine/scene/Signal.h"

using engine::Connection;
using engine::Signal;

namespace {

using Journal = std::vector<std::string>;

// Derives from engine::Object so that a signal can tell when the listener has been destroyed.
struct Listener : engine::Object {
    Journal* journal = nullptr;
    std::string label;
    void OnValue(int v) { journal->push_back(label + std::to_string(v)); }
    void OnAny() { journal->push_back(label); }
};

// A handler that writes `label` followed by the value it hears.
auto Note(Journal& journal, std::string label) {
    // The label is copied into the handler, but the journal is held by reference and must outlive
    // any call.
    return [&journal, label](int v) { journal.push_back(label + std::to_string(v)); };
}

}  // namespace

// A handler may take the value or nothing, and may be a callable or a method of an object. All
// four share one list, so the order of Connect calls decides the order of the journal.
TEST(Signal, CallsHandlersInConnectionOrderWithTheArgumentsOrNone) {
    Signal<int> signal;
    Journal journal;
    Listener method;
    method.journal = &journal;
    method.label = "method";
    Connection a = signal.Connect(Note(journal, "a"));
    Connection b = signal.Connect([&] { journal.push_back("b"); });
    Connection c = signal.Connect(&method, &Listener::OnValue);
    Connection d = signal.Connect(&method, &Listener::OnAny);
    signal.Emit(7);
    EXPECT_EQ(journal, (Journal{"a7", "b", "method7", "method"}));
    EXPECT_TRUE(a.Connected() && b.Connected() && c.Connected() && d.Connected());
    EXPECT_FALSE(signal.Empty());
}

TEST(Signal, AConnectionEndsItsLinkWhenDestroyedMovedOverOrDisconnected) {
    Signal<int> signal;
    Journal journal;
    Connection kept = signal.Connect(Note(journal, "kept"));
    { Connection dropped = signal.Connect(Note(journal, "dropped")); }
    signal.Connect(Note(journal, "released")).Release();
    Connection moved = signal.Connect(Note(journal, "moved"));
    Connection target = std::move(moved);  // the link goes with it, and stays
    Connection overwritten = signal.Connect(Note(journal, "overwritten"));
    // Assigning over a live Connection ends its old link, so "overwritten" is never heard.
    overwritten = signal.Connect(Note(journal, "replacement"));
    Connection ended = signal.Connect(Note(journal, "ended"));
    ended.Disconnect();
    ended.Disconnect();  // once is enough
    signal.Emit(1);
    EXPECT_EQ(journal, (Journal{"kept1", "released1", "moved1", "replacement1"}));
    // A moved-from Connection holds no link, and its destruction leaves the moved one alone.
    EXPECT_FALSE(moved.Connected());
    EXPECT_TRUE(target.Connected());
    EXPECT_FALSE(ended.Connected());

    // Connecting and disconnecting again after that finds each link by its own id.
    journal.clear();
    kept.Disconnect();
    Connection late = signal.Connect(Note(journal, "late"));
    target.Disconnect();
    signal.Emit(2);
    // Of the four links left after the first call, "kept" and "moved" are now gone, and "late"
    // joins at the end.
    EXPECT_EQ(journal, (Journal{"released2", "replacement2", "late2"}));
}

// With the signal gone, a Connection reads as not connected, and disconnecting, moving or
// releasing it does nothing. It must not reach for the signal that was destroyed.
TEST(Signal, ConnectionsOutliveTheirSignalHarmlessly) {
    Journal journal;
    auto signal = std::make_unique<Signal<int>>();
    Connection plain = signal->Connect(Note(journal, "x"));
    Connection moved = signal->Connect(Note(journal, "y"));
    signal.reset();
    EXPECT_FALSE(plain.Connected());
    plain.Disconnect();
    Connection elsewhere = std::move(moved);
    elsewhere.Release();
    EXPECT_FALSE(elsewhere.Connected());
}

TEST(Signal, AMethodOfADestroyedObjectIsNeverCalledAndItsLinkEnds) {
    Signal<int> signal;
    Journal journal;
    auto gone = std::make_unique<Listener>();
    gone->journal = &journal;
    gone->label = "gone";
    Listener kept;
    kept.journal = &journal;
    kept.label = "kept";
    Connection goneLink = signal.Connect(gone.get(), &Listener::OnValue);
    Connection keptLink = signal.Connect(&kept, &Listener::OnValue);
    gone.reset();
    // The link already reads as ended before any Emit has had a chance to notice the missing
    // object.
    EXPECT_FALSE(goneLink.Connected());
    signal.Emit(3);
    EXPECT_EQ(journal, (Journal{"kept3"}));
    EXPECT_TRUE(keptLink.Connected());
    // A null object is refused when connecting, not at the first call.
    EXPECT_THROW(signal.Connect(static_cast<Listener*>(nullptr), &Listener::OnAny),
                 std::logic_error);
}

// What a handler may do to the signal in the middle of a call, and what each call then hears.
TEST(Signal, HandlersMayChangeTheListDuringACall) {
    struct Case {
        const char* name;
        // Given the signal, the journal and the victim's connection, run by the first handler
        // on the first call only.
        std::function<void(Signal<int>&, Journal&, Connection&, std::vector<Connection>&)> act;
        // The journal after Emit(1) and Emit(2), including any nested Emit(9).
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"a later handler disconnected is skipped at once",
         [](Signal<int>&, Journal&, Connection& victim, std::vector<Connection>&) {
             victim.Disconnect();
         },
         {"first1", "last1", "first2", "last2"}},
        {"a handler connected waits for the next call",
         [](Signal<int>& s, Journal& j, Connection&, std::vector<Connection>& extra) {
             // Kept in `extra`, since a Connection dropped here would end the new link at once.
             extra.push_back(s.Connect(Note(j, "new")));
         },
         {"first1", "victim1", "last1", "first2", "victim2", "last2", "new2"}},
        {"a nested call runs depth first and hears what was connected before it",
         [](Signal<int>& s, Journal& j, Connection&, std::vector<Connection>& extra) {
             extra.push_back(s.Connect(Note(j, "new")));
             // The nested call starts after "new" was connected and so reaches it. The outer call
             // started before, so it goes on with "victim1" and "last1" only, and "new" is next
             // heard in the second call.
             s.Emit(9);
         },
         {"first1", "first9", "victim9", "last9", "new9", "victim1", "last1", "first2", "victim2",
          "last2", "new2"}},
        {"a nested call after an ending does not disturb the outer one",
         [](Signal<int>& s, Journal&, Connection& victim, std::vector<Connection>&) {
             victim.Disconnect();
             // Emits while the ended link is still part of the outer call's walk. The outer call
             // must still find "last" exactly once.
             s.Emit(9);
         },
         {"first1", "first9", "last9", "last1", "first2", "last2"}},
        {"disconnecting everyone stops the call",
         [](Signal<int>& s, Journal&, Connection&, std::vector<Connection>&) { s.DisconnectAll(); },
         {"first1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<int> signal;
        Journal journal;
        // Empty until the victim connects below. The first handler holds it by reference and uses
        // it only during Emit, when it has been filled.
        Connection victim;
        std::vector<Connection> extra;
        bool acted = false;
        Connection first = signal.Connect([&](int v) {
            journal.push_back("first" + std::to_string(v));
            if (!acted) {
                // Set before acting, because an action may emit again and re-enter this handler.
                // Otherwise the nested calls would never end.
                acted = true;
                c.act(signal, journal, victim, extra);
            }
        });
        victim = signal.Connect(Note(journal, "victim"));
        Connection last = signal.Connect(Note(journal, "last"));
        signal.Emit(1);
        signal.Emit(2);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST(Signal, AHandlerHoldingAConnectionToItsOwnSignalEndsCleanly) {
    Signal<int> signal;
    Journal journal;
    // Shared, so that the test can fill in the Connection and then leave the handler as its only
    // owner.
    auto inner = std::make_shared<Connection>();
    *inner = signal.Connect(Note(journal, "inner"));
    Connection outer = signal.Connect([inner](int) {});
    Connection last = signal.Connect(Note(journal, "last"));
    inner.reset();  // the outer handler now owns the inner link alone
    outer.Disconnect();
    signal.Emit(1);  // the tidy-up destroys the outer handler, which ends the inner link
    signal.Emit(2);
    // "inner" comes first in the list and hears call 1 before the tidy-up ends its link. Removing
    // one link while the list is being tidied must not lose "last", which hears both calls.
    EXPECT_EQ(journal, (Journal{"inner1", "last1", "last2"}));
}
