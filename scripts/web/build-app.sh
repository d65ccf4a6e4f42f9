#!/usr/bin/env bash
# Runs inside the Debian 13 root of scripts/build-web.sh (the repository at /src): builds the app with
# emcmake against the web sysroot and puts the page together in /src/build/web.
set -euo pipefail
sysroot=/src/build/web-sysroot
jobs=${JOBS:-8}
export EM_PKG_CONFIG_PATH=$sysroot/lib/pkgconfig

emcmake cmake -S /src -B /src/build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DAM_WERROR=ON \
    -DCMAKE_PREFIX_PATH="$sysroot" -DSDL2_DIR="$sysroot/lib/cmake/SDL2" -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH \
    -DAM_WEB_RESOURCES=/src/build/web-resources/first -DAM_WEB_REMOTE_RESOURCES=/src/build/web-resources/remote \
    -DAM_WEB_REMOTE_LISTING=/src/build/web-resources/remote-resources.txt -DAM_WEB_FONTS=/src/build/web-fonts \
    -DAM_WEB_ICU_DATA="$sysroot/share/icu" -DAM_WEB_OUT=/src/build/web >/src/build/web-cmake.log 2>&1 ||
    { cat /src/build/web-cmake.log; exit 1; }
nice cmake --build /src/build/web-cmake -j "$jobs" --target avatar-maker-web
# The CJK faces in a package of their own, loaded by the page only for Chinese, Japanese or Korean.
if [ ! -e /src/build/web/fonts-cjk.data ] || [ /src/build/web-fonts-cjk -nt /src/build/web/fonts-cjk.data ]; then
    python3 /usr/share/emscripten/tools/file_packager.py /src/build/web/fonts-cjk.data \
        --preload /src/build/web-fonts-cjk@/fonts --js-output=/src/build/web/fonts-cjk.js >/dev/null
fi
# The pictures served one by one, also as one package for the test runs, which read every picture
# at once inside one call of the app (mounted over the packed ones).
if [ ! -e /src/build/web/resources-remote.data ] ||
    [ -n "$(find /src/build/web-resources/remote -newer /src/build/web/resources-remote.data -print -quit)" ]; then
    python3 /usr/share/emscripten/tools/file_packager.py /src/build/web/resources-remote.data \
        --preload /src/build/web-resources/remote@/resources --js-output=/src/build/web/resources-remote.js >/dev/null
fi
