#!/usr/bin/env bash
# The LV2 bundle in jalv (Debian's jalv, GTK 3), a JACK host, with a JACK server of its own on the
# dummy backend (no audio hardware): jalv must instantiate the plug-in, run it in JACK's process
# callback and embed its editor (1024 x 412) in its window.
#
#   tests/host/check-jalv.sh LV2_BUNDLE LV2_URI ASSET_ARCHIVE [PRELOAD]
#
# PRELOAD, in a sanitizer build: the sanitizer runtime, which jalv (built without it) needs in
# order to load the instrumented plug-in. jalv.gtk3 does not start with that runtime preloaded, so
# the sanitizer build runs jalv's console host instead and checks everything but the editor.
set -euo pipefail

bundle=$1
uri=$2
archive=$3
preload=${4:-}
root=$(mktemp -d)
jack_pid=""
jalv_pid=""
cleanup() {
    for pid in $jalv_pid $jack_pid; do
        if kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
    done
    rm -rf "$root"
}
trap cleanup EXIT

host=jalv.gtk3
[ -n "$preload" ] && host=jalv

for program in jackd "$host" jack_lsp; do
    command -v "$program" >/dev/null || { echo "$program not found: scripts/setup.sh installs jackd2 and jalv"; exit 1; }
done

# A server no other program on the machine talks to.
export JACK_DEFAULT_SERVER="valmora-check-$$"
export JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -d dummy -r 48000 -p 512 >"$root/jackd.log" 2>&1 &
jack_pid=$!

for _ in $(seq 1 50); do
    jack_lsp >/dev/null 2>&1 && break
    sleep 0.2
done
jack_lsp >/dev/null 2>&1 || { echo "the JACK server did not start"; cat "$root/jackd.log"; exit 1; }

mkdir -p "$root/common/Tarnwick/Valmora/appdata"
cp "$archive" "$root/common/Tarnwick/Valmora/appdata/"
# The console host reads commands from its input, and quits at its end: a pipe held open.
mkfifo "$root/commands"
exec 3<>"$root/commands"

# With a preloaded sanitizer runtime, jalv's own leaks are not this test's concern.
LV2_PATH=$(cd "$(dirname "$bundle")" && pwd) VALMORA_DATA_ROOT="$root" LD_PRELOAD="$preload" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${preload:+:detect_leaks=0}" "$host" "$uri" <&3 >"$root/jalv.log" 2>&1 &
jalv_pid=$!

# jalv's window, holding the editor at its own size.
editor="none (console host)"
if [ "$host" = jalv.gtk3 ]; then
    editor=""
    for _ in $(seq 1 100); do
        # Listings are read whole first: a grep that stops early would break xwininfo's pipe.
        # The editor is looked for inside jalv's window only: other tests may show windows too.
        windows=$(xwininfo -root -tree 2>/dev/null || true)
        jalv_window=$(grep -E '"Valmora": \("jalv' <<<"$windows" | head -n 1 | awk '{ print $1 }' || true)
        if [ -n "$jalv_window" ]; then
            inside=$(xwininfo -tree -id "$jalv_window" 2>/dev/null || true)
            editor=$(grep -E ' 1024x412\+' <<<"$inside" | head -n 1 || true)
            [ -n "$editor" ] && break
        fi
        kill -0 "$jalv_pid" 2>/dev/null || break
        sleep 0.2
    done

    if [ -z "$editor" ]; then
        echo "jalv shows no 1024 x 412 editor"; xwininfo -root -tree 2>/dev/null | grep -i -E 'valmora|jalv|1024' || true
        kill -0 "$jalv_pid" 2>/dev/null && echo "(jalv still running)" || echo "(jalv ended)"
        cat "$root/jalv.log"; exit 1
    fi
fi

# The plug-in's ports, registered by jalv with the JACK server that runs it.
ports=""
for _ in $(seq 1 100); do
    ports=$(jack_lsp 2>/dev/null)
    grep -q "^Valmora:audio_out_2\$" <<<"$ports" && break
    kill -0 "$jalv_pid" 2>/dev/null || break
    sleep 0.2
done
for port in audio_in_1 audio_in_2 audio_out_1 audio_out_2; do
    grep -q "^Valmora:$port\$" <<<"$ports" || { echo "no JACK port Valmora:$port"; echo "$ports"; cat "$root/jalv.log"; exit 1; }
done

# jalv passes the latency the plug-in writes into its latency port while it runs on to JACK.
latency=""
for _ in $(seq 1 25); do
    latency=$(jack_lsp -l Valmora:audio_out_1 2>/dev/null | sed -n 's/.*playback latency = \[ \([0-9]*\) .*/\1/p')
    [ -n "$latency" ] && [ "$latency" -gt 0 ] && break
    sleep 0.2
done
if [ -z "$latency" ] || [ "$latency" -le 0 ]; then
    echo "no latency reported through JACK: the plug-in did not run"; jack_lsp -l 2>/dev/null; exit 1
fi

sleep 1
kill -0 "$jalv_pid" 2>/dev/null || { echo "jalv ended by itself"; cat "$root/jalv.log"; exit 1; }
if [ "$host" = jalv.gtk3 ]; then
    grep -q "^UI: *$uri:UI" "$root/jalv.log" || { echo "jalv did not take the plug-in's UI"; cat "$root/jalv.log"; exit 1; }
fi

echo "$host: plug-in running in JACK with $latency samples latency, editor: $editor"
