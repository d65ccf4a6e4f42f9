#!/usr/bin/env bash
# Fails when code includes a header of a layer above its own: the libraries link one way, lowest first
# in the table below, and a file may include headers of its own layer and of the layers before it.
# A file belongs to the layer of the deepest folder (or file name, without extension) listed above it.
# Both include forms count ("avatar/Layers.h" and <avatar/Layers.h>); a header without a folder is a
# system one. Tests and their support libraries are checked as the library they sit in: a test may
# include its own library, lower ones and their test support. Benchmarks and fuzzers are programs on
# top of everything and are not checked. A new folder goes into the table at its place; CMake links
# the same way (platform/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
    "platform"
    "platform/base"
    "platform/threads"
    "platform/system"
    "platform/pictures"
    "platform/files"
    "platform/web"
    "platform/scene"
    "platform/net"
    "platform/text"
    "platform/sdl"
    "platform/input"
    "platform/render"
    "platform/ui"
    "platform/ui/picker"
    "platform/native"
    "platform/ads"
    "platform/driver platform/tests" # the platform's tests cover all of its libraries
    "localisation"
    "ads"
    "avatar"
    "export"
    "editor_ui"
    "unlock"
    "menu"
    "app/scene"
    "app"
    "tools"
)

declare -A rank
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        rank[$folder]=$i
    done
done

# The layer of a path, or nothing when no folder above it is listed.
layer_of() {
    local path="${1%.*}"
    while :; do
        if [ -n "${rank[$path]+set}" ]; then
            echo "${rank[$path]}"
            return
        fi
        [ "$path" = "${path%/*}" ] && return
        path="${path%/*}"
    done
}

status=0
while IFS= read -r file; do
    own="$(layer_of "$file")"
    if [ -z "$own" ]; then
        echo "$file: its folder is in no layer of scripts/check-includes.sh" >&2
        status=1
        continue
    fi
    while IFS= read -r included; do
        other="$(layer_of "$included")"
        if [ -n "$other" ] && [ "$other" -gt "$own" ]; then
            echo "$file includes $included: ${layers[$other]%% *} is above ${layers[$own]%% *}" >&2
            status=1
        fi
    done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*("([^"]*)"|<([^>]*)>).*/\2\3/p' "$file" |
        grep /)
done < <(git ls-files '*.h' '*.cpp' | grep -v -E '^(bench|fuzz|content)/')
exit $status
