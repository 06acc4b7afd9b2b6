#!/usr/bin/env bash
# Builds the asset archive and the widget gallery and writes out/widget-gallery.png: every widget
# class in each of its states, drawn with the real artwork. Give "--scale 2" for a 2x picture.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target asset_archive valmora-widget-gallery
mkdir -p out
scripts/headless.sh ./build/tools/gallery/valmora-widget-gallery build/appdata/Assets.twa out/widget-gallery.png "$@"
