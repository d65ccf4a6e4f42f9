#!/usr/bin/env bash
# Installs every Debian package the build, the app, the tests and the tools need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
    build-essential cmake ninja-build pkg-config git ccache
    libsdl2-dev libsdl2-ttf-dev
    libpugixml-dev nlohmann-json3-dev
    libpng-dev libjpeg-dev zlib1g-dev libdeflate-dev
    libcurl4-openssl-dev libcpp-httplib-dev libicu-dev libdbus-1-dev dbus
    clang libclang-rt-14-dev
    libharfbuzz-dev libfribidi-dev libfreetype-dev libfontconfig-dev
    fonts-noto-core fonts-noto-cjk
    librsvg2-dev libcairo2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format xvfb xauth
    libvips-dev libvips-tools imagemagick hyperfine python3-pil
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
