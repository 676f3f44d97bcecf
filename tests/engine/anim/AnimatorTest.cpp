/*
 * Drives animators through whole engine frames and checks the states, poses and events that come
 * out. A test builds a controller, puts it on an object, sets parameters or jumps to a state, and
 * steps the engine. States are read back through the state info, poses from transforms or a colour
 * component, and events from a list that a receiver on the same object fills. Parameters act on
 * the state machine only when the engine steps, so most checks come after a step; the few made
 * before one show what Play, Rebind or reactivation does at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/OneScene.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ColorTarget.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

using Cond = AnimatorCondition;

// Writes down every animation event of its object; `reaction` may act on one.
class EventLog : public Component, public AnimationEventReceiver {
public:
    explicit EventLog(std::vector<std::string>* l) : lines(l) {}
    // The list belongs to the fixture, not to this component, so it can still be read after the
    // object is destroyed.
    std::vector<std::string>* lines;
    // Empty unless a test sets it; it runs in the middle of event delivery, while later events of
    // the frame may still be due.
    std::function<void(std::string_view)> reaction;

    void OnAnimationEvent(std::string_view name) override {
        // Noted before the reaction runs, so the event is in the list even if the reaction
        // destroys the object.
        lines->emplace_back(name);
        if (reaction)
            reaction(name);
    }
};

// A stand-in for a UI image: one colour called "color".
class Tint : public Component, public ColorTarget {
public:
    Color color{1, 1, 1, 1};
    bool GetAnimatedColor(std::string_view property, Color& out) const override {
        // Any other name returns false and leaves `out` untouched.
        if (property != "color")
            return false;
        out = color;
        return true;
    }
    // Takes the value whatever the property is called; only the getter tells names apart.
    void SetAnimatedColor(std::string_view, Color value) override { color = value; }
};

// Degrees about the y axis relative to the parent, the one axis the door's track turns about.
float Yaw(const Transform& t) {
    return t.localEulerAngles().y;
}

// Closed (0.5 s) -> "OpenDoor" -> Opening (1 s, the door turns to 90 degrees) -> Open (2 s);
// "CloseDoor" from any state -> Closed.
std::shared_ptr<AnimatorController> DoorController() {
    auto clip = std::make_shared<AnimationClip>("DoorOpen", 1.0f);
    clip->AddEulerTrack("Door", {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}});
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddTrigger("OpenDoor");
    c->AddTrigger("CloseDoor");
    // The state added first is the one the animator starts in.
    c->AddState({.name = "Closed", .length = 0.5f});
    // No length is given, so the state lasts as long as its clip, 1 s.
    c->AddState({.name = "Opening", .clip = clip});
    // Without a clip, this state would put the door back to its default on entry; turning
    // writeDefaults off leaves it at 90 degrees.
    c->AddState({.name = "Open", .length = 2.0f, .writeDefaults = false});
    c->AddTransition("Closed", "Opening", {.conditions = {Cond::Trigger("OpenDoor")}});
    // With no condition and no exitTime given, the state is left at the end of its first pass.
    c->AddTransition("Opening", "Open", {.hasExitTime = true});
    c->AddAnyStateTransition("Closed", {.conditions = {Cond::Trigger("CloseDoor")}});
    return c;
}

struct AnimatorTest : testutil::OneSceneTest {
    // Both pointers refer to objects owned by the scene, so they must not be used once a test has
    // destroyed the car.
    GameObject* car = nullptr;
    Transform* door = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        // Single frames here last up to 5 s; a cap below that would shorten them and shift the
        // expected times.
        engine.time.SetMaximumDeltaTime(10.0f);  // some cases take long frames on purpose
        OneSceneTest::SetUp();
        car = &scene->CreateGameObject("Car");
        door = &scene->CreateGameObject("Door", &car->transform()).transform();
    }

    // On `car`, whose child "Door" exists already, so the tracks bind as the animator wakes.
    Animator& AddAnimator(std::shared_ptr<const AnimatorController> controller) {
        // Events go to the receivers on the animator's own object, so the log sits on the car and
        // not on the door.
        car->AddComponent<EventLog>(&events);
        return car->AddComponent<Animator>(std::move(controller));
    }

    // Each value is a frame of its own, so a trigger left over from one of them can still act in
    // the next.
    void Steps(std::initializer_list<float> deltas) {
        for (float dt : deltas)
            engine.Step(dt);
    }
};

std::string StateName(const Animator& a) {
    return std::string(a.GetCurrentAnimatorStateInfo(0).name);
}

}  // namespace

TEST_F(AnimatorTest, TriggerIsTakenAtTheNextUpdate) {
    Animator& a = AddAnimator(DoorController());
    engine.Step(0.25f);
    a.SetTrigger("OpenDoor");
    // Read in the same frame as the trigger: still the state the trigger is about to leave.
    AnimatorStateInfo before = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(before.IsName("Closed"));
    EXPECT_FLOAT_EQ(before.length, 0.5f);
    // 0.25 s into a state of 0.5 s: the time is counted in passes, not in seconds.
    EXPECT_FLOAT_EQ(before.normalizedTime, 0.5f);

    engine.Step(0.25f);
    AnimatorStateInfo after = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(after.IsName("Opening"));
    EXPECT_EQ(after.nameHash, Animator::StringToHash("Opening"));
    EXPECT_FLOAT_EQ(after.length, 1.0f);
    EXPECT_FLOAT_EQ(after.normalizedTime, 0.25f);  // entered, then advanced by the whole frame
    // A quarter of the turn from 0 to 90 degrees.
    EXPECT_NEAR(Yaw(*door), 22.5f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
    Animator& a = AddAnimator(DoorController());
    a.SetTrigger("CloseDoor");  // no transition takes it in Closed (not to itself)
    Steps({0.25f, 0.25f});
    EXPECT_EQ(StateName(a), "Closed");
    a.SetTrigger(Animator::StringToHash("OpenDoor"));
    // Opening is entered although "CloseDoor" is already set and could lead straight back: that
    // transition has to wait for the next frame.
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Opening");
    engine.Step(0.25f);  // the old "CloseDoor" is still set
    EXPECT_EQ(StateName(a), "Closed");
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Closed");  // and now it is spent

    // Set and withdrawn between two frames, the trigger is gone before a step could take it.
    a.SetTrigger("OpenDoor");
    a.ResetTrigger("OpenDoor");
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Closed");
}

TEST_F(AnimatorTest, ExitTimeTransitionsGiveTheRestOfTheFrameToTheNextState) {
    struct Case {
        // Counted in passes of A; since A lasts 1 s, the numbers are also seconds.
        float exitTime;
        std::vector<float> deltas;
        const char* state;
        float normalizedTime;
    };
    // Time left over at an exit is divided by the length of the next state. An exit at 0.5 in a
    // frame of 0.75 s leaves 0.25 s, which is 0.125 of B. In the last case 1 s finishes A, 2 s
    // finish B, and the remaining 0.5 s is half a pass of A again.
    const Case cases[] = {
        {1.0f, {0.5f, 0.25f}, "A", 0.75f},
        {1.0f, {0.5f, 0.5f}, "B", 0.0f},     // lands exactly on the exit
        {1.0f, {0.75f, 0.5f}, "B", 0.125f},  // 0.25 s into B (2 s long)
        {0.5f, {0.75f}, "B", 0.125f},
        {2.5f, {2.0f, 0.25f}, "A", 2.25f},  // exit times past 1 wait for later passes
        {1.0f, {3.5f}, "A", 0.5f},          // B's own exit back to A is crossed too
    };
    for (const Case& k : cases) {
        auto c = std::make_shared<AnimatorController>("Chain");
        c->AddState({.name = "A", .length = 1.0f, .loop = true});
        c->AddState({.name = "B", .length = 2.0f});
        c->AddTransition("A", "B", {.hasExitTime = true, .exitTime = k.exitTime});
        c->AddTransition("B", "A", {.hasExitTime = true});
        GameObject& go = scene->CreateGameObject("chain");
        Animator& a = go.AddComponent<Animator>(c);
        for (float dt : k.deltas)
            engine.Step(dt);
        const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(k.state)) << "exit " << k.exitTime << ": in " << info.name;
        EXPECT_NEAR(info.normalizedTime, k.normalizedTime, 1e-5f) << "exit " << k.exitTime;
        // Removed at once, so that this animator takes no part in the steps of the next case.
        engine.scenes.DestroyImmediate(go);
    }
}

TEST_F(AnimatorTest, ExitTimeWithAConditionWaitsForTheCondition) {
    auto c = std::make_shared<AnimatorController>("Gate");
    c->AddBool("Ready");
    c->AddState({.name = "A", .length = 1.0f});
    c->AddState({.name = "B", .length = 1.0f});
    c->AddTransition("A", "B", {.conditions = {Cond::Bool("Ready", true)}, .hasExitTime = true});
    Animator& a = AddAnimator(c);
    a.SetBool("Ready", true);
    engine.Step(0.5f);
    EXPECT_EQ(StateName(a), "A");  // condition met, exit time not yet
    a.SetBool("Ready", false);
    // The total of 1.5 s runs past the 1 s length; the time of a state that does not loop keeps
    // counting.
    engine.Step(1.0f);
    EXPECT_EQ(StateName(a), "A");  // past the exit, condition gone
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
    a.SetBool("Ready", true);
    // The exit time already lies behind at 1.5 passes, so the condition alone decides now, and the
    // transition does not wait for the end of another pass.
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "B");
}

TEST_F(AnimatorTest, AnyStateTransitionsAreTriedFirstAndDoNotRestartTheirState) {
    auto c = std::make_shared<AnimatorController>("Flash");
    c->AddTrigger("Go");
    c->AddState({.name = "Idle", .length = 1.0f});
    c->AddState({.name = "Own", .length = 1.0f});
    c->AddState({.name = "Flash", .length = 1.0f});
    // Both transitions want the same trigger. This one was added first, yet the one from any state
    // wins.
    c->AddTransition("Idle", "Own", {.conditions = {Cond::Trigger("Go")}});
    c->AddAnyStateTransition("Flash", {.conditions = {Cond::Trigger("Go")}});
    Animator& a = AddAnimator(c);
    a.SetTrigger("Go");
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Flash");
    a.SetTrigger("Go");  // fired again every frame, as a gauge in its green zone does
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Flash");
    // Two frames of 0.25 s added up; a restart by the second trigger would have left 0.25.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, BoolConditionsFollowTheFlag) {
    auto c = std::make_shared<AnimatorController>("Switch");
    // The second argument is the starting value, so the first step leaves Off without a call to
    // SetBool.
    c->AddBool("State", true);
    c->AddState({.name = "Off", .length = 1.0f});
    c->AddState({.name = "On", .length = 1.0f});
    c->AddTransition("Off", "On", {.conditions = {Cond::Bool("State", true)}});
    c->AddTransition("On", "Off", {.conditions = {Cond::Bool("State", false)}});
    Animator& a = AddAnimator(c);
    EXPECT_TRUE(a.GetBool("State"));  // the authored default
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "On");
    a.SetBool("State", false);
    EXPECT_FALSE(a.GetBool("State"));
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Off");
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Off");  // a flag is not consumed; it holds the state
}

TEST_F(AnimatorTest, NumberConditionsCompareAgainstTheirThreshold) {
    auto c = std::make_shared<AnimatorController>("Numbers");
    c->AddFloat("Speed");
    c->AddInt("Gear");
    c->AddState({.name = "Idle", .length = 1.0f});
    c->AddState({.name = "Fast", .length = 1.0f});
    c->AddTransition("Idle", "Fast",
                     {.conditions = {Cond::Greater("Speed", 0.5f), Cond::Equals("Gear", 2)}});
    Animator& a = AddAnimator(c);
    // 0.75 is above the threshold of 0.5, so only Gear still holds the transition back.
    a.SetFloat("Speed", 0.75f);
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Idle");  // every condition must hold
    a.SetInteger("Gear", 2);
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Fast");
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.75f);
    EXPECT_EQ(a.GetInteger("Gear"), 2);
}

// Names must match exactly, and so must the kind of parameter. A wrong case, a wrong kind and an
// unknown state each log a warning.
TEST_F(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    Animator& a = AddAnimator(DoorController());
    LogCapture log(engine.log);
    a.SetTrigger("Opendoor");
    a.SetBool("OpenDoor", true);  // a trigger, not a bool
    a.Play("Ajar");
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "no trigger \"Opendoor\""));
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "no bool \"OpenDoor\""));
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "no state \"Ajar\""));
    // Had SetBool set the trigger of that name, this step would move the door from Closed to
    // Opening.
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Closed");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndPosesAtTheNextUpdate) {
    Animator& a = AddAnimator(DoorController());
    engine.Step(0.25f);
    a.Play("Opening", 0.5f);
    EXPECT_EQ(StateName(a), "Opening");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The state info already reports the new place, while the door keeps its old pose until the
    // animator updates.
    EXPECT_NEAR(Yaw(*door), 0.0f, 1e-3f);
    engine.Step(0.25f);
    // Half a pass plus the frame's 0.25 s is 0.75 of the 1 s clip, and 0.75 of 90 degrees is 67.5.
    EXPECT_NEAR(Yaw(*door), 67.5f, 1e-3f);

    // A held animator does not move, but still shows the pose it was sent to.
    a.speed = 0.0f;
    // Play also acts on the state that is already current: it goes back from 0.75 to 0.5, where a
    // transition from any state would leave it alone.
    a.Play(Animator::StringToHash("Opening"), 0.5f);
    engine.Step(0.25f);
    EXPECT_NEAR(Yaw(*door), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, RebindRestoresTheDefaultPoseStateAndParameters) {
    // Turned before the animator is added, because the default pose is taken when it binds. The 10
    // degrees differ from the clip's first key, so a restored default cannot be mistaken for the
    // start of the clip.
    door->SetLocalEulerAngles({0, 10, 0});
    Animator& a = AddAnimator(DoorController());
    a.SetTrigger("OpenDoor");
    Steps({0.25f, 0.25f});
    EXPECT_NEAR(Yaw(*door), 45.0f, 1e-3f);
    // No step follows before Rebind, so this trigger is still waiting and must be cleared.
    a.SetTrigger("CloseDoor");
    a.Rebind();
    // Read without a step in between: Rebind writes the pose at once, while Play leaves that to
    // the next update.
    EXPECT_NEAR(Yaw(*door), 10.0f, 1e-3f);
    EXPECT_EQ(StateName(a), "Closed");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    a.SetTrigger("OpenDoor");
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Opening");
    // A second step is needed, because a surviving "CloseDoor" would act only once Opening had
    // been entered.
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Opening");  // the "CloseDoor" set before the rebind is gone
}

TEST_F(AnimatorTest, LoopingStatesWrapTheirPoseAndCountPasses) {
    struct Case {
        bool loop;
        float seconds;
        float z;
        float normalizedTime;
    };
    // The clip moves z from 0 to 2 in 1 s. After 1.25 s a looping state is 0.25 into its second
    // pass, which gives z = 0.5; without looping, z stays at the last key, 2.
    const Case cases[] = {
        {true, 1.25f, 0.5f, 1.25f},
        {true, 2.0f, 0.0f, 2.0f},     // the start of the third pass
        {false, 1.25f, 2.0f, 1.25f},  // holds the last pose, keeps counting
    };
    for (const Case& k : cases) {
        auto clip = std::make_shared<AnimationClip>("Bob", 1.0f);
        clip->AddPositionTrack("Door", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 2}}});
        auto c = std::make_shared<AnimatorController>("Bob");
        c->AddState({.name = "Bob", .loop = k.loop, .clip = clip});
        GameObject& go = scene->CreateGameObject("bob");
        Transform& child = scene->CreateGameObject("Door", &go.transform()).transform();
        Animator& a = go.AddComponent<Animator>(c);
        // 0.25 and its multiples are exact in binary, so the count of frames is exact too: 5 for
        // 1.25 s and 8 for 2 s.
        for (float t = 0.0f; t < k.seconds; t += 0.25f)
            engine.Step(0.25f);
        EXPECT_NEAR(child.localPosition().z, k.z, 1e-4f) << "loop " << k.loop << " " << k.seconds;
        EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, k.normalizedTime, 1e-5f);
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).loop, k.loop);
        engine.scenes.DestroyImmediate(go);
    }
}

TEST_F(AnimatorTest, QuaternionTracksTurnTheObjectItself) {
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f);
    // An empty path stands for the animator's own object instead of a child.
    clip->AddRotationTrack("", {{0.0f, math::Identity()}, {1.0f, math::Euler(90, 0, 0)}});
    clip->AddScaleTrack("", {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}});
    auto c = std::make_shared<AnimatorController>("Hammer");
    c->AddState({.name = "Swing", .clip = clip});
    AddAnimator(c);
    engine.Step(0.5f);
    // Halfway through the pass the turn is 45 of 90 degrees, and the scale is 2, midway between 1
    // and 3.
    EXPECT_TRUE(math::Equals(car->transform().localRotation(), math::Euler(45, 0, 0)));
    EXPECT_NEAR(car->transform().localScale().x, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, EnteringAStateWritesDefaultsForWhatItDoesNotAnimate) {
    Animator& a = AddAnimator(DoorController());
    a.SetTrigger("OpenDoor");
    // 1.2 s in all: 1 s for Opening, and 0.2 s that already belong to Open.
    Steps({0.3f, 0.3f, 0.3f, 0.3f});  // Opening ends within the fourth frame
    EXPECT_EQ(StateName(a), "Open");
    // Open keeps what Opening left, and Opening showed its last key on the way out.
    EXPECT_NEAR(Yaw(*door), 90.0f, 1e-3f);
    a.SetTrigger("CloseDoor");
    engine.Step(0.25f);
    EXPECT_EQ(StateName(a), "Closed");
    EXPECT_NEAR(Yaw(*door), 0.0f, 1e-3f);  // Closed writes the default
}

TEST_F(AnimatorTest, ColourTracksDriveAColorTargetAndRebindRestoresIt) {
    Tint& tint = door->gameObject().AddComponent<Tint>();
    // Red is on neither key of the track, so finding it after Rebind means that the colour from
    // before the animator was added came back.
    tint.color = Color{1, 0, 0, 1};
    auto clip = std::make_shared<AnimationClip>("Fade", 1.0f);
    clip->AddColorTrack("Door", "color", {{0.0f, Color{1, 1, 1, 0}}, {1.0f, Color{1, 1, 1, 1}}});
    auto c = std::make_shared<AnimatorController>("Fade");
    c->AddState({.name = "FadeIn", .clip = clip});
    Animator& a = AddAnimator(c);
    engine.Step(0.25f);
    // Both keys are white, so only alpha moves: a quarter of the way from 0 to 1.
    EXPECT_EQ(tint.color, (Color{1, 1, 1, 0.25f}));
    a.Rebind();
    EXPECT_EQ(tint.color, (Color{1, 0, 0, 1}));
}

TEST_F(AnimatorTest, MissingTrackTargetsAreReportedWhenBound) {
    auto clip = std::make_shared<AnimationClip>("Lid", 1.0f);
    clip->AddPositionTrack("Box/Lid", {{0.0f, {0, 0, 0}}});
    // The door exists but has no component that offers colours, so here the object is found and
    // the property is not.
    clip->AddColorTrack("Door", "_Color", {{0.0f, Color{}}});
    auto c = std::make_shared<AnimatorController>("Box");
    c->AddState({.name = "Open", .clip = clip});
    // Capturing starts before the animator is added, because the warnings come from binding the
    // tracks and not from playing them.
    LogCapture log(engine.log);
    AddAnimator(c);
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "no object at \"Box/Lid\""));
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "no colour \"_Color\" at \"Door\""));
    engine.Step(0.25f);  // and playing the clip skips them
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    struct Case {
        bool loop;
        std::vector<float> deltas;
        std::vector<std::string> expected;
    };
    // Eight frames, 2 s in all, make two passes of the 1 s state.
    const std::vector<float> quarters(8, 0.25f);
    // Without looping each event is heard once, though time runs on to 2 or even 5 passes. With
    // looping, 2 s is also the start of a third pass, hence the last "start". Two frames of 0.4 s
    // reach 0.8, past "half" but short of "end".
    const Case cases[] = {
        {false, quarters, {"start", "half", "end"}},
        {false, {5.0f}, {"start", "half", "end"}},
        // A pass's end and the next pass's start are the same moment.
        {true, quarters, {"start", "half", "end", "start", "half", "end", "start"}},
        {true, {2.0f}, {"start", "half", "end", "start", "half", "end", "start"}},
        {true, {0.4f, 0.4f}, {"start", "half"}},
    };
    for (const Case& k : cases) {
        auto c = std::make_shared<AnimatorController>("Events");
        // The events are listed out of order here, yet they are delivered by their time.
        c->AddState({.name = "S",
                     .length = 1.0f,
                     .loop = k.loop,
                     .events = {{1.0f, "end"}, {0.0f, "start"}, {0.5f, "half"}}});
        GameObject& go = scene->CreateGameObject("events");
        go.AddComponent<EventLog>(&events);
        go.AddComponent<Animator>(c);
        for (float dt : k.deltas)
            engine.Step(dt);
        EXPECT_EQ(events, k.expected) << "loop " << k.loop << ", " << k.deltas.size() << " frames";
        // The cases share the fixture's list, so it has to be emptied before the next one.
        events.clear();
        engine.scenes.DestroyImmediate(go);
    }
}

TEST_F(AnimatorTest, ALongFrameCrossesAnEventTheEndAndTheNextState) {
    auto c = std::make_shared<AnimatorController>("Exit");
    c->AddState(
        {.name = "Exit", .length = 1.0f, .events = {{0.9f, "Late"}, {1.0f, "CashViewClose"}}});
    c->AddState({.name = "Gone",
                 .length = 1.0f,
                 .events = {{0.0f, "Gone"}, {0.25f, "Quarter"}, {0.5f, "Half"}}});
    c->AddTransition("Exit", "Gone", {.hasExitTime = true});
    Animator& a = AddAnimator(c);
    engine.Step(0.5f);
    EXPECT_TRUE(events.empty());
    engine.Step(0.85f);  // 0.5 s to the end of Exit, 0.35 s into Gone
    // Order follows time across the change of state: 0.9 and 1.0 in Exit, then 0 and 0.25 in Gone.
    // "Half" at 0.5 lies beyond the 0.35 reached.
    EXPECT_EQ(events, (std::vector<std::string>{"Late", "CashViewClose", "Gone", "Quarter"}));
    EXPECT_EQ(StateName(a), "Gone");
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-5f);
    events.clear();
    // From 0.35 to 0.6 only "Half" is crossed; events already delivered are not repeated.
    engine.Step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"Half"}));
}

TEST_F(AnimatorTest, AHandlerThatJumpsEndsTheFramesEvents) {
    auto c = std::make_shared<AnimatorController>("Jump");
    c->AddState({.name = "A", .length = 1.0f, .events = {{0.5f, "Jump"}, {0.75f, "Skipped"}}});
    c->AddState({.name = "B", .length = 1.0f, .events = {{0.0f, "B"}}});
    Animator& a = AddAnimator(c);
    car->GetComponent<EventLog>()->reaction = [&](std::string_view name) {
        if (name == "Jump")
            a.Play("B");
    };
    // This frame covers the whole of A, so "Skipped" at 0.75 is already due when the handler
    // leaves A.
    engine.Step(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"Jump"}));
    // The event at the very start of B was not part of the frame that jumped; it comes with the
    // next update.
    engine.Step(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"Jump", "B"}));
}

TEST_F(AnimatorTest, AHandlerMayDestroyTheAnimatedObject) {
    auto c = std::make_shared<AnimatorController>("Boom");
    c->AddState({.name = "A", .length = 1.0f, .events = {{0.25f, "Boom"}, {0.5f, "After"}}});
    AddAnimator(c);
    car->GetComponent<EventLog>()->reaction = [&](std::string_view) {
        // The animator and the log go away during delivery. "After" at 0.5 s falls within the same
        // 1 s frame and must not be heard any more.
        engine.scenes.DestroyImmediate(*car);
    };
    engine.Step(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"Boom"}));
    EXPECT_EQ(engine.animation.animatorCount(), 0);
}

namespace {

// Dispatches by name, as a relay of animation events to the game would.
class Relay : public Component, public AnimationEventReceiver {
public:
    int closes = 0;
    int others = 0;
    void CashViewClose() { ++closes; }
    void OnAnimationEvent(std::string_view name) override {
        // The call looks the name up in the list and runs the method paired with it; false means
        // that the name is not listed.
        if (!DispatchAnimationEvent(name, *this, {{"CashViewClose", &Relay::CashViewClose}}))
            ++others;
    }
};

}  // namespace

TEST_F(AnimatorTest, EveryReceiverOfTheObjectHearsEveryEventEnabledOrNot) {
    auto c = std::make_shared<AnimatorController>("Panel");
    c->AddState(
        {.name = "Exit", .length = 1.0f, .events = {{0.5f, "Other"}, {1.0f, "CashViewClose"}}});
    Relay& relay = car->AddComponent<Relay>();
    relay.SetEnabled(false);
    // This adds the event log as well, so the car now carries two receivers and both should hear
    // the same events.
    AddAnimator(c);
    engine.Step(1.0f);
    EXPECT_EQ(relay.closes, 1);
    EXPECT_EQ(relay.others, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Other", "CashViewClose"}));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAllButUnscaledAnimators) {
    Animator& scaled = AddAnimator(DoorController());
    GameObject& other = scene->CreateGameObject("Other");
    // Track paths are looked up below the animator's own object, so the second animator needs a
    // door of its own.
    scene->CreateGameObject("Door", &other.transform());
    Animator& unscaled = other.AddComponent<Animator>(DoorController());
    unscaled.updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.Step(0.25f);
    engine.time.SetTimeScale(0.0f);
    scaled.SetTrigger("OpenDoor");
    unscaled.SetTrigger("OpenDoor");
    Steps({0.25f, 0.25f});
    EXPECT_EQ(StateName(scaled), "Closed");
    // 0.25 s of the 0.5 s state, all of it from the frame before the pause.
    EXPECT_FLOAT_EQ(scaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_EQ(StateName(unscaled), "Opening");
    // Both frames counted in full for this one: 0.5 s of the 1 s Opening state.
    EXPECT_FLOAT_EQ(unscaled.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    engine.time.SetTimeScale(1.0f);
    engine.Step(0.25f);
    EXPECT_EQ(StateName(scaled), "Opening");  // the trigger waited out the pause
}

TEST_F(AnimatorTest, ADeactivatedObjectsAnimatorDoesNotAdvance) {
    struct Case {
        bool keepState;
        const char* stateAfter;
        float yawAfter;
    };
    // By default a reactivated animator starts over; kept, it carries on where it stopped.
    const Case cases[] = {{false, "Closed", 0.0f}, {true, "Opening", 45.0f}};
    for (const Case& k : cases) {
        Animator& a = AddAnimator(DoorController());
        a.keepAnimatorStateOnDisable = k.keepState;
        a.SetTrigger("OpenDoor");
        Steps({0.25f, 0.25f});
        car->SetActive(false);
        Steps({0.25f, 0.25f});
        // Only the two frames before the deactivation count; the two after it add nothing.
        EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
        EXPECT_NEAR(Yaw(*door), 45.0f, 1e-3f);
        car->SetActive(true);
        // Checked without a step: starting over happens on activation, and the pose is written
        // with it.
        EXPECT_EQ(StateName(a), k.stateAfter);
        EXPECT_NEAR(Yaw(*door), k.yawAfter, 1e-3f);
        // Only the animator goes, because the next case uses the car again. The door is turned
        // back too, or the next animator would take the present angle as its default pose.
        engine.scenes.DestroyImmediate(a);
        door->SetLocalRotation(math::Identity());
    }
}

TEST_F(AnimatorTest, SpeedScalesTheFrameAndStateSpeedTheLength) {
    auto c = std::make_shared<AnimatorController>("Fast");
    c->AddState({.name = "S", .length = 2.0f, .speed = 4.0f});
    Animator& a = AddAnimator(c);
    a.speed = 0.5f;
    engine.Step(0.25f);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    // 2 s at a state speed of 4 is 0.5 s. The animator's own speed is left out, or this would be 1
    // s.
    EXPECT_FLOAT_EQ(info.length, 0.5f);  // seconds a pass takes at the state's speed
    // The animator's speed turns the 0.25 s frame into 0.125 s, which is a quarter of the 0.5 s
    // pass.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
}
