#!/usr/bin/env bash
# Runs inside the Debian 13 root of scripts/build-web.sh (the repository at /src): builds the libraries
# the app links from their Debian source packages with emcc, as static libraries with their headers,
# CMake packages and pkg-config files, into /src/build/web-sysroot. The sysroot is kept while this
# script and the toolchain are unchanged.
set -euo pipefail
sysroot=/src/build/web-sysroot
work=/src/build/web-deps
jobs=${JOBS:-8}

mkdir -p "$sysroot/include" "$sysroot/lib/pkgconfig" "$sysroot/stamps" "$work"
export EM_PKG_CONFIG_PATH=$sysroot/lib/pkgconfig
# setjmp and longjmp (libpng, libjpeg, FreeType) as WebAssembly exceptions, as the app throws them.
export CFLAGS="-O2 -sSUPPORT_LONGJMP=wasm" CXXFLAGS="-O2 -fwasm-exceptions -sSUPPORT_LONGJMP=wasm"

# The unpacked source of a Debian source package, with Debian's patches applied (fetched once).
source_of() {
    local dir
    dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$2*" | head -n 1)
    if [ -z "$dir" ]; then
        (cd "$work" && apt-get source -qq "$1" >/dev/null 2>&1)
        dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$2*" | head -n 1)
    fi
    echo "$dir"
}

cmake_build() {
    local dir=$1
    shift
    rm -rf "$dir/am-build" # a configure remembers the flags it first saw
    emcmake cmake -S "$dir" -B "$dir/am-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$sysroot" -DCMAKE_PREFIX_PATH="$sysroot" \
        -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
        -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/am-configure.log" 2>&1
    cmake --build "$dir/am-build" -j "$jobs" >"$dir/am-build.log"
    cmake --install "$dir/am-build" >/dev/null
}

# Compiles the listed C sources of `dir` into one static library.
archive() {
    local name=$1 dir=$2
    shift 2
    local flags=()
    while [ "$1" != "--" ]; do
        flags+=("$1")
        shift
    done
    shift
    rm -rf "$dir/am-objects"
    mkdir -p "$dir/am-objects"
    printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'emcc $CFLAGS "$@" -c "$0/{}" -o "$0/am-objects/$(basename {} .c).o"' \
        "$dir" "${flags[@]}"
    emar rcs "$sysroot/lib/lib$name.a" "$dir"/am-objects/*.o
}

pc_file() {
    local name=$1 version=$2 libs=$3 cflags=${4:-}
    cat >"$sysroot/lib/pkgconfig/$name.pc" <<EOF
prefix=$sysroot
Name: $name
Description: $name for the web build
Version: $version
Libs: -L\${prefix}/lib $libs
Cflags: -I\${prefix}/include $cflags
EOF
}

# zlib: its CMake build needs a file Debian drops, so its sources are compiled directly. zconf.h must
# say unistd.h is there, as the compile did, or zlib.h declares the 64-bit offset functions for one
# side and not the other (adler32_combine then reads a 64-bit length the caller passed as 32 bits).
build_zlib() {
    local dir
    dir=$(source_of zlib zlib-)
    archive z "$dir" -DZ_HAVE_UNISTD_H -- adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
        gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
    cp "$dir/zlib.h" "$sysroot/include/"
    sed 's|^#ifdef HAVE_UNISTD_H.*|#if 1|' "$dir/zconf.h" >"$sysroot/include/zconf.h"
    grep -q '^#if 1' "$sysroot/include/zconf.h"
    pc_file zlib "$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$dir/zlib.h")" -lz
}

build_sdl() {
    local dir
    dir=$(source_of libsdl2 libsdl2-)
    cmake_build "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF -DSDL_AUDIO=OFF
}

build_png() {
    local dir
    dir=$(source_of libpng1.6 libpng1.6-)
    cmake_build "$dir" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$sysroot" -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include"
}

build_jpeg() {
    local dir
    dir=$(source_of libjpeg-turbo libjpeg-turbo-)
    cmake_build "$dir" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$sysroot/lib" -DCMAKE_INSTALL_BINDIR="$dir/am-build/unused"
    # A 32-bit module: the sizes the configure measured must be those of wasm32.
    grep -q 'SIZEOF_SIZE_T  *4' "$dir/am-build/jconfigint.h"
}

build_deflate() {
    local dir
    dir=$(source_of libdeflate libdeflate-)
    cmake_build "$dir" -DLIBDEFLATE_BUILD_SHARED_LIB=OFF -DLIBDEFLATE_BUILD_GZIP=OFF -DCMAKE_INSTALL_LIBDIR=lib
}

build_freetype() {
    local dir
    dir=$(source_of freetype freetype-)
    cmake_build "$dir" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$sysroot" -DZLIB_LIBRARY="$sysroot/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$sysroot/include" -DCMAKE_INSTALL_LIBDIR=lib
}

# HarfBuzz: its single-file build, without threads (the page has one).
build_harfbuzz() {
    local dir
    dir=$(source_of harfbuzz harfbuzz-)
    mkdir -p "$dir/am-objects" "$sysroot/include/harfbuzz"
    em++ $CXXFLAGS -std=c++17 -DHB_NO_MT -DHAVE_FREETYPE=1 -I"$sysroot/include/freetype2" -fno-exceptions -fno-rtti \
        -c "$dir/src/harfbuzz.cc" -o "$dir/am-objects/harfbuzz.o"
    emar rcs "$sysroot/lib/libharfbuzz.a" "$dir/am-objects/harfbuzz.o"
    cp "$dir"/src/hb.h "$dir"/src/hb-*.h "$sysroot/include/harfbuzz/"
    pc_file harfbuzz "$(sed -n "s/^ *version: *'\([0-9.]*\)'.*/\1/p" "$dir/meson.build" | head -n 1)" \
        "-lharfbuzz -lfreetype -lz" "-I\${prefix}/include/harfbuzz"
}

