#!/usr/bin/env bash
# Fails when a tracked C++ source file is named in no CMakeLists.txt of its folder or a folder above
# it: the source lists are written out, and a file left out of one would not be built (a test file
# left out would silently never run).
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
while IFS= read -r file; do
    folder="$(dirname "$file")"
    name="$(basename "$file")"
    found=0
    while :; do
        if [ -f "$folder/CMakeLists.txt" ] && grep -qF "$name" "$folder/CMakeLists.txt"; then
            found=1
            break
        fi
        [ "$folder" = "." ] && break
        folder="$(dirname "$folder")"
    done
    if [ $found -eq 0 ]; then
        echo "$file is in no source list: add it to the CMakeLists.txt of its library or test" >&2
        status=1
    fi
done < <(git ls-files '*.cpp' | grep -v -E '^(content|fuzz|tools)/') # fuzz and tools find theirs by name
exit $status
