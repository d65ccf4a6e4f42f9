#include "platform/base/HugePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <new>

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
    // No object may be larger than PTRDIFF_MAX: refused here as malloc refuses it, rather than handed
    // to an allocator that may stop the process instead of answering null (the sanitizers' does).
    if (bytes > static_cast<std::size_t>(PTRDIFF_MAX)) {
        return nullptr;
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

void HugePages::KeepLargeBuffersMapped() {
#if defined(__linux__) && defined(M_MMAP_THRESHOLD)
    // A fixed threshold also stops malloc from raising it as large buffers are freed.
    mallopt(M_MMAP_THRESHOLD, int(kPageBytes / 2));
#endif
}

#if defined(__linux__)
namespace {

// mmap and munmap work in whole pages of the system's: a room that ends inside one is mapped, cut and
// released as the pages that hold it, or the cut past it fails and leaves the slack mapped for good.
std::size_t WholePages(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

void* HugePages::Map(std::size_t bytes) {
    const std::size_t room = Room(bytes);
    if (room > SIZE_MAX - 2 * kPageBytes) {
        return nullptr;
    }
    const std::size_t length = WholePages(room);
    // Mapped with a huge page of slack, then cut to the first boundary inside.
    void* mapped =
        mmap(nullptr, length + kPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (begin + kPageBytes - 1) & ~(kPageBytes - 1);
    if (start > begin) {
        munmap(mapped, start - begin);
    }
    if (const std::uintptr_t end = begin + length + kPageBytes; end > start + length) {
        munmap(reinterpret_cast<void*>(start + length), end - (start + length));
    }
    Advise(reinterpret_cast<void*>(start), room);
    return reinterpret_cast<void*>(start);
}

void HugePages::Unmap(void* start, std::size_t bytes) {
    munmap(start, WholePages(Room(bytes)));
}
#else
void* HugePages::Map(std::size_t bytes) {
    return ::operator new(Room(bytes), std::align_val_t(kPageBytes), std::nothrow);
}

void HugePages::Unmap(void* start, std::size_t bytes) {
    ::operator delete(start, Room(bytes), std::align_val_t(kPageBytes));
}
#endif
