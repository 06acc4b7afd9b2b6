#!/usr/bin/env bash
# Starts the standalone application on the display (without audio hardware, as on CI: JUCE's
# standalone then runs without a device) and checks that it opens its window holding the editor,
# 1024 x 412 and more, and keeps running until it is told to quit.
#
#   tests/standalone/check-standalone.sh STANDALONE ASSET_ARCHIVE
set -euo pipefail

program=$1
archive=$2
root=$(mktemp -d)
log="$root/standalone.log"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$root"
}
trap cleanup EXIT

# Its own data folders, with the artwork where an installed copy finds it.
mkdir -p "$root/common/Tarnwick/Valmora/appdata"
cp "$archive" "$root/common/Tarnwick/Valmora/appdata/"
VALMORA_DATA_ROOT="$root" "$program" >"$log" 2>&1 &
pid=$!

# The window appears small and takes the editor's size when the editor is in it.
window=""
width=0
height=0
for _ in $(seq 1 100); do
    # The listing is read whole first: a grep that stops early would break xwininfo's pipe.
    windows=$(xwininfo -root -tree 2>/dev/null || true)
    window=$(grep -E '"Valmora": \("Valmora"' <<<"$windows" | head -n 1 || true)
    if [ -n "$window" ]; then
        size=$(grep -oE '[0-9]+x[0-9]+\+' <<<"$window" | head -n 1 | tr -d '+')
        width=${size%x*}
        height=${size#*x}
        [ "$width" -ge 1024 ] && [ "$height" -ge 412 ] && break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done

if [ -z "$window" ]; then
    echo "no Valmora window appeared"; cat "$log"; exit 1
fi

echo "window: $window"

if [ "$width" -lt 1024 ] || [ "$height" -lt 412 ]; then
    echo "the window ($width x $height) is smaller than the editor (1024 x 412)"; exit 1
fi

# Still running a moment later: no crash once the editor is up and the audio side has started.
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the standalone ended by itself"; cat "$log"; exit 1
fi

echo "standalone: window $width x $height, running"
