/*
 * Checks the game's event bus: who hears a record, in what order, and when a subscription ends.
 * Subscribers write to a shared journal, and each test compares the whole journal, so an extra,
 * missing or misplaced delivery shows. Publishing calls subscribers directly, which is why many
 * tests publish, subscribe, unsubscribe or dispose of the bus from inside a handler. The last test
 * covers the attempt: once a result is out, records that belong to the attempt are dropped until a
 * new one starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/OneScene.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"

using game::GameEvents;

namespace {

using Journal = std::vector<std::string>;

// Writes "label" for Reset and "label:win" / "label:loss" for GameOver.
class Listener : public engine::Component {
public:
    // Not owned; it points at the fixture's journal and is set by AddListener before the listener
    // is subscribed.
    Journal* journal = nullptr;
    std::string label;

    void OnReset() { journal->push_back(label); }
    void OnGameOver(const GameEvents::GameOver& msg) {
        journal->push_back(label + (msg.win ? ":win" : ":loss"));
    }
};

struct GameEventsTest : testutil::OneSceneTest {
    Journal journal;

    void SetUp() override {
        // The bus is shared by the whole program, so what an earlier test may have left is cleared
        // first; disposing with no bus is allowed.
        GameEvents::Dispose();
        GameEvents::Init();
        OneSceneTest::SetUp();
    }
    // Ends the bus while the journal still exists, since the closures on the bus write to it.
    void TearDown() override { GameEvents::Dispose(); }

    Listener& AddListener(const std::string& label) {
        auto& listener = scene->CreateGameObject(label).AddComponent<Listener>();
        listener.journal = &journal;
        listener.label = label;
        return listener;
    }
    // A closure subscriber that writes `label` for every Reset.
    engine::Connection Note(const std::string& label) {
        // The caller decides how long it lasts: Release keeps it for the life of the bus, while
        // dropping the connection ends it.
        return GameEvents::Receive<GameEvents::Reset>()->Subscribe(
            [this, label] { journal.push_back(label); });
    }
};

TEST_F(GameEventsTest, WithoutBrokerPublishIsDroppedAndReceiveGivesNothing) {
    GameEvents::Dispose();
    EXPECT_FALSE(GameEvents::IsInitialized());
    EXPECT_NO_THROW(GameEvents::Publish(GameEvents::GameOver{true}));
    // The bus is already gone here, so a second Dispose has to do nothing.
    EXPECT_NO_THROW(GameEvents::Dispose());

    auto stream = GameEvents::Receive<GameEvents::GameOver>();
    EXPECT_FALSE(stream);
    Listener& listener = AddListener("a");
    // The empty stream may still be used with the arrow; subscribing through it throws instead of
    // losing the subscriber silently.
    EXPECT_THROW(stream->Subscribe([] {}), std::logic_error);
    EXPECT_THROW(stream->Subscribe(&listener, &Listener::OnGameOver), std::logic_error);
    EXPECT_THROW(GameEvents::Subscribe<GameEvents::GameOver>(listener, &Listener::OnGameOver),
                 std::logic_error);
}

TEST_F(GameEventsTest, AfterDisposeAndInitEarlierSubscribersGetNothing) {
    Note("old").Release();
    GameEvents::Publish(GameEvents::Reset{});
    GameEvents::Dispose();
    EXPECT_FALSE(GameEvents::IsInitialized());
    // Published between two buses: it is dropped, not kept for the next one.
    GameEvents::Publish(GameEvents::Reset{});

    GameEvents::Init();
    EXPECT_TRUE(GameEvents::IsInitialized());
    // The new bus has no subscribers yet, so "old" must not appear a second time.
    GameEvents::Publish(GameEvents::Reset{});
    Note("new").Release();
    GameEvents::Publish(GameEvents::Reset{});
    EXPECT_EQ(journal, (Journal{"old", "new"}));
}

TEST_F(GameEventsTest, DeliversToSubscribersOfThatTypeInSubscriptionOrder) {
    Listener& first = AddListener("first");
    // Created before the closure below is subscribed but subscribed after it, so the order cannot
    // come from the order of creation.
    Listener& third = AddListener("third");
    GameEvents::Receive<GameEvents::GameOver>()->Subscribe(&first, &Listener::OnGameOver).Release();
    GameEvents::Receive<GameEvents::GameOver>()
        ->Subscribe([this](const GameEvents::GameOver& msg) {
            // A loss would leave an empty entry and fail the comparison.
            journal.push_back(msg.win ? "second:win" : "");
        })
        .Release();
    // This form ties the subscription to the component and returns no connection to keep, yet
    // takes its turn in the same order as the others.
    GameEvents::Subscribe<GameEvents::GameOver>(third, &Listener::OnGameOver);
    GameEvents::Receive<GameEvents::RingHackEvents::Settings>()
        ->Subscribe([this](const GameEvents::RingHackEvents::Settings& msg) {
            journal.push_back("rounds " + std::to_string(msg.levelCount));
        })
        .Release();

    // Nobody subscribed to this type, so it leaves no entry.
    GameEvents::Publish(GameEvents::Reset{});
    GameEvents::Publish(GameEvents::RingHackEvents::Settings{3});
    GameEvents::Publish(GameEvents::GameOver{true});
    EXPECT_EQ(journal, (Journal{"rounds 3", "first:win", "second:win", "third:win"}));
}

TEST_F(GameEventsTest, NestedPublicationIsDeliveredBeforeTheOuterOneReturns) {
    GameEvents::Receive<GameEvents::DayCompleted>()
        ->Subscribe([this] {
            journal.push_back("over 1 in");
            // Publish returns only after the subscribers to the inner record have run, so both
            // "reset" handlers write before "over 1 out".
            GameEvents::Publish(GameEvents::Reset{});
            journal.push_back("over 1 out");
        })
        .Release();
    GameEvents::Receive<GameEvents::DayCompleted>()
        ->Subscribe([this] { journal.push_back("over 2"); })
        .Release();
    Note("reset 1").Release();
    GameEvents::Receive<GameEvents::Reset>()
        ->Subscribe([this] {
            journal.push_back("reset 2 in");
            GameEvents::Publish(GameEvents::ShowMessage{});
            journal.push_back("reset 2 out");
        })
        .Release();
    GameEvents::Receive<GameEvents::ShowMessage>()
        ->Subscribe([this] { journal.push_back("message"); })
        .Release();

    // Delivery goes depth first: the first day handler runs Reset, whose second handler runs
    // ShowMessage, and only when both have returned does "over 2" get its turn.
    GameEvents::Publish(GameEvents::DayCompleted{});
    EXPECT_EQ(journal, (Journal{"over 1 in", "reset 1", "reset 2 in", "message", "reset 2 out",
                                "over 1 out", "over 2"}));
}

TEST_F(GameEventsTest, SubscriberAddedDuringPublicationWaitsForTheNextRecord) {
    bool added = false;
    GameEvents::Receive<GameEvents::Reset>()
        ->Subscribe([this, &added] {
            journal.push_back("adder");
            // Without the guard each publication would add one more "late" subscriber.
            if (!added) {
                added = true;
                // This grows the list of subscribers while it is being delivered to; the delivery
                // must neither break nor reach the newcomer.
                Note("late").Release();
            }
        })
        .Release();
    // The journal holds "adder" alone after this record, although "late" is already subscribed
    // when the delivery goes on.
    GameEvents::Publish(GameEvents::Reset{});
    EXPECT_EQ(journal, (Journal{"adder"}));
    GameEvents::Publish(GameEvents::Reset{});
    EXPECT_EQ(journal, (Journal{"adder", "adder", "late"}));
}

// Every way a subscription can end, each triggered by an earlier subscriber in the middle of a
// publication: the ended one must not run, then or later, and the others must.
struct Victim {
    // What a case needs to end its subscription later; a case fills in just the handle it uses.
    Listener* listener = nullptr;
    engine::Connection connection;
    // Held by pointer so that a case can destroy the connection at a chosen moment, in the middle
    // of a delivery.
    std::unique_ptr<engine::Connection> scoped;
};
struct EndCase {
    const char* name;
    // Runs after the ending subscriber has been added, so the victim is always later in the order.
    std::function<void(GameEventsTest&, Victim&)> subscribe;
    // Called from inside the first delivery, just before the victim's turn.
    std::function<void(GameEventsTest&, Victim&)> end;
};

TEST_F(GameEventsTest, SubscriptionEndedDuringPublicationIsNotCalled) {
    auto destroyObject = [](GameEventsTest& t, Victim& v) {
        t.engine.scenes.DestroyImmediate(v.listener->gameObject());
    };
    const std::vector<EndCase> cases = {
        {"bus-lifetime method, owner destroyed",
         [](GameEventsTest&, Victim& v) {
             // Released, so no handle is left to end it; the bus has to notice by itself that the
             // owner is gone.
             GameEvents::Receive<GameEvents::Reset>()
                 ->Subscribe(v.listener, &Listener::OnReset)
                 .Release();
         },
         destroyObject},
        {"component-lifetime closure, owner destroyed",
         [](GameEventsTest& t, Victim& v) {
             // The closure never touches the listener, so calling it would do no harm that shows
             // by itself; only the tie to the component's life can stop it.
             GameEvents::Subscribe<GameEvents::Reset>(*v.listener,
                                                      [&t] { t.journal.push_back("victim"); });
         },
         destroyObject},
        {"component-lifetime method, owner destroyed",
         [](GameEventsTest&, Victim& v) {
             GameEvents::Subscribe<GameEvents::Reset>(*v.listener, &Listener::OnReset);
         },
         destroyObject},
        {"connection disconnected",
         [](GameEventsTest&, Victim& v) {
             // Assigned to the case's handle rather than released, so that it can be cut by hand
             // while the listener lives on.
             v.connection = GameEvents::Receive<GameEvents::Reset>()->Subscribe(v.listener,
                                                                                &Listener::OnReset);
         },
         [](GameEventsTest&, Victim& v) { v.connection.Disconnect(); }},
        {"connection dropped",
         [](GameEventsTest&, Victim& v) {
             // Kept on the heap so that reset runs the destructor, which has to end the
             // subscription as Disconnect does.
             v.scoped = std::make_unique<engine::Connection>(
                 GameEvents::Receive<GameEvents::Reset>()->Subscribe(v.listener,
                                                                     &Listener::OnReset));
         },
         [](GameEventsTest&, Victim& v) { v.scoped.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bus for each row: the closures of the row before refer to its locals, which no
        // longer exist.
        GameEvents::Init();
        journal.clear();
        Victim victim;
        victim.listener = &AddListener("victim");
        bool ended = false;
        // Subscribed first, so that its ending of the victim falls between its own turn and the
        // victim's.
        GameEvents::Receive<GameEvents::Reset>()
            ->Subscribe([&] {
                journal.push_back("killer");
                // Ends the victim once; on the second record the object may already be destroyed.
                if (!ended) {
                    ended = true;
                    c.end(*this, victim);
                }
            })
            .Release();
        c.subscribe(*this, victim);
        Note("bystander").Release();

        GameEvents::Publish(GameEvents::Reset{});
        // The first record tests the delivery under way, the second that the ended subscriber does
        // not come back.
        GameEvents::Publish(GameEvents::Reset{});
        EXPECT_EQ(journal, (Journal{"killer", "bystander", "killer", "bystander"}));
    }
}

// The inner delivery of the same record must not sweep ended subscribers out from under the
// outer one.
TEST_F(GameEventsTest, RepublishingTheSameRecordAfterAnEndingKeepsTheOuterDeliveryIntact) {
    // Declared ahead of the handler that refers to it, and filled in afterwards so that its
    // subscriber comes second in the order.
    engine::Connection ended;
    int depth = 0;
    GameEvents::Receive<GameEvents::Reset>()
        ->Subscribe([&] {
            journal.push_back("ender " + std::to_string(depth));
            // Only the first call republishes; the nested call sees depth 1, which stops the
            // recursion.
            if (depth++ == 0) {
                ended.Disconnect();
                GameEvents::Publish(GameEvents::Reset{});
            }
        })
        .Release();
    ended = Note("ended");
    Note("last").Release();

    GameEvents::Publish(GameEvents::Reset{});
    // The inner delivery writes "ender 1" and "last"; the outer one then goes on from its own
    // place, passes the ended subscriber and writes the second "last".
    EXPECT_EQ(journal, (Journal{"ender 0", "ender 1", "last", "last"}));
}

TEST_F(GameEventsTest, DisposeInsideHandlerStopsDeliveryAndTheNextBusStartsClean) {
    Note("outer 1").Release();
    GameEvents::Receive<GameEvents::Reset>()
        ->Subscribe([] { GameEvents::Publish(GameEvents::GameOver{}); })
        .Release();
    // Still waiting for its turn when the bus is disposed of two levels further in, so it must
    // never write.
    Note("outer 3").Release();
    GameEvents::Receive<GameEvents::GameOver>()
        ->Subscribe([this] {
            journal.push_back("inner 1");
            // Two deliveries of this bus are still on the call stack, so they have to stay valid
            // after it has gone, and then stop.
            GameEvents::Dispose();
            GameEvents::Init();
            Note("fresh").Release();
            // Goes to the bus made just above, which knows only "fresh"; the outer handlers belong
            // to the bus that was disposed of.
            GameEvents::Publish(GameEvents::Reset{});
            GameEvents::Dispose();
        })
        .Release();
    GameEvents::Receive<GameEvents::GameOver>()
        ->Subscribe([this] { journal.push_back("inner 2"); })
        .Release();

    GameEvents::Publish(GameEvents::Reset{});
    // The last Dispose in the handler took the second bus with it, and the return to the outer
    // delivery does not bring one back.
    EXPECT_FALSE(GameEvents::IsInitialized());
    EXPECT_EQ(journal, (Journal{"outer 1", "inner 1", "fresh"}));

    // A third bus starts with no subscribers, so neither record below adds to the journal.
    GameEvents::Init();
    GameEvents::Publish(GameEvents::Reset{});
    GameEvents::Publish(GameEvents::GameOver{});
    EXPECT_EQ(journal, (Journal{"outer 1", "inner 1", "fresh"}));
}

TEST_F(GameEventsTest, ComponentLifetimeSubscriptionEndsWithTheComponent) {
    Listener& fuse = AddListener("fuse");
    Listener& manager = AddListener("manager");
    // The closure holds a copy of this pointer, so the use count shows whether the bus has really
    // destroyed the closure.
    auto closureState = std::make_shared<int>(0);
    GameEvents::Subscribe<GameEvents::Reset>(fuse, &Listener::OnReset);
    GameEvents::Subscribe<GameEvents::Reset>(
        fuse, [this, closureState] { journal.push_back("fuse closure"); });
    // Another component, subscribed for the life of the bus; it shows that only what belongs to
    // "fuse" ends.
    GameEvents::Receive<GameEvents::Reset>()->Subscribe(&manager, &Listener::OnReset).Release();

    GameEvents::Publish(GameEvents::Reset{});
    // The usual, deferred destruction: the subscription lasts until the end of the frame.
    engine.scenes.Destroy(fuse.gameObject());
    // Same frame as the Destroy call, so both of the fuse's subscribers still hear this one.
    GameEvents::Publish(GameEvents::Reset{});
    // The end of this frame carries out the destruction, and the subscriptions go with the
    // component.
    engine.Step(1.0f / 60);
    GameEvents::Publish(GameEvents::Reset{});
    // Ended, not just skipped: the closure is gone with what it held.
    EXPECT_EQ(closureState.use_count(), 1);
    EXPECT_EQ(journal, (Journal{"fuse", "fuse closure", "manager", "fuse", "fuse closure",
                                "manager", "manager"}));
}

TEST_F(GameEventsTest, BusLifetimeSubscriptionOfDestroyedOwnerIsNeverCalled) {
    Listener& gone = AddListener("gone");
    Listener& kept = AddListener("kept");
    // The connection is kept, not released, so the test can ask it whether the subscription still
    // stands.
    engine::Connection goneSub =
        GameEvents::Receive<GameEvents::GameOver>()->Subscribe(&gone, &Listener::OnGameOver);
    GameEvents::Receive<GameEvents::GameOver>()->Subscribe(&kept, &Listener::OnGameOver).Release();

    engine.scenes.DestroyImmediate(gone.gameObject());
    // Already cut by the destruction itself, before any record is published.
    EXPECT_FALSE(goneSub.Connected());
    GameEvents::Publish(GameEvents::GameOver{false});
    EXPECT_EQ(journal, (Journal{"kept:loss"}));
}

}  // namespace

// The first result ends the attempt before anyone hears it: what its handlers or anything still
// under way publish of the attempt afterwards is dropped; the rest of the game still talks.
TEST_F(GameEventsTest, TheFirstGameOverEndsTheAttemptAndItsRecordsStop) {
    Listener& listener = AddListener("over");
    GameEvents::Receive<GameEvents::GameOver>()
        ->Subscribe(&listener, &Listener::OnGameOver)
        .Release();
    GameEvents::Receive<GameEvents::GameOver>()
        ->Subscribe([this] {
            GameEvents::Publish(GameEvents::BoxPhaseFinished{});  // of the attempt: dropped
            GameEvents::Publish(GameEvents::DayCompleted{1});     // not of it: heard
            // The attempt already counts as over while its result is being delivered, which is why
            // the record two lines up is dropped.
            journal.push_back(GameEvents::AttemptOver() ? "decided" : "open");
        })
        .Release();
    GameEvents::Receive<GameEvents::BoxPhaseFinished>()
        ->Subscribe([this] { journal.push_back("box"); })
        .Release();
    GameEvents::Receive<GameEvents::DayCompleted>()
        ->Subscribe([this] { journal.push_back("day"); })
        .Release();
    GameEvents::Receive<GameEvents::RingHackEvents::Complete>()
        ->Subscribe([this] { journal.push_back("ring"); })
        .Release();

    EXPECT_FALSE(GameEvents::AttemptOver());
    // The attempt is still open, so this one is heard and gives the single "box" in the journal.
    GameEvents::Publish(GameEvents::BoxPhaseFinished{});
    // Publishes the GameOver itself, as a loss, and returns true because this call decided the
    // attempt.
    EXPECT_TRUE(GameEvents::EndAttempt(false));
    // The first result stands: a later call returns false and publishes nothing, even with the
    // opposite outcome.
    EXPECT_FALSE(GameEvents::EndAttempt(true));
    // A GameOver published directly is held to the same rule, so no "over:win" follows the loss.
    GameEvents::Publish(GameEvents::GameOver{true});
    GameEvents::Publish(GameEvents::RingHackEvents::Complete{});
    GameEvents::Publish(GameEvents::DayCompleted{2});
    EXPECT_TRUE(GameEvents::AttemptOver());
    // "box" came before the result; "over:loss", "day" and "decided" come from its delivery, and
    // the last "day" from the DayCompleted published after it.
    EXPECT_EQ(journal, (Journal{"box", "over:loss", "day", "decided", "day"}));

    // The next mission's brief closing starts a new attempt; so does a new bus.
    journal.clear();
    GameEvents::Publish(GameEvents::MissionBriefClosed{});
    // Dropped before the brief closed, heard now, which shows the attempt is open again.
    GameEvents::Publish(GameEvents::RingHackEvents::Complete{});
    // Publishing the result directly also ends the attempt, since the handler writes "decided"
    // again.
    GameEvents::Publish(GameEvents::GameOver{true});
    EXPECT_EQ(journal, (Journal{"ring", "over:win", "day", "decided"}));
    // Replaces the bus without a Dispose first; the ended attempt goes with the old one, so the
    // next result counts as the first.
    GameEvents::Init();
    EXPECT_FALSE(GameEvents::AttemptOver());
    EXPECT_TRUE(GameEvents::EndAttempt(true));
}
