#!/usr/bin/env bash
# Renders the artwork and writes out/window-mock.png (1x) and out/window-mock@2x.png: the window
# background with every control image placed at its rectangle and sample values drawn the way the
# controls draw them, for reviewing the artwork as a whole. Expects a configured build/ (see
# scripts/contact-sheet.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build --target archive_artwork
mkdir -p out
python3 scripts/window-mock.py build/artwork/archive build/artwork/window-mock.svg
for scale in 1 2; do
    suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
    FONTCONFIG_FILE="$PWD/build/artwork/fonts.conf" rsvg-convert --zoom "$scale" \
        --output "out/window-mock${suffix}.png" build/artwork/window-mock.svg
done
echo "window mock: out/window-mock.png, out/window-mock@2x.png"
