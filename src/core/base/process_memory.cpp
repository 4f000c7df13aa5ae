#include "base/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace vextor {

namespace {

constexpr size_t kHeapStep = size_t(64) << 20;  // one growth of the heap
constexpr size_t kLargePage = size_t(2) << 20;

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace

void prepareProcessMemory() {
    if (sanitized()) return;  // their allocators are their own
    // Blocks up to the largest threshold glibc allows come from the heap; a bigger picture
    // still gets its own mapping.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, int(kHeapStep) * 4);
    mallopt(M_TOP_PAD, int(kHeapStep));
    // Worker threads share the one heap: their few large blocks are not worth arenas of their
    // own, which would fault their pages in again.
    mallopt(M_ARENA_MAX, 1);
    // Where the heap's free top starts: a block too big for the free lists comes from there
    // (growing the heap by a whole step) and goes back there when freed.
    void* first = std::malloc(size_t(64) << 10);
    if (!first) return;
    const auto at = reinterpret_cast<uintptr_t>(first);
    std::free(first);
    // One block from there up to the next 2 MiB boundary, never touched nor freed: the
    // bookkeeping it writes (its header, the free top's header) lies below that boundary, so
    // the large pages above it start untouched. The size follows glibc's block layout: a
    // block's header is the 16 bytes before what malloc returns, and the next block's header
    // ends where this block's space ends.
    const uintptr_t boundary = (at + 64 + kLargePage) & ~(kLargePage - 1);
    static void* const below = std::malloc(boundary - at - 8);  // held for the program's life
    if (reinterpret_cast<uintptr_t>(below) != at) return;  // not laid out as expected: small pages
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
    if (end > boundary) madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE);
}

}  // namespace vextor
