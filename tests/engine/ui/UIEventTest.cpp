/*
 * Checks the listener list of an event, above all when listeners change it, destroy it or invoke
 * it again while it is running. Each listener records its calls, so the tests compare the exact
 * order in which they ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"

using engine::UIEvent;

TEST(UIEvent, ListenersRunInOrderAndCanBeRemoved) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    const auto a = event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_TRUE(event.RemoveListener(a));
    EXPECT_FALSE(event.RemoveListener(a));
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    event.RemoveAllListeners();
    EXPECT_EQ(event.listenerCount(), 0);
}

TEST(UIEvent, ChangesDuringAnInvocationApplyToTheRestOfItAsExpected) {
    UIEvent<> event;
    std::vector<std::string> calls;
    // Declared ahead of the listeners, which capture them by reference. Both hold real ids by the
    // time Invoke runs.
    UIEvent<>::ListenerId self = 0;
    UIEvent<>::ListenerId later = 0;
    self = event.AddListener([&] {
        calls.push_back("self");
        event.RemoveListener(self);                            // gone from the next invocation on
        event.RemoveListener(later);                           // not called even in this one
        event.AddListener([&] { calls.push_back("added"); });  // waits for the next one
    });
    later = event.AddListener([&] { calls.push_back("later"); });
    event.AddListener([&] { calls.push_back("last"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
    calls.clear();
    // `self` removed itself in the first round, so nothing adds another listener now and the count
    // stays at two.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
    EXPECT_EQ(event.listenerCount(), 2);
}

TEST(UIEvent, RemovingAllDuringAnInvocationStopsIt) {
    UIEvent<> event;
    int calls = 0;
    event.AddListener([&] {
        ++calls;
        event.RemoveAllListeners();
    });
    event.AddListener([&] { ++calls; });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(UIEvent, ListenerMayDestroyTheOwner) {
    struct Owner {
        UIEvent<> clicked;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // Destroys the event, and with it the listener being run, while Invoke is still on the stack.
    // Invoke must then not touch the event or go on to the second listener.
    owner->clicked.AddListener([&] { owner.reset(); });
    owner->clicked.AddListener([&] { ++after; });
    owner->clicked.Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(UIEvent, NestedInvocationsEachSeeTheListenersOfTheirStart) {
    UIEvent<int> event;
    std::vector<int> seen;
    event.AddListener([&](int depth) {
        seen.push_back(depth);
        // Stops the recursion after one level. The inner call runs both listeners, giving 1 and
        // 11, before the outer one reaches its second listener and gives 10.
        if (depth == 0)
            event.Invoke(1);
    });
    event.AddListener([&](int depth) { seen.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 10}));
}
