#include "engine/tasks/Scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

// The frame loop in miniature. `frame` is the current frame: code run between passes stands
// for its Update, then Frame() runs its resume pass (real time advanced by `dt`, scaled time by
// `dt * scale`) and moves on to the next frame. The log is declared first so that sequences
// still running at the end write into a live log.
struct Loop {
    Log log;
    Scheduler scheduler;
    FrameClock clock;
    int frame = 1;

    void Frame(float dt = 0.25f, float scale = 1.0f) {
        clock.deltaTime = dt * scale;
        clock.timeScale = scale;
        clock.time += static_cast<double>(dt * scale);
        clock.realtime += static_cast<double>(dt);
        clock.frameCount = frame;
        scheduler.Resume(clock);
        ++frame;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
};

// Runs `action` when destroyed: the scope guard a sequence uses for cleanup.
template <class F>
struct OnExit {
    F action;
    ~OnExit() { action(); }
};
template <class F>
OnExit(F) -> OnExit<F>;

void Note(Log* log, const Loop* loop, const char* what) {
    log->push_back(std::string(what) + "@" + std::to_string(loop->frame));
}

Task NoteEachFrame(Log* log, const Loop* loop, const char* name, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        Note(log, loop, name);
    }
}

Task Forever(Log* log, const char* guardNote, bool onTheClock = false) {
    OnExit guard{[=] { log->push_back(guardNote); }};
    while (true) {
        if (onTheClock) {
            co_await WaitSeconds(0.0f);
        } else {
            co_await NextFrame();
        }
    }
}

struct TimingCase {
    const char* name;
    WaitKind kind;  // Seconds or SecondsRealtime
    float seconds;
    bool beginInPass;  // begin the wait inside frame 2's pass rather than in frame 1's Update
    int pausedFrames;  // the first frames run at time scale 0
    int expectedFrame;
};

Task WaitOnce(const Loop* loop, WaitKind kind, float seconds, bool beginInPass, int* resumedAt) {
    if (beginInPass)
        co_await NextFrame();
    if (kind == WaitKind::Seconds) {
        co_await WaitSeconds(seconds);
    } else {
        co_await WaitSecondsRealtime(seconds);
    }
    *resumedAt = loop->frame;
}

class SchedulerTiming : public testing::TestWithParam<TimingCase> {};

