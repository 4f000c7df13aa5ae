#pragma once
// Buffers that start as zeros without writing them: the memory comes from calloc, whose large
// blocks are fresh zero pages the system maps only when first touched, and elements are not
// value-initialised over them. A short-lived run (the CLI, a test) then pays only for the
// parts of the workspace its mode really uses.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace vextor {

template <typename T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }

    // calloc already zeroed the block: a value-initialisation would only write the zeros again.
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// Only for trivial element types, where "not initialised" over calloc memory means zero.
template <typename T>
using ZeroedBuffer = std::vector<T, ZeroedAllocator<T>>;

}  // namespace vextor
