#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source
    libebur128-dev
    # vectorised exp and log for the audio frame loops
    libsleef-dev
    # the renderer's audio files: WAV, AIFF, FLAC, Ogg Vorbis and MP3 (read) through libsndfile
    libsndfile1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the sanitizer builds and the fuzzers (scripts/sanitize.sh, scripts/fuzz.sh)
    clang libclang-rt-14-dev
    # JUCE's system dependencies on Linux (Debian's JUCE ships without its bundled codecs)
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libxext-dev libasound2-dev libpng-dev libjpeg-dev zlib1g-dev
    # the editor's optional GPU context, and JACK for the standalone application
    libgl-dev libjack-jackd2-dev
    # the artwork (SVG rendered to PNG at build time), its fonts, and the headless GUI tests
    librsvg2-bin fontconfig fonts-roboto-unhinted xvfb xauth openbox x11-utils
    # the screenshot command reads the window back and clicks into it through the X server
    libxtst-dev
    # third-party LV2 hosts the tests run the LV2 bundle in (lv2ls, lv2info, lv2apply; lv2file;
    # jalv, with a JACK server on the dummy backend)
    lilv-utils lv2file jalv jackd2
)

# npm fetches the interface's Overpass typeface. A machine whose Node.js comes from elsewhere (such
# as NodeSource's nodejs, which conflicts with Debian's npm) already has it; only add Debian's
# npm where there is none.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
