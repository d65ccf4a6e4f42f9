#!/usr/bin/env bash
# Builds the app for the browser into build/web/ (the page, its JavaScript, the WebAssembly module and
# the packed resources and fonts).
#
# The compiler is Debian 13's emscripten, in a Debian 13 root made with debootstrap under
# build/web-root and entered with chroot (Debian 12's emscripten is too old for the code). The
# libraries the app links are built from their Debian source packages with emcc into a sysroot under
# build/web-sysroot (scripts/web/build-sysroot.sh), rebuilt only when that script changes. The app's
# resources come from the native content pipeline (build/release), as the desktop build makes them.
# Everything comes from Debian's package registry; the first run takes a few minutes, later ones
# rebuild only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
root=$repo/build/web-root
jobs=${JOBS:-8}

# The Debian mirror the machine already uses.
mirror() {
    local uri
    uri=$(grep -hoE '^(URIs:|deb) *https?://[^ ]+' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
              /etc/apt/sources.list.d/*.list 2>/dev/null | grep -v security | head -n 1 | grep -oE 'https?://[^ ]+' || true)
    echo "${uri:-http://deb.debian.org/debian}"
}

make_root() {
    [ -e "$root/.am-root-ready" ] && return
    if ! command -v debootstrap >/dev/null; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap
    fi
    rm -rf "$root.tmp"
    mkdir -p "$repo/build"
    debootstrap --variant=minbase trixie "$root.tmp" "$(mirror)"
    rm -rf "$root"
    mv "$root.tmp" "$root"
    touch "$root/.am-root-ready"
}

mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
}

bind() {
    mkdir -p "$2"
    if ! mountpoint -q "$2"; then
        mount --bind "$1" "$2"
        mounted+=("$2")
    fi
}

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
        JOBS="$jobs" "$@"
}

install_toolchain() {
    local packages=(emscripten cmake ninja-build make pkg-config python3 dpkg-dev xz-utils patch file icu-devtools
                    libharfbuzz-bin)
    [ -e "$root/.am-toolchain-ready" ] && [ "$(cat "$root/.am-toolchain-ready")" = "${packages[*]}" ] && return
    grep -q '^deb-src' "$root/etc/apt/sources.list" ||
        sed -n 's/^deb /deb-src /p' "$root/etc/apt/sources.list" >>"$root/etc/apt/sources.list"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    in_root apt-get update
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
    echo "${packages[*]}" >"$root/.am-toolchain-ready"
}

# The native content pipeline renders the resources; the page packs what its first screen shows and
# serves the other part pictures beside it (scripts/web/split-resources.py).
build_resources() {
    ./scripts/install-deps.sh
    local common=(-G Ninja)
    if command -v ccache >/dev/null; then
        common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B build/release "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    nice cmake --build build/release -j "$jobs" --target resources
    python3 scripts/web/split-resources.py build/release/resources build/web-resources/first \
        build/web-resources/remote build/web-resources/remote-resources.txt
}

# The Noto faces the app asks for by file name (FontLocator). The CJK collections are large: they go
# in a package of their own that the page loads only for a language that needs them.
bundle_fonts() {
    local noto=/usr/share/fonts/truetype/noto cjk=/usr/share/fonts/opentype/noto
    mkdir -p build/web-fonts build/web-fonts-cjk
    local face
    for face in NotoSans NotoSansArabic NotoSansThai; do
        cp -u "$noto/$face-Regular.ttf" "$noto/$face-Bold.ttf" build/web-fonts/
    done
    cp -u "$cjk/NotoSansCJK-Regular.ttc" "$cjk/NotoSansCJK-Bold.ttc" build/web-fonts-cjk/
}

# The few characters of the app's own texts that the Noto faces lack (the nudge bar's arrows and
# minus) come, natively, from the Japanese CJK face, which the text itemiser tries after the main
# face. The page bundles those glyphs cut out of that face (hb-subset), under the name of the Japanese
# face's single-face file (FontLocator's second name for it), so a page without the CJK package draws
# them as the desktop does; where a language loads the package, its full collection comes first.
subset_cjk_symbols() {
    local weight
    for weight in Regular Bold; do
        local out=build/web-fonts/NotoSansCJKjp-$weight.otf
        [ "$out" -nt "build/web-fonts-cjk/NotoSansCJK-$weight.ttc" ] && continue
        in_root hb-subset --face-index=0 --unicodes=2190-2193,2212 --output-file="/src/$out.tmp" \
            "/src/build/web-fonts-cjk/NotoSansCJK-$weight.ttc"
        mv "$out.tmp" "$out"
    done
}

make_root
trap unmount_all EXIT
bind /proc "$root/proc"
bind /dev "$root/dev"
bind "$repo" "$root/src"
install_toolchain
build_resources
bundle_fonts
subset_cjk_symbols
in_root bash /src/scripts/web/build-sysroot.sh
in_root bash /src/scripts/web/build-app.sh
echo "The page is in build/web/ (scripts/run-web.sh serves it)."
