#pragma once
// OverwriteAllocator: a std::allocator whose vectors leave new elements of trivial types
// uninitialised on resize, for buffers that are written whole right after (decoded pictures, staging
// copies, screen reads). Clearing them first costs a pass over memory that is written again at once,
// on this kind of machine mostly the first touch of fresh pages. Buffers of half a huge page or more
// get a mapping of their own on huge pages (HugePages), returned at once when freed: one fault per 2 MiB on
// that touch.

#include "platform/base/HugePages.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T> class OverwriteAllocator : public std::allocator<T> {
  public:
    template <typename U> struct rebind { using other = OverwriteAllocator<U>; };

    OverwriteAllocator() noexcept = default;
    template <typename U> OverwriteAllocator(const OverwriteAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (!HugePages::Worth(n * sizeof(T))) {
            return std::allocator<T>::allocate(n);
        }
        void* start = HugePages::Map(n * sizeof(T));
        if (start == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(start);
    }
    void deallocate(T* start, std::size_t n) noexcept {
        if (!HugePages::Worth(n * sizeof(T))) {
            std::allocator<T>::deallocate(start, n);
            return;
        }
        HugePages::Unmap(start, n * sizeof(T));
    }

    // Value-initialisation (what resize asks for) becomes default-initialisation.
    template <typename U> void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// Bytes that resize() leaves as they were allocated.
using OverwriteBytes = std::vector<unsigned char, OverwriteAllocator<unsigned char>>;