// Frames are 0.25 s. A wait counts from the clock of the frame it was begun in, whether in its
// Update or its pass, and resumes at the first later frame whose clock has reached the end.
TEST_P(SchedulerTiming, ResumesAtFirstLaterFrameWhoseClockReachesTheEnd) {
    const TimingCase& c = GetParam();
    Loop loop;
    int resumedAt = -1;
    loop.scheduler.Start(WaitOnce(&loop, c.kind, c.seconds, c.beginInPass, &resumedAt));
    for (int i = 0; i < 8 && resumedAt < 0; ++i)
        loop.Frame(0.25f, i < c.pausedFrames ? 0 : 1);
    EXPECT_EQ(c.expectedFrame, resumedAt);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SchedulerTiming,
    testing::Values(
        TimingCase{"ZeroSecondsLastsOneFrame", WaitKind::Seconds, 0.0f, false, 0, 2},
        TimingCase{"ZeroSecondsInsideAPassLastsOneFrame", WaitKind::Seconds, 0.0f, true, 0, 3},
        TimingCase{"NegativeIsZero", WaitKind::Seconds, -1.0f, false, 0, 2},
        TimingCase{"HalfSecond", WaitKind::Seconds, 0.5f, false, 0, 3},
        TimingCase{"HalfSecondInsideAPass", WaitKind::Seconds, 0.5f, true, 0, 4},
        TimingCase{"BetweenFramesRoundsUp", WaitKind::Seconds, 0.6f, false, 0, 4},
        TimingCase{"ScaledPausesAtScaleZero", WaitKind::Seconds, 0.5f, false, 4, 6},
        TimingCase{"RealtimeZeroLastsOneFrame", WaitKind::SecondsRealtime, 0.0f, false, 0, 2},
        TimingCase{"RealtimeIgnoresScaleZero", WaitKind::SecondsRealtime, 0.5f, false, 4, 3}),
    [](const testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

TEST(Scheduler, WaitsBegunDuringAPassNeverResumeInThatPass) {
    Loop loop;
    Log& log = loop.log;
    // The outer sequence starts the inner one from inside frame 2's pass; each of the inner
    // one's waits, begun inside a pass, lasts until the next frame.
    struct Starter {
        static Task Inner(Log* log, const Loop* loop) {
            Note(log, loop, "inner start");
            co_await WaitSeconds(0.0f);
            Note(log, loop, "inner 0s");
            co_await NextFrame();
            Note(log, loop, "inner next");
        }
        static Task Outer(Log* log, Loop* loop) {
            co_await NextFrame();
            loop->scheduler.Start(Inner(log, loop));
        }
    };
    loop.scheduler.Start(Starter::Outer(&log, &loop));
    loop.Frames(4);
    EXPECT_EQ((Log{"inner start@2", "inner 0s@3", "inner next@4"}), log);
}

struct GateCase {
    const char* name;
    bool until;  // WaitUntil(open) or WaitWhile(!open)
    bool openAtStart;
    int openInFrame;     // the flag turns on in this frame's Update
    int expectedFrame;   // 1: went on inside Start, without suspending
    int expectedChecks;  // predicate calls, the one at the await included
};

Task Gate(bool until, const bool* open, int* checks, int* passedAt, const Loop* loop) {
    if (until) {
        co_await WaitUntil([=] { return ++*checks, *open; });
    } else {
        co_await WaitWhile([=] { return ++*checks, !*open; });
    }
    *passedAt = loop->frame;
}

class SchedulerGate : public testing::TestWithParam<GateCase> {};

TEST_P(SchedulerGate, ChecksOncePerPassAndGoesOnWhenSatisfied) {
    const GateCase& c = GetParam();
    Loop loop;
    bool open = c.openAtStart;
    int checks = 0;
    int passedAt = -1;
    const TaskHandle h = loop.scheduler.Start(Gate(c.until, &open, &checks, &passedAt, &loop));
    EXPECT_EQ(c.expectedFrame == 1, !h.IsRunning());
    while (loop.frame <= 4) {
        if (loop.frame == c.openInFrame)
            open = true;
        loop.Frame();
    }
    EXPECT_EQ(c.expectedFrame, passedAt);
    EXPECT_EQ(c.expectedChecks, checks);
}

INSTANTIATE_TEST_SUITE_P(
    Predicates, SchedulerGate,
    testing::Values(GateCase{"UntilAlreadyTrueDoesNotSuspend", true, true, 0, 1, 1},
                    GateCase{"WhileAlreadyFalseDoesNotSuspend", false, true, 0, 1, 1},
                    GateCase{"UntilGoesOnInTheFrameThatSeesIt", true, false, 3, 3, 3},
                    GateCase{"WhileGoesOnInTheFrameThatSeesIt", false, false, 3, 3, 3},
                    // Turned on in the frame the wait began: first seen by the next pass.
                    GateCase{"UntilIsFirstCheckedNextFrame", true, false, 1, 2, 2}),
    [](const testing::TestParamInfo<GateCase>& p) { return std::string(p.param.name); });

Task Leaf(Log* log, const Loop* loop) {
    Note(log, loop, "leaf starts");
    co_await NextFrame();
    Note(log, loop, "leaf ends");
}
Task Middle(Log* log, const Loop* loop) {
    Note(log, loop, "middle starts");
    co_await Leaf(log, loop);
    Note(log, loop, "middle ends");
}
Task Top(Log* log, const Loop* loop) {
    co_await Middle(log, loop);
    Note(log, loop, "top after middle");
    co_await Leaf(log, loop);
    Note(log, loop, "top ends");
}

TEST(Scheduler, ChildrenRunAtOnceAndParentsGoOnInTheSamePass) {
    Loop loop;
    Log& log = loop.log;
    const TaskHandle h = loop.scheduler.Start(Top(&log, &loop));
    EXPECT_EQ((Log{"middle starts@1", "leaf starts@1"}), log);
    loop.Frames(2);
    EXPECT_EQ((Log{"middle starts@1", "leaf starts@1", "leaf ends@2", "middle ends@2",
                   "top after middle@2", "leaf starts@2"}),
              log);
    EXPECT_TRUE(h.IsRunning());
    loop.Frame();
    EXPECT_EQ("top ends@3", log.back());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(0u, loop.scheduler.RunningCount());
}

Task GuardedChild(Log* log) {
    OnExit guard{[=] { log->push_back("child guard"); }};
    co_await WaitSeconds(1.0f);
    log->push_back("child resumed");
}
Task GuardedParent(Log* log) {
    OnExit guard{[=] { log->push_back("parent guard"); }};
    co_await GuardedChild(log);
    log->push_back("parent resumed");
}

TEST(Scheduler, StopDestroysTheSequenceAndTheChildItAwaits) {
    Loop loop;
    Log& log = loop.log;
    const TaskHandle h = loop.scheduler.Start(GuardedParent(&log));
    loop.Frame();
    loop.scheduler.Stop(h);
    EXPECT_EQ((Log{"child guard", "parent guard"}), log);
    EXPECT_FALSE(h.IsRunning());
    loop.Frames(8);
    EXPECT_EQ(2u, log.size());
    loop.scheduler.Stop(h);  // stale: nothing happens
    loop.scheduler.Stop(TaskHandle());
}

Task StopsItself(Log* log, Scheduler* scheduler, const TaskHandle* self) {
    OnExit guard{[=] { log->push_back("guard"); }};
    co_await NextFrame();
    scheduler->Stop(*self);
    log->push_back(self->IsRunning() ? "still running" : "stopped");
    co_await NextFrame();  // ends here: the frame is destroyed once it has suspended
    log->push_back("resumed after stop");
}

TEST(Scheduler, StoppingItselfTakesEffectAtItsNextSuspension) {
    Loop loop;
    Log& log = loop.log;
    TaskHandle self;
    self = loop.scheduler.Start(StopsItself(&log, &loop.scheduler, &self));
    loop.Frames(3);
    EXPECT_EQ((Log{"stopped", "guard"}), log);
    EXPECT_EQ(0u, loop.scheduler.RunningCount());
}

Task StopsOther(Loop* loop, const TaskHandle* other) {
    co_await NextFrame();
    loop->scheduler.Stop(*other);
    // Takes the slot just freed while the stopped sequence's wait is still queued in this pass.
    loop->scheduler.Start(NoteEachFrame(&loop->log, loop, "newcomer", 1));
    Note(&loop->log, loop, "stopper");
    co_await NextFrame();
    Note(&loop->log, loop, "stopper");
}

TEST(Scheduler, SequenceStoppedDuringAPassIsNotResumedByIt) {
    // Both are due in frame 2; the first stops the second, which comes later in the pass.
    for (const bool victimOnTheClock : {false, true}) {
        SCOPED_TRACE(victimOnTheClock ? "victim waits 0 s" : "victim waits a frame");
        Loop loop;
        TaskHandle victim;
        loop.scheduler.Start(StopsOther(&loop, &victim));
        victim = loop.scheduler.Start(Forever(&loop.log, "victim guard", victimOnTheClock));
        loop.Frames(3);
        EXPECT_EQ((Log{"victim guard", "stopper@2", "newcomer@3", "stopper@3"}), loop.log);
    }
}

Task StopsItsStarter(Log* log, Scheduler* scheduler, const TaskHandle* starter) {
    scheduler->Stop(*starter);
    log->push_back("inner stopped starter");
    co_await NextFrame();
    log->push_back("inner resumed");
}
Task StartsInner(Log* log, Scheduler* scheduler, const TaskHandle* self) {
    OnExit guard{[=] { log->push_back("starter guard"); }};
    co_await NextFrame();
    scheduler->Start(StopsItsStarter(log, scheduler, self));
    log->push_back("starter goes on");
    co_await Forever(log, "never started");  // does not start: the starter was stopped
}

TEST(Scheduler, StopFromASequenceItStartedWaitsForItToSuspend) {
    Loop loop;
    Log& log = loop.log;
    TaskHandle starter;
    starter = loop.scheduler.Start(StartsInner(&log, &loop.scheduler, &starter));
    loop.Frames(3);
    EXPECT_EQ((Log{"inner stopped starter", "starter goes on", "starter guard", "inner resumed"}),
              log);
}

TEST(Scheduler, DroppingOrReplacingAHandleLeavesItsSequenceRunning) {
    Loop loop;
    TaskHandle h = loop.scheduler.Start(NoteEachFrame(&loop.log, &loop, "first", 2));
    const TaskHandle copy = h;
    h = loop.scheduler.Start(NoteEachFrame(&loop.log, &loop, "second", 2));
    (void)loop.scheduler.Start(NoteEachFrame(&loop.log, &loop, "dropped", 1));
    loop.Frame();
    EXPECT_TRUE(copy.IsRunning());
    loop.Frame();
    EXPECT_EQ((Log{"first@2", "second@2", "dropped@2"}), loop.log);
}

TEST(Scheduler, StopAllStopsOnlyThatOwnersSequences) {
    Loop loop;
    Log& log = loop.log;
    TaskOwner door;
    TaskOwner lamp;
    loop.scheduler.Start(Forever(&log, "door 1"), &door);
    loop.scheduler.Start(Forever(&log, "lamp"), &lamp);
    loop.scheduler.Start(Forever(&log, "door 2"), &door);
    loop.scheduler.Start(NoteEachFrame(&log, &loop, "door short", 1), &door);
    loop.Frames(2);  // "door short" finishes and leaves its owner
    loop.scheduler.StopAll(&door);
    EXPECT_EQ((Log{"door short@2", "door 2", "door 1"}), log);
    EXPECT_FALSE(door.HasRunningTasks());
    EXPECT_TRUE(lamp.HasRunningTasks());
    EXPECT_EQ(1u, loop.scheduler.RunningCount());
}

TEST(Scheduler, OwnerDestructionStopsItsSequences) {
    Loop loop;
    Log& log = loop.log;
    TaskHandle h;
    {
        TaskOwner owner;
        h = loop.scheduler.Start(Forever(&log, "guard"), &owner);
        loop.Frame();
    }
    EXPECT_EQ((Log{"guard"}), log);
    EXPECT_FALSE(h.IsRunning());
}

struct SelfDeactivating : TaskOwner {
    Log log;
    Scheduler* scheduler = nullptr;
    Task Run() {
        OnExit guard{[this] { log.push_back("guard"); }};
        co_await NextFrame();
        scheduler->StopAll(this);  // the object deactivates itself from its own sequence
        co_await NextFrame();
        log.push_back("resumed");
    }
};

TEST(Scheduler, StopAllFromInsideAnOwnedSequenceIsSafe) {
    Loop loop;
    SelfDeactivating owner;
    owner.scheduler = &loop.scheduler;
    loop.scheduler.Start(owner.Run(), &owner);
    loop.Frames(3);
    EXPECT_EQ((Log{"guard"}), owner.log);
    EXPECT_FALSE(owner.HasRunningTasks());
}

TEST(Scheduler, DestructionDestroysRunningSequencesAndReleasesOwners) {
    Log log;
    TaskOwner owner;
    {
        Loop loop;
        loop.scheduler.Start(Forever(&log, "guard"), &owner);
        loop.Frame();
    }
    EXPECT_EQ((Log{"guard"}), log);
    EXPECT_FALSE(owner.HasRunningTasks());
}

Task AwaitOther(Log* log, const Loop* loop, const TaskHandle* other) {
    co_await *other;
    Note(log, loop, "waiter");
}

TEST(Scheduler, AwaitingAHandleGoesOnWhenItFinishes) {
    Loop loop;
    Log& log = loop.log;
    const TaskHandle worker = loop.scheduler.Start(NoteEachFrame(&log, &loop, "worker", 2));
    loop.scheduler.Start(AwaitOther(&log, &loop, &worker));
    loop.Frames(4);
    // Checked once per pass like WaitUntil: in frame 3 the waiter, whose wait is older than the
    // worker's last one, is checked before the worker finishes, and sees it gone in frame 4.
    EXPECT_EQ((Log{"worker@2", "worker@3", "waiter@4"}), log);
}

TEST(Scheduler, AwaitingAHandleGoesOnWhenItIsStoppedWithoutStoppingIt) {
    Loop loop;
    Log& log = loop.log;
    const TaskHandle worker = loop.scheduler.Start(Forever(&log, "worker guard"));
    const TaskHandle waiter = loop.scheduler.Start(AwaitOther(&log, &loop, &worker));
    loop.Frames(2);
    EXPECT_TRUE(worker.IsRunning());
    loop.scheduler.Stop(waiter);  // the waiter does not own what it awaits
    EXPECT_TRUE(worker.IsRunning());

    loop.scheduler.Start(AwaitOther(&log, &loop, &worker));
    loop.scheduler.Stop(worker);
    loop.Frames(2);
    EXPECT_EQ((Log{"worker guard", "waiter@4"}), log);

    loop.scheduler.Start(AwaitOther(&log, &loop, &worker));  // stale: goes on at once
    EXPECT_EQ("waiter@5", log.back());
    EXPECT_EQ(3u, log.size());
}

Task TwoFrames(Log* log, const Loop* loop, const char* name) {
    co_await NextFrame();
    co_await NextFrame();
    Note(log, loop, name);
}
Task HalfSecond(Log* log, const Loop* loop, const char* name) {
    co_await WaitSeconds(0.5f);
    Note(log, loop, name);
}

TEST(Scheduler, ResumesInTheOrderWaitsBegan) {
    Loop loop;
    Log& log = loop.log;
    loop.scheduler.Start(NoteEachFrame(&log, &loop, "a", 2));
    loop.scheduler.Start(TwoFrames(&log, &loop, "two frames"));
    loop.scheduler.Start(HalfSecond(&log, &loop, "half"));
    loop.Frames(3);
    // All three are due in frame 3. "half" was started last but goes first: the others began
    // their current waits in frame 2, after its wait began.
    EXPECT_EQ((Log{"a@2", "half@3", "a@3", "two frames@3"}), log);
}

// Many sequences, each waiting a run of durations on the scaled clock, so that waits keep
// joining in and out of end order while others leave: each must resume in the first pass of a
// later frame whose time has reached its end, and a pass must take them in the order their
// waits began. The reference is the rule itself, played out on a list.
Task WaitRun(std::vector<std::pair<int, int>>* seen, const Loop* loop, int id,
             std::vector<float> durations) {
    for (float d : durations) {
        co_await WaitSeconds(d);
        seen->push_back({loop->frame, id});
    }
}

TEST(Scheduler, TimedWaitsInAndOutOfEndOrderResumeOnTimeInTheOrderTheyBegan) {
    constexpr int kSequences = 700;
    constexpr int kWaits = 4;
    constexpr float kDt = 0.25f;
    const auto duration = [](int id, int wait) {
        return 0.25f * static_cast<float>((id * 7 + wait * 5) % 13);
    };
    Loop loop;
    std::vector<std::pair<int, int>> seen;
    for (int id = 0; id < kSequences; ++id) {
        std::vector<float> durations;
        for (int w = 0; w < kWaits; ++w)
            durations.push_back(duration(id, w));
        loop.scheduler.Start(WaitRun(&seen, &loop, id, durations));
    }

    struct Pending {
        int id;
        int wait;
        double due;
        int frame;  // the frame the wait belongs to
    };
    std::vector<Pending> pending;  // in the order the waits began
    std::vector<std::pair<int, int>> expected;
    for (int id = 0; id < kSequences; ++id)
        pending.push_back({id, 0, kDt + static_cast<double>(duration(id, 0)), 1});
    for (int frame = 1; frame <= 60; ++frame) {
        const double now = kDt * frame;
        std::vector<Pending> still;
        std::vector<Pending> next;
        for (const Pending& p : pending) {
            if (p.frame < frame && p.due <= now) {
                expected.push_back({frame, p.id});
                if (p.wait + 1 < kWaits)
                    next.push_back({p.id, p.wait + 1,
                                    now + static_cast<double>(duration(p.id, p.wait + 1)), frame});
            } else {
                still.push_back(p);
            }
        }
        still.insert(still.end(), next.begin(), next.end());
        pending = std::move(still);
        loop.Frame(kDt);
    }
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(loop.scheduler.RunningCount(), 0u);
}

enum class Throw { AtStart, AfterWait, InChild, InPredicate };

Task Thrower(Throw where) {
    if (where == Throw::AtStart)
        throw std::runtime_error("boom");
    if (where == Throw::InChild)
        co_await Thrower(Throw::AtStart);
    if (where == Throw::InPredicate) {
        int calls = 0;
        co_await WaitUntil([&calls]() -> bool {
            if (++calls > 1)
                throw std::runtime_error("boom");
            return false;
        });
    }
    co_await NextFrame();
    throw std::runtime_error("boom");
}

class SchedulerErrors : public testing::TestWithParam<Throw> {};

TEST_P(SchedulerErrors, ReportsTheNameAndEndsTheSequence) {
    Loop loop;
    Log& log = loop.log;
    std::vector<std::string> reports;
    loop.scheduler.SetErrorHandler([&](const char* name, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reports.push_back(std::string(name) + ": " + e.what());
        }
    });
    const TaskHandle h = loop.scheduler.Start(Thrower(GetParam()), nullptr, "Thrower");
    loop.scheduler.Start(NoteEachFrame(&log, &loop, "bystander", 2));
    loop.Frames(3);
    EXPECT_EQ((std::vector<std::string>{"Thrower: boom"}), reports);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ((Log{"bystander@2", "bystander@3"}), log);
}

INSTANTIATE_TEST_SUITE_P(Where, SchedulerErrors,
                         testing::Values(Throw::AtStart, Throw::AfterWait, Throw::InChild,
                                         Throw::InPredicate));

Task CatchesChild(Log* log) {
    try {
        co_await Thrower(Throw::AfterWait);
    } catch (const std::runtime_error& e) {
        log->push_back(std::string("caught ") + e.what());
    }
}

TEST(Scheduler, ParentCanCatchWhatItsChildThrows) {
    Loop loop;
    Log& log = loop.log;
    int reports = 0;
    loop.scheduler.SetErrorHandler([&](const char*, std::exception_ptr) { ++reports; });
    loop.scheduler.Start(CatchesChild(&log));
    loop.Frames(2);
    EXPECT_EQ((Log{"caught boom"}), log);
    EXPECT_EQ(0, reports);
}

TEST(Scheduler, DumpListsRunningSequencesWithWhatTheyWaitOn) {
    Loop loop;
    Log& log = loop.log;
    bool never = false;
    int checks = 0;
    int unused = 0;
    const TaskHandle door = loop.scheduler.Start(GuardedChild(&log), nullptr, "OpenDoor");
    loop.scheduler.Start(Forever(&log, ""), nullptr, "Blink");
    loop.scheduler.Start(Gate(true, &never, &checks, &unused, &loop));
    loop.scheduler.Start(AwaitOther(&log, &loop, &door), nullptr, "Watcher");
    loop.scheduler.Start(GuardedParent(&log), nullptr, "Parent");
    loop.Frame();
    // Begun after the pass: its end is known once the next pass gives the frame's clock.
    loop.scheduler.Start(WaitOnce(&loop, WaitKind::SecondsRealtime, 2.0f, false, &unused), nullptr,
                         "Later");
    EXPECT_EQ(
        "OpenDoor: WaitSeconds(1) until time 1.250\n"
        "Blink: NextFrame\n"
        "(unnamed): WaitUntil\n"
        "Watcher: sequence OpenDoor\n"
        "Parent: WaitSeconds(1) until time 1.250, in a child sequence\n"
        "Later: WaitSecondsRealtime(2)\n",
        loop.scheduler.DumpRunning());
}

}  // namespace
}  // namespace engine
