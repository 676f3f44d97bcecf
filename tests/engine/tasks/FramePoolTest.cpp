/*
 * Checks that the frame pool hands freed blocks out again and that a scheduler, once warmed up,
 * runs its sequences without touching the heap. The first is seen by comparing addresses. The
 * second replaces the global allocation functions with counting ones, repeats a busy pattern of
 * starts, stops and waits until storage has grown to fit, then arms the counter and repeats the
 * pattern.
 */
#include "engine/tasks/FramePool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/tasks/Scheduler.h"

// Counts every global allocation while armed. This replaces operator new for the whole test
// program, which is why it forwards to malloc and only counts between Arm and Disarm.
namespace {
// Plain variables without synchronisation, so the armed stretch must stay on one thread.
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting)
        ++g_allocations;
    // A request for 0 bytes becomes 1, because malloc(0) may return null and operator new must
    // not.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (g_counting)
        ++g_allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// Memory from malloc and from aligned_alloc is released by free alike, so every form of delete can
// ignore size and alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

TEST(FramePool, FreedBlocksAreReusedWithinTheirSizeClass) {
    void* small = FramePool::Allocate(100);
    // Free is told the size so that the block returns to the right class; 100 and 120 share one,
    // 200 does not.
    FramePool::Free(small, 100);
    void* sameClass = FramePool::Allocate(120);
    EXPECT_EQ(small, sameClass);
    void* otherClass = FramePool::Allocate(200);
    EXPECT_NE(small, otherClass);
    FramePool::Free(sameClass, 120);
    FramePool::Free(otherClass, 200);

    void* huge = FramePool::Allocate(1 << 20);  // past the largest class: straight to the heap
    FramePool::Free(huge, 1 << 20);
}

Task Blink(int* blinks) {
    co_await WaitSeconds(0.0f);
    ++*blinks;
}
// Covers a predicate, an awaited child with a frame of its own, and a plain wait. The pointers
// must stay valid while it runs.
Task Flash(int* flashes, const bool* done) {
    co_await WaitUntil([done] { return *done; });
    co_await Blink(flashes);
    co_await NextFrame();
}
// Ends only when stopped.
Task Loop(int* ticks) {
    while (true) {
        co_await WaitSecondsRealtime(0.1f);
        ++*ticks;
    }
}

// A frame of a busy scene: long-running loops, sequences that come and go with children, stops
// and owners' StopAll. After warming up, none of it touches the heap.
struct Busy {
    // Declared first and so destroyed last: the owners stop their sequences while the scheduler
    // still exists.
    Scheduler scheduler;
    FrameClock clock;
    TaskOwner owners[4];
    TaskHandle loops[16];
    int counter = 0;
    bool done = false;
    int frame = 0;

    Busy() {
        for (TaskHandle& h : loops)
            h = scheduler.Start(Loop(&counter), &owners[0]);
    }
    void Frame() {
        ++frame;
        done = frame % 3 == 0;
        // Short sequences rotate over owners 1 to 3; owner 0 keeps the loops.
        TaskOwner& owner = owners[1 + frame % 3];
        for (int i = 0; i < 8; ++i) {
            (void)scheduler.Start(Flash(&counter, &done), &owner, "Flash");
            (void)scheduler.Start(Blink(&counter), &owner);
        }
        // One loop is replaced per frame, so each is renewed every 16 frames.
        const int stopped = frame % 16;
        scheduler.Stop(loops[stopped]);
        loops[stopped] = scheduler.Start(Loop(&counter), &owners[0], "Loop");
        // Picks the owner last used two frames ago, not the current one: in frame 5 that is owner
        // 1, while owner 3 has just been given work.
        if (frame % 5 == 0)
            scheduler.StopAll(&owners[1 + (frame + 1) % 3]);
        clock.time += 0.05;
        clock.realtime += 0.05;
        scheduler.Resume(clock);
    }
};

TEST(FramePool, SteadyStateSchedulingNeverAllocates) {
    Busy busy;
    // The steps of 3, 5 and 16 line up every 240 frames.
    for (int i = 0; i < 480; ++i)
        busy.Frame();  // two periods of the pattern
    const std::size_t running = busy.scheduler.RunningCount();

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i)
        busy.Frame();
    // Disarmed before the checks, which may allocate themselves.
    g_counting = false;

    EXPECT_EQ(0, g_allocations);
    // Shows that sequences really ran, so the zero above is not that of an idle scheduler.
    EXPECT_GT(busy.counter, 0);
    // Allows for the pattern's swing but not for sequences piling up over 600 frames.
    EXPECT_GE(running + 64, busy.scheduler.RunningCount());
}

}  // namespace
}  // namespace engine