# FriBidi: the sources with their generated tables; only the two small configuration headers are
# written here.
build_fribidi() {
    local dir version
    dir=$(source_of fribidi fribidi-)
    version=$(sed -n "s/^ *version *: *'\([0-9.]*\)'.*/\1/p" "$dir/meson.build" | head -n 1)
    mkdir -p "$sysroot/include/fribidi"
    sed -e "s/@FRIBIDI_VERSION@/$version/" -e "s/@FRIBIDI_MAJOR_VERSION@/${version%%.*}/" \
        -e "s/@FRIBIDI_MINOR_VERSION@/$(echo "$version" | cut -d. -f2)/" \
        -e "s/@FRIBIDI_MICRO_VERSION@/$(echo "$version" | cut -d. -f3)/" \
        -e "s/@FRIBIDI_INTERFACE_VERSION@/4/" -e "s/@SIZEOF_INT@/4/" -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
        "$dir/lib/fribidi-config.h.in" >"$sysroot/include/fribidi/fribidi-config.h"
    echo '#define FRIBIDI_UNICODE_VERSION "15.0.0"' >"$dir/lib/am-unicode-version.h"
    [ -e "$dir/lib/fribidi-unicode-version.h" ] ||
        { echo '#define FRIBIDI_UNICODE_VERSION "15.0.0"'; echo '#define FRIBIDI_UNICODE_MAJOR_VERSION 15';
          echo '#define FRIBIDI_UNICODE_MINOR_VERSION 0'; echo '#define FRIBIDI_UNICODE_MICRO_VERSION 0'; } \
            >"$sysroot/include/fribidi/fribidi-unicode-version.h"
    cp "$dir"/lib/fribidi*.h "$sysroot/include/fribidi/"
    local sources
    sources=$(cd "$dir" && ls lib/fribidi*.c)
    # shellcheck disable=SC2086
    archive fribidi "$dir" -DFRIBIDI_LIB_STATIC -DHAVE_STRING_H -DHAVE_STDLIB_H -DHAVE_STRINGIZE \
        -I"$sysroot/include/fribidi" -I"$dir/lib" -I"$dir/gen.tab" -- $sources
    pc_file fribidi "$version" -lfribidi "-I\${prefix}/include/fribidi -DFRIBIDI_LIB_STATIC"
}

build_pugixml() {
    local dir
    dir=$(source_of pugixml pugixml-)
    cmake_build "$dir" -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_LIBDIR=lib
}

build_json() {
    local dir
    dir=$(source_of nlohmann-json3 nlohmann-json3-)
    cmake_build "$dir" -DJSON_BuildTests=OFF -DJSON_Install=ON -DCMAKE_INSTALL_LIBDIR=lib
}

