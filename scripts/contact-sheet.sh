#!/usr/bin/env bash
# Builds the asset archive and writes out/contact-sheet.png: every archive image at its on-screen
# size, labelled with its name and pixel size, and a line in each of the archive's fonts. Give
# "--scale 2" to draw the sheet at the images' own pixel size.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target asset_archive valmora-contact-sheet
mkdir -p out
./build/tools/contactsheet/valmora-contact-sheet build/appdata/Assets.twa out/contact-sheet.png "$@"
