#pragma once
// Buffers that start as zeros without writing them: the memory comes from calloc, whose large
// blocks are fresh zero pages the system maps only when first touched, and elements are not
// value-initialised over them. A short-lived run (the CLI, a test) then pays only for the
// parts of the workspace its mode really uses.
// Buffers that are written whole before anyone reads them (a decoded picture) need not start
// as anything: UninitialisedBuffer leaves a plain resize unwritten.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vextor {

// Elements made without arguments are default-initialised (left as they are for trivial types).
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}

    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T>
struct ZeroedAllocator : UninitialisedAllocator<T> {
    template <typename U>
    struct rebind {
        using other = ZeroedAllocator<U>;
    };

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}

    // calloc already zeroed the block: a value-initialisation would only write the zeros again.
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }

    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

template <typename T>
using UninitialisedBuffer = std::vector<T, UninitialisedAllocator<T>>;

// Only for trivial element types, where "not initialised" over calloc memory means zero.
template <typename T>
using ZeroedBuffer = std::vector<T, ZeroedAllocator<T>>;

}  // namespace vextor
