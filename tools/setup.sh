#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, then the npm
# packages of the script bundle. Safe to run again: it installs only what is missing.
# Arguments name further Debian packages to install the same way.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake ninja-build pkg-config ccache patch
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libxcomposite-dev libxdamage-dev libgl-dev libgl1-mesa-dri
    libflac-dev libvorbis-dev libogg-dev zlib1g-dev libpng-dev libjpeg-dev
    libcurl4-gnutls-dev libgtk-3-dev
    duktape-dev libfftw3-dev libmysofa-dev
    libgtest-dev libgmock-dev libbenchmark-dev valgrind
    xvfb xauth imagemagick fonts-dejavu-core fonts-roboto-unhinted xdotool openbox
)
packages+=("$@")
# The machine may carry its own Node.js; take Debian's only where there is none.
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    echo "setup: installing ${missing[*]}"
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ -f "$here/script/package-lock.json" ] && [ ! -d "$here/script/node_modules" ]; then
    (cd "$here/script" && npm ci --no-audit --no-fund --loglevel=error)
fi
