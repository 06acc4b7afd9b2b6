#!/usr/bin/env bash
# Writes pictures of the open preset manager drawn with the real artwork, over the window's
# backdrop, at 1x and 2x: out/preset-manager/preset-manager-{lists,save-as,delete,strip}[@2x].png (the
# lists from the factory library with a user preset chosen, the save-as box, the delete question,
# the preset strip with the manager closed),
# plus the whole widget gallery as out/preset-manager/gallery.png. Expects a configured build/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build -j 2 --target asset_archive factory_presets valmora-widget-gallery
mkdir -p out/preset-manager
VALMORA_PRESET_MANAGER_PICTURES=out/preset-manager \
VALMORA_FACTORY_PRESETS_DIR="$PWD/build/Factory Presets" \
    scripts/headless.sh ./build/tools/gallery/valmora-widget-gallery build/appdata/Assets.twa out/preset-manager/gallery.png
ls out/preset-manager/preset-manager-*.png
