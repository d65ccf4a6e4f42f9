#include "platform/base/HugePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void HugePages::Advise(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + kPageBytes - 1) & ~(kPageBytes - 1);
    const std::uintptr_t end = (begin + bytes) & ~(kPageBytes - 1);
    if (first < end) {
        madvise(reinterpret_cast<void*>(first), end - first,
                MADV_HUGEPAGE); // advice: failure changes nothing
    }
#else
    (void)start;
    (void)bytes;
#endif
}

void* HugePages::Allocate(std::size_t bytes) {
    if (!Worth(bytes)) {
        return std::malloc(bytes);
    }
    void* start = nullptr;
    if (posix_memalign(&start, kPageBytes, Room(bytes)) != 0) {
        return nullptr;
    }
    Advise(start, Room(bytes));
    return start;
}

void* HugePages::AllocateZeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        return nullptr;
    }
    const std::size_t bytes = count * size;
    if (!Worth(bytes)) {
        return std::calloc(count, size);
    }
    void* start = Allocate(bytes);
    if (start != nullptr) {
        std::memset(start, 0, bytes);
    }
    return start;
}

// realloc keeps or moves the bytes; of the range it gives, the pages not yet touched are advised.
void* HugePages::Reallocate(void* start, std::size_t bytes) {
    if (start == nullptr) {
        return Allocate(bytes);
    }
    void* moved = std::realloc(start, bytes);
    if (moved != nullptr && Worth(bytes)) {
        Advise(moved, bytes);
    }
    return moved;
}
