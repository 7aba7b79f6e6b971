#!/usr/bin/env bash
# Cross-builds both deliverables and klvhost for 64-bit Windows with MinGW-w64 into
# KLV_WINDOWS_BUILD_DIR (default build-windows/). The Linux build (KLV_BUILD_DIR, default
# build/) is built first: the Windows build embeds the resources it generated.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KLV_BUILD_DIR:-$here/build}"
windows="${KLV_WINDOWS_BUILD_DIR:-$here/build-windows}"

# The cross compiler, the sources of the dependencies Debian has no MinGW package for
# (dpkg-dev unpacks them), Wine for the check, and xwininfo (x11-utils), with which the
# check finds the window Wine draws the 3-D view into.
"$here/tools/setup.sh" gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    mingw-w64-x86-64-dev libz-mingw-w64-dev dpkg-dev wine64 x11-utils
KLV_BUILD_DIR="$build" "$here/tools/build.sh"
KLV_BUILD_DIR="$windows" "$here/tools/build.sh" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/MinGwToolchain.cmake" \
    -DKLV_HOST_BUILD_DIR="$build" -DKLV_BUILD_TESTS=OFF -DKLV_BUILD_BENCHMARKS=OFF

release="$windows/KLV_artefacts/Release"
echo "VST3 bundle:    $release/VST3/KLV.vst3"
echo "Unity library:  $release/Unity/KLV.dll"
echo "klvhost:        $windows/tools/klvhost_artefacts/Release/klvhost.exe"
