#pragma once
// AllocationCounter: counts the test program's heap allocations while a test asks for it, for the
// checks that idle frames allocate nothing. Linking it replaces the program's global allocation
// functions. AddressSanitizer brings its own allocator, so under it nothing is replaced and
// AM_COUNT_ALLOCATIONS is 0: the tests that count compile to nothing there.

#if defined(__SANITIZE_ADDRESS__)
#define AM_COUNT_ALLOCATIONS 0
#else
#define AM_COUNT_ALLOCATIONS 1
#endif

#if AM_COUNT_ALLOCATIONS
namespace AllocationCounter {

void Start();
long Stop(); // the allocations since Start

// The allocations `work` makes.
template <typename Work> long During(Work&& work) {
    Start();
    work();
    return Stop();
}

} // namespace AllocationCounter
#endif
