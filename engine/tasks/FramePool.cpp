#include "engine/tasks/FramePool.h"

#include <new>

namespace engine {
namespace {

struct FreeBlock {
    FreeBlock* next;
};

// The free lists are per thread: this is an allocator cache, not shared state, and a thread
// only ever pops blocks it pushed itself. A block freed on another thread simply joins that
// thread's lists.
struct ThreadPool {
    FreeBlock* heads[FramePool::kClassCount] = {};

    ~ThreadPool() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
        dead = true;
    }

    // Frames destroyed after this thread's pool (by a static object's destructor, say) go
    // straight back to the heap.
    static thread_local bool dead;
};

thread_local bool ThreadPool::dead = false;
thread_local ThreadPool pool;

std::size_t ClassOf(std::size_t size) {
    return (size + FramePool::kGranule - 1) / FramePool::kGranule - 1;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClassCount || ThreadPool::dead)
        return ::operator new(size);
    if (FreeBlock* block = pool.heads[c]) {
        pool.heads[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClassCount || ThreadPool::dead) {
        ::operator delete(block);
        return;
    }
    FreeBlock* free = static_cast<FreeBlock*>(block);
    free->next = pool.heads[c];
    pool.heads[c] = free;
}

}  // namespace engine
