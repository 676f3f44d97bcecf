#pragma once

#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define JOYRIDE_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JOYRIDE_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(JOYRIDE_HEAP_FROM_SANITIZER)
// The sanitizer runtime's own count (gcc ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tools {

// Bytes the program holds on the heap now (0 where the allocator cannot say). Under the
// sanitizer its own allocator answers; glibc's arenas otherwise.
inline std::size_t HeapInUse() {
#if defined(JOYRIDE_HEAP_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

}  // namespace tools
