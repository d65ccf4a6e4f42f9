#!/usr/bin/env bash
# Runs scripts/check-includes.sh on small trees of its own and checks what it lets through: an include
# that climbs fails in either form, in a library, a test or a test support library; includes of
# the file's own layer, lower layers, their test support and system headers pass.
set -euo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/check-includes.sh"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

failures=0
# expect STATUS "MESSAGE" FILE=LINE... : a fresh tree with those files, the check's status and output.
expect() {
    local want_status=$1 want_text=$2
    shift 2
    local tree="$root/tree"
    rm -rf "$tree"
    mkdir -p "$tree/scripts"
    cp "$script" "$tree/scripts/"
    git -C "$tree" init -q
    local pair
    for pair in "$@"; do
        mkdir -p "$tree/$(dirname "${pair%%=*}")"
        printf '%s\n' "${pair#*=}" > "$tree/${pair%%=*}"
    done
    git -C "$tree" add -A
    local status=0 output
    output="$("$tree/scripts/check-includes.sh" 2>&1)" || status=$?
    if [ "$status" -ne "$want_status" ] || [[ "$output" != *"$want_text"* ]]; then
        echo "FAIL: $* gave status $status and '$output', expected $want_status and '$want_text'" >&2
        failures=$((failures + 1))
    fi
}

expect 0 "" 'platform/base/Log.h=#include <vector>' 'avatar/Layers.h=#include "platform/base/Log.h"' \
    'avatar/Layer.cpp=#include <platform/base/Log.h>'
expect 1 "platform/base/Log.h includes avatar/Layers.h: avatar is above platform" \
    'platform/base/Log.h=#include "avatar/Layers.h"'
expect 1 "platform/base/Log.h includes avatar/Layers.h: avatar is above platform" \
    'platform/base/Log.h=#include <avatar/Layers.h>'
expect 1 "platform/base/Log.h includes avatar/Layers.h" 'platform/base/Log.h=  #  include   <avatar/Layers.h>  // spaced'
expect 1 "avatar/tests/LayersTest.cpp includes export/Compositor.h: export is above avatar" \
    'avatar/tests/LayersTest.cpp=#include "export/Compositor.h"'
expect 1 "avatar/tests/support/Scene.cpp includes export/Compositor.h: export is above avatar" \
    'avatar/tests/support/Scene.cpp=#include <export/Compositor.h>'
expect 1 "avatar/tests/LayersTest.cpp includes export/tests/support/ExportScene.h" \
    'avatar/tests/LayersTest.cpp=#include "export/tests/support/ExportScene.h"'
expect 0 "" 'export/tests/ExportTest.cpp=#include "avatar/tests/support/AvatarScene.h"
#include "export/Compositor.h"
#include "platform/tests/support/AllocationCounter.h"'
expect 0 "" 'platform/ui/tests/UiTest.cpp=#include "platform/ui/Canvas.h"' \
    'platform/tests/UiButtonTest.cpp=#include "platform/driver/RunLoop.h"'
expect 1 "platform/ui/Canvas.h includes platform/tests/support/AllocationCounter.h" \
    'platform/ui/Canvas.h=#include "platform/tests/support/AllocationCounter.h"'
expect 0 "" 'bench/Bench.cpp=#include "app/App.h"' 'fuzz/Fuzz.cpp=#include <app/App.h>'
expect 1 "notes/Loose.cpp: its folder is in no layer" 'notes/Loose.cpp=#include <vector>'

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed" >&2
    exit 1
fi
echo "check-includes.sh: every case as expected"
