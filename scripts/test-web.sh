#!/usr/bin/env bash
# The browser build's tests: builds the page (scripts/build-web.sh) and the native program it is
# compared with, installs Debian's Chromium and the test driver's npm packages (puppeteer-core,
# pngjs; into build/web-tests), and runs scripts/web/browser-tests.cjs. Arguments pick tests by name
# (editor slots unlock consent shortcuts export reload link ...); none runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-8}

./scripts/build-web.sh
common=(-G Ninja -DAM_WERROR=ON)
if command -v ccache >/dev/null; then
    common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/release "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice cmake --build build/release -j "$jobs" --target avatar-maker

if ! command -v chromium >/dev/null; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y chromium
fi
mkdir -p build/web-tests
if ! cmp -s scripts/web/package-lock.json build/web-tests/package-lock.json || [ ! -d build/web-tests/node_modules ]; then
    cp scripts/web/package.json scripts/web/package-lock.json build/web-tests/
    (cd build/web-tests && npm ci --no-audit --no-fund >/dev/null)
fi
exec node scripts/web/browser-tests.cjs "$PWD" "$@"
