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
    # The window manager must own the screen before the first window appears: JUCE looks up the
    # manager's atoms once per process, and a window made before they exist fails with an X error.
    # On a loaded machine openbox can take seconds to start, so wait for it (up to 60 s).
    ready=0
    for _ in $(seq 300); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
            ready=1
            break
        fi
        sleep 0.2
    done
    if [ "$ready" != 1 ]; then
        echo "headless: the window manager did not start" >&2
        kill "$window_manager" 2>/dev/null || true
        exit 1
    fi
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
