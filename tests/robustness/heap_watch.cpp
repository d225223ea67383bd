/*
 * Measures heap growth through a hook that the sanitizer runs on allocations. Constructing a watch
 * sets the baseline and switches the hook on; destroying it switches it off. The peak and the flag
 * are shared by the whole process, so watches must not overlap: a second one would reset the first
 * one's peak.
 */
#include "heap_watch.h"

#if defined(__SANITIZE_ADDRESS__)
#define MT_HEAP_COUNTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MT_HEAP_COUNTS 1
#endif
#endif

#ifdef MT_HEAP_COUNTS
// The sanitizer runtime's allocator interface (GCC installs no header for it).
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                              void (*onFree)(const volatile void*));
}
#endif

namespace robustness {
namespace {

bool watching = false;
std::size_t peak = 0;

#ifdef MT_HEAP_COUNTS
void OnMalloc(const volatile void*, std::size_t) {
    if (!watching) return;
    const std::size_t now = __sanitizer_get_current_allocated_bytes();
    if (now > peak) peak = now;
}
// A free only lowers the level, so it can't set a new peak.
void OnFree(const volatile void*) {}
const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
#endif

}  // namespace

bool HeapWatch::Available() {
#ifdef MT_HEAP_COUNTS
    return installed;
#else
    return false;
#endif
}

HeapWatch::HeapWatch() {
#ifdef MT_HEAP_COUNTS
    start_ = __sanitizer_get_current_allocated_bytes();
    peak = start_;
    watching = true;
#endif
}

HeapWatch::~HeapWatch() { watching = false; }

// With start_ at 1000 and peak at 1500 the result is 500.
std::size_t HeapWatch::Peak() const { return peak > start_ ? peak - start_ : 0; }

}  // namespace robustness