# ICU's common and formatting libraries, compiled directly (its configure wants a native build to
# cross from), and its data trimmed to what the app asks of it: the break rules with the CJK and Thai
# dictionaries for line breaking, and the locale data of the app's languages for dates and times.
# The libraries carry no data of their own (stubdata): ICU reads the trimmed package from the data
# folder the page gives it (ICU_DATA, /icu).
icu_archive() {
    local name=$1 dir=$2 flags=$3
    rm -rf "$dir/am-objects-$name"
    mkdir -p "$dir/am-objects-$name"
    (cd "$dir" && ls ./*.cpp) | xargs -P "$jobs" -I{} sh -c \
        'em++ $CXXFLAGS -Os -std=c++17 '"$flags"' -c "$0/{}" -o "$0/am-objects-'"$name"'/$(basename {} .cpp).o"' "$dir"
    emar rcs "$sysroot/lib/lib$name.a" "$dir/am-objects-$name"/*.o
}

build_icu() {
    local dir version source
    dir=$(source_of icu icu-)
    source=$dir/source
    version=$(sed -n 's/^#define U_ICU_VERSION "\(.*\)"/\1/p' "$source/common/unicode/uvernum.h")
    mkdir -p "$sysroot/include/unicode"
    cp "$source"/common/unicode/*.h "$source"/i18n/unicode/*.h "$sysroot/include/unicode/"
    local common="-DU_STATIC_IMPLEMENTATION -DU_ATTRIBUTE_DEPRECATED= -DUCONFIG_NO_LEGACY_CONVERSION=0"
    icu_archive icuuc "$source/common" "$common -DU_COMMON_IMPLEMENTATION -I$source/common"
    icu_archive icui18n "$source/i18n" "$common -DU_I18N_IMPLEMENTATION -I$source/common -I$source/i18n"
    icu_archive icudata "$source/stubdata" "$common -I$source/common"
    pc_file icu-uc "$version" "-licuuc -licudata" "-DU_STATIC_IMPLEMENTATION"
    pc_file icu-i18n "$version" "-licui18n -licuuc -licudata" "-DU_STATIC_IMPLEMENTATION"
}

# The app's languages (localisation/) and what their dates and line breaks need. The root break rules
# name the Khmer, Lao and Burmese dictionaries too; left out, those scripts break without them. The
# number symbols inside a date format read the currency names (curr/).
build_icudata() {
    local dir major full trimmed list=$work/icu-items.txt
    dir=$(source_of icu icu-)
    major=$(sed -n 's/^#define U_ICU_VERSION_MAJOR_NUM \([0-9]*\)/\1/p' "$dir/source/common/unicode/uvernum.h")
    full=$dir/source/data/in/icudt${major}l.dat
    trimmed=$sysroot/share/icu/icudt${major}l.dat
    mkdir -p "$sysroot/share/icu"
    local languages="ar|be|bg|cs|de|el|en|es|fi|fr|hu|it|ja|ko|nl|pl|pt|ro|ru|sk|sl|sv|th|uk"
    icupkg -l "$full" | sed 's|^icudt[0-9]*l/||' | grep -E \
        "^(brkitr/(root|res_index|($languages)(_[A-Za-z0-9]+)*)\.res|brkitr/[A-Za-z_]+\.brk|brkitr/(cjdict|thaidict)\.dict|\
(root|pool|res_index|($languages)(_[A-Za-z0-9]+)*)\.res|(supplementalData|numberingSystems|likelySubtags|\
metaZones|timezoneTypes|zoneinfo64|dayPeriods|grammaticalFeatures|windowsZones|keyTypeData|metadata|icustd|\
icuver|langInfo|plurals|pluralRanges|genderList|currencyNumericCodes|units)\.res|\
[a-z_]+\.(icu|nrm|cfu)|(zone|curr)/(root|pool|res_index|tzdbNames|($languages)(_[A-Za-z0-9]+)*)\.res)$" >"$list"
    rm -f "$trimmed"
    (cd "$work" && rm -rf icu-items && mkdir icu-items && icupkg -x "$list" -d icu-items "$full" &&
        icupkg --ignore-deps -s icu-items -a "$list" new "$trimmed")
    echo "ICU data trimmed to $(wc -l <"$list") items, $(($(stat -c %s "$trimmed") / 1024)) KiB"
}

# libdbus: its headers only. The desktop's file portal is compiled into the page too, but a page
# opens no libraries, so it is never reached there.
build_dbus() {
    local dir version
    dir=$(source_of dbus dbus-)
    version=$(basename "$dir" | sed 's/^dbus-//')
    mkdir -p "$sysroot/include/dbus-1.0/dbus"
    cp "$dir"/dbus/dbus*.h "$sysroot/include/dbus-1.0/dbus/"
    sed -e 's/@DBUS_INT64_TYPE@/long long/' -e 's/@DBUS_INT64_MODIFIER@/ll/' \
        -e 's/@DBUS_INT64_CONSTANT@/(val##LL)/' -e 's/@DBUS_UINT64_CONSTANT@/(val##ULL)/' \
        -e 's/@DBUS_INT32_TYPE@/int/' -e 's/@DBUS_INT16_TYPE@/short/' -e 's/@DBUS_SIZEOF_VOID_P@/4/' \
        -e "s/@DBUS_MAJOR_VERSION@/${version%%.*}/g" -e "s/@DBUS_MINOR_VERSION@/$(echo "$version" | cut -d. -f2)/g" \
        -e "s/@DBUS_MICRO_VERSION@/$(echo "$version" | cut -d. -f3)/g" -e "s/@DBUS_VERSION@/$version/" \
        "$dir/dbus/dbus-arch-deps.h.in" >"$sysroot/include/dbus-1.0/dbus/dbus-arch-deps.h"
    pc_file dbus-1 "$version" "" "-I\${prefix}/include/dbus-1.0"
}

toolchain="$(emcc --version | head -n 1) $CFLAGS $CXXFLAGS"
for step in zlib sdl png jpeg deflate freetype harfbuzz fribidi pugixml json icu icudata dbus; do
    key="$(declare -f "build_$step" archive icu_archive cmake_build pc_file source_of | sha256sum | cut -d' ' -f1) $toolchain"
    stamp=$sysroot/stamps/$step
    if [ -e "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
        continue
    fi
    started=$SECONDS
    "build_$step"
    echo "$key" >"$stamp"
    echo "Web sysroot: $step built in $((SECONDS - started)) s"
done
