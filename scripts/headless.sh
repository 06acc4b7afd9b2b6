#!/usr/bin/env bash
# Runs a command with a display: as it is when one is set, otherwise under a private Xvfb server
# with the openbox window manager (JUCE's windows, and hosted plug-in editors above all, expect a
# window manager; without one an X error can end the process).
#
#   scripts/headless.sh COMMAND [ARGUMENTS...]
set -euo pipefail

if [ "${VALMORA_HEADLESS_INNER:-}" = 1 ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    window_manager=$!
    # Give the window manager a moment to take the screen before the first window appears.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.2
    done
    unset VALMORA_HEADLESS_INNER
    status=0
    "$@" || status=$?
    kill "$window_manager" 2>/dev/null || true
    exit $status
fi

if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi

export VALMORA_HEADLESS_INNER=1
exec xvfb-run -a -s "-screen 0 2600x1200x24 -nolisten tcp" "$0" "$@"
