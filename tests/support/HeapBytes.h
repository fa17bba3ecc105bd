// The bytes the heap holds for the program right now: what a test compares before and after a
// step to show that the step's memory does not grow with its input. Under AddressSanitizer its
// own allocator's count, otherwise glibc's.
#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PICNIC_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICNIC_HEAP_FROM_ASAN 1
#endif
#endif

#ifdef PICNIC_HEAP_FROM_ASAN
// The sanitizer runtime's own count (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace testsupport {

inline size_t heapBytesInUse() {
#ifdef PICNIC_HEAP_FROM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace testsupport
