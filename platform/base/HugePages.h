#pragma once
// HugePages: large buffers placed on 2 MiB boundaries and offered to the kernel for transparent huge
// pages ("madvise" mode), so that the first touch of a fresh picture or screen costs one page fault per
// 2 MiB instead of 512. Where the kernel has no such pages (or another system) the advice is ignored
// and the buffers behave as any others; the bytes in them are the same either way.

#include <cstddef>

class HugePages {
  public:
    static constexpr std::size_t kPageBytes = std::size_t{2} << 20;

    // Whether a buffer of this size is placed and advised (smaller ones hold no whole huge page).
    static constexpr bool Worth(std::size_t bytes) { return bytes >= kPageBytes; }
    // Advises the whole huge pages inside the range; before the range is first touched, they are then
    // made whole on that touch.
    static void Advise(void* start, std::size_t bytes);
    // malloc-like: null when out of memory. Large buffers start on a huge page and are advised;
    // everything is released with std::free and may be grown with Reallocate.
    static void* Allocate(std::size_t bytes);
    static void* AllocateZeroed(std::size_t count, std::size_t size);
    static void* Reallocate(void* start, std::size_t bytes);
};
