#!/usr/bin/env bash
# Builds the plug-in and writes screenshots of its real window into out/screenshots/: the built
# VST3 is loaded through JUCE's VST3 hosting as a host loads it, its editor is opened under Xvfb
# with the demo mix running through it, and the window is read back from the X server at 100 % and
# 200 % zoom and with the preset manager open. The 100 % picture is also copied to
# docs/window.png, the README's screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target valmora-screenshots
scripts/headless.sh build/tools/screenshots/valmora-screenshots out/screenshots
mkdir -p docs
cp out/screenshots/window-100.png docs/window.png
echo "screenshots: out/screenshots/, README picture: docs/window.png"
