/*
 * Checks what a controller works out while it is being authored: the default state, a state's
 * length and event order, the bindings that states share, and the errors for bad input. No engine
 * or animator is needed, since all of this happens in the calls that build the controller. Two
 * tests start from a common door controller, and the other two build their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/AnimatorController.h"

using namespace engine;

namespace {

// Closed is added first and so becomes the default state. The parameters are of three kinds, which
// gives the wrong-type cases below an existing name of the wrong kind to refer to.
AnimatorController Door() {
    AnimatorController c("Door");
    c.AddTrigger("OpenDoor");
    c.AddBool("State");
    c.AddFloat("Speed");
    c.AddState({.name = "Closed", .length = 1.0f});
    c.AddState({.name = "Open", .length = 0.5f});
    return c;
}

}  // namespace

TEST(AnimatorController, FirstStateIsTheDefaultUntilSetOtherwise) {
    AnimatorController c = Door();
    EXPECT_EQ(c.defaultState(), c.FindState("Closed"));
    c.SetDefaultState("Open");
    EXPECT_EQ(c.defaultState(), c.FindState("Open"));
    EXPECT_EQ(c.FindState(AnimatorController::StringToHash("Open")), c.FindState("Open"));
}

TEST(AnimatorController, StateTakesItsClipsLengthAndSortsItsEvents) {
    AnimatorController c("Screen");
    auto clip = std::make_shared<AnimationClip>("Show", 0.75f);
    // No length is given, so the clip's 0.75 is used. The events are listed out of order, two of
    // them at the same time, to show that the sort is stable.
    c.AddState({.name = "Show",
                .clip = clip,
                .events = {{0.5f, "Late"}, {0.0f, "Early"}, {0.5f, "LateToo"}}});
    const AnimationState& s = c.states()[0];
    EXPECT_FLOAT_EQ(s.length, 0.75f);
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].name, "Early");
    EXPECT_EQ(s.events[1].name, "Late");  // equal times keep their authored order
    EXPECT_EQ(s.events[2].name, "LateToo");
}

TEST(AnimatorController, StatesShareOneBindingPerObjectAndProperty) {
    AnimatorController c("Door");
    auto open = std::make_shared<AnimationClip>("Open", 1.0f);
    open->AddEulerTrack("Door", {{0, {0, 0, 0}}, {1, {0, 70, 0}}});
    auto shut = std::make_shared<AnimationClip>("Shut", 1.0f);
    shut->AddPositionTrack("Door", {{0, {0, 0, 0}}});
    shut->AddRotationTrack("Door", {{0, Quaternion(1, 0, 0, 0)}});
    c.AddState({.name = "Open", .clip = open});
    c.AddState({.name = "Shut", .clip = shut});
    // Euler and quaternion tracks both drive the door's rotation: one slot, one default.
    ASSERT_EQ(c.bindings().size(), 2u);
    // The numbers are indices into the bindings, in the order of a state's tracks. Open's Euler
    // track makes binding 0, the door's rotation. Shut's position track makes binding 1, and its
    // quaternion track finds 0 again, hence 1, 0.
    EXPECT_EQ(c.trackBindings(0), (std::vector<int>{0}));
    EXPECT_EQ(c.trackBindings(1), (std::vector<int>{1, 0}));
}

TEST(AnimatorController, RejectsBadAuthoringNamingTheField) {
    struct Case {
        const char* message;
        std::function<void(AnimatorController&)> build;
    };
    const Case cases[] = {
        {"no state \"Opn\"",
         [](auto& c) { c.AddTransition("Closed", "Opn", {.hasExitTime = true}); }},
        {"no parameter \"Opn\"",
         [](auto& c) {
             c.AddTransition("Closed", "Open", {.conditions = {AnimatorCondition::Trigger("Opn")}});
         }},
        {"wrong type",
         [](auto& c) {
             // The name exists, but State is a bool and cannot serve as a trigger.
             c.AddTransition("Closed", "Open",
                             {.conditions = {AnimatorCondition::Trigger("State")}});
         }},
        {"wrong type",
         [](auto& c) {
             // Speed is a float, and Equals does not accept one.
             c.AddAnyStateTransition("Open",
                                     {.conditions = {AnimatorCondition::Equals("Speed", 1)}});
         }},
        {"needs a condition or an exit time",
         [](auto& c) { c.AddTransition("Closed", "Open", {}); }},
        {"length must be above 0", [](auto& c) { c.AddState({.name = "Idle"}); }},
        {"outside the state's length",
         [](auto& c) {
             c.AddState({.name = "Idle", .length = 1.0f, .events = {{1.5f, "Late"}}});
         }},
        {"defined twice", [](auto& c) { c.AddState({.name = "Open", .length = 1.0f}); }},
        {"defined twice", [](auto& c) { c.AddBool("State"); }},
        {"no state \"Ajar\"", [](auto& c) { c.SetDefaultState("Ajar"); }},
    };
    for (const Case& k : cases) {
        // Each case gets its own controller, so what one leaves behind cannot affect the next.
        AnimatorController c = Door();
        try {
            k.build(c);
            // Reached only if the call did not throw.
            ADD_FAILURE() << "accepted: " << k.message;
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            // The message must name the controller as well as the faulty field, so that an author
            // can find the mistake.
            EXPECT_NE(what.find("animator controller Door"), std::string::npos) << what;
            EXPECT_NE(what.find(k.message), std::string::npos) << what;
        }
    }
}
