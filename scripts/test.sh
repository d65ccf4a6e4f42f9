#!/usr/bin/env bash
# Installs what is needed, checks formatting, builds and runs every test three times: an optimised
# build, a debug build under AddressSanitizer and UndefinedBehaviorSanitizer, and the plain Release
# configuration with the large libraries linked rather than opened at run time. It also builds the
# clang fuzzers (which replay their saved inputs), so that they do not break unseen, and ends with the
# browser build and its tests (scripts/test-web.sh). Warnings are errors here, though not for someone
# who only builds the project.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}

./scripts/check-format.sh
./scripts/check-includes.sh
./scripts/check-sources.sh

common=(-G Ninja -DAM_WERROR=ON)
if command -v ccache >/dev/null; then
    common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build/release "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

cmake -S . -B build/asan "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -DAM_SANITIZE=ON -DAM_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
(
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 900
)

# -O3 makes GCC warn where -O2 does not. This build also links SDL, ICU and libcurl instead of opening
# them at run time (AM_LINKED_LIBRARIES, as a platform with nothing to open builds) and runs every test.
cmake -S . -B build/release-o3 "${common[@]}" -DCMAKE_BUILD_TYPE=Release -DAM_BUILD_BENCH=OFF \
      -DAM_LINKED_LIBRARIES=ON
cmake --build build/release-o3 -j "$jobs"
ctest --test-dir build/release-o3 --output-on-failure -j "$jobs" --timeout 600

cmake -S . -B build/fuzz "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DAM_BUILD_FUZZ=ON -DAM_BUILD_TESTS=OFF -DAM_BUILD_BENCH=OFF
cmake --build build/fuzz --target fuzzers -j "$jobs"
./fuzz/replay-corpora.sh build/fuzz

# The browser build (a Debian 13 root with emscripten and a sysroot, both under build/) and its tests
# in headless Chromium: the UI scripts inside the page against the native run, the exports byte for
# byte, saves across a reload, the page at a phone's size. 10 to 11 minutes on a clean clone here
# (15 cores), about 70 s once build/ holds the root and the sysroot.
./scripts/test-web.sh
