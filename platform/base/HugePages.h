#pragma once
// HugePages: large buffers placed on 2 MiB boundaries and offered to the kernel for transparent huge
// pages ("madvise" mode), so that the first touch of a fresh picture or screen costs one page fault per
// 2 MiB instead of 512. Where the kernel has no such pages the advice is ignored and the buffers behave
// as any others; on other systems they are not placed at all. The bytes in them are the same either way.

#include <cstddef>
#include <cstdint>

class HugePages {
  public:
    static constexpr std::size_t kPageBytes = std::size_t{2} << 20;
#if defined(__linux__)
    static constexpr bool kAdvised = true;
#else
    // No kernel takes the advice here (the browser's heap among others): boundaries of 2 MiB and rooms
    // rounded up to them would only waste memory and split the heap.
    static constexpr bool kAdvised = false;
#endif

    // Whether a buffer of this size is placed and advised: from half a huge page on, where advice is taken.
    static constexpr bool Worth(std::size_t bytes) {
        return kAdvised && bytes >= kPageBytes / 2;
    }
    // The room a placed buffer takes: a last part of half a huge page or more is given a whole one
    // (at most 1 MiB unused, where 256 faults are spared), a smaller one stays on small pages.
    static constexpr std::size_t Room(std::size_t bytes) {
        const std::size_t tail = bytes % kPageBytes;
        const bool roundUp = tail >= kPageBytes / 2 && bytes <= SIZE_MAX - kPageBytes; // no wrap-around
        return roundUp ? bytes - tail + kPageBytes : bytes;
    }
    // Advises the whole huge pages inside the range; before the range is first touched, they are then
    // made whole on that touch.
    static void Advise(void* start, std::size_t bytes);
    // malloc-like: null when out of memory. Large buffers start on a huge page, take their Room and
    // are advised; everything is released with std::free and may be grown with Reallocate. Memory
    // advised once keeps the advice after it is freed, so a library's allocations go through these
    // only once KeepLargeBuffersMapped has been called: a freed large buffer then leaves the process
    // with its advice, and no small allocation later lands on a huge page made for it.
    static void KeepLargeBuffersMapped();
    static void* Allocate(std::size_t bytes);
    static void* AllocateZeroed(std::size_t count, std::size_t size);
    static void* Reallocate(void* start, std::size_t bytes);

    // A mapping of its own for a large buffer (Worth), on huge pages, of Room(bytes); null when out of
    // memory. Released with Unmap and the same size, which returns it to the system at once.
    static void* Map(std::size_t bytes);
    static void Unmap(void* start, std::size_t bytes);
};
