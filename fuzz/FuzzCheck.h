#pragma once
// FuzzCheck: stops a fuzz run on a broken promise of the code under test (a property that holds for
// every input, not only for crashes), so libFuzzer keeps the input like any other crash.

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}
