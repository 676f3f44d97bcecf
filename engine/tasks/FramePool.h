#pragma once

#include <cstddef>

namespace engine {

// Allocator for coroutine frames: blocks are rounded up to a size class and kept on a free list
// per class when freed, so starting sequences in steady state never reaches the heap. Frames
// larger than the biggest class go to the global heap.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClassCount = 64;  // classes up to 4 KiB

    static void* Allocate(std::size_t size);
    // `size` must be the size given to Allocate.
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine
