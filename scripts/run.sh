#!/usr/bin/env bash
# Installs what is needed, builds the app and runs it on its built-in resources. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target avatar-maker
exec ./build/release/app/avatar-maker "$@"
