#!/usr/bin/env bash
# Installs the build into a staging folder (cmake --install with DESTDIR) and checks that each
# format lands where hosts look for it, complete: the VST3 bundle in <prefix>/lib/vst3, the LV2
# bundle in <prefix>/lib/lv2 (found there by lilv through LV2_PATH), the standalone in <prefix>/bin.
#
#   tests/install/check-install.sh BUILD_DIR LV2_URI
set -euo pipefail

build=$1
uri=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/usr

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
expect_file() {
    if [ -e "$stage$prefix/$1" ]; then echo "ok: $1"; else echo "missing: $1"; failures=$((failures + 1)); fi
}

expect_file lib/vst3/Valmora.vst3/Contents/x86_64-linux/Valmora.so
expect_file lib/lv2/Valmora.lv2/manifest.ttl
expect_file lib/lv2/Valmora.lv2/dsp.ttl
expect_file lib/lv2/Valmora.lv2/ui.ttl
expect_file lib/lv2/Valmora.lv2/libValmora.so
expect_file bin/valmora

if [ -x "$stage$prefix/bin/valmora" ]; then echo "ok: bin/valmora is executable"; else echo "bin/valmora is not executable"; failures=$((failures + 1)); fi

# The installed bundle, and only it, in lilv's view: the plug-in's binary loads from there.
listing=$(LV2_PATH="$stage$prefix/lib/lv2" lv2info "$uri" 2>&1 || true)
if grep -q "Binary: *file://$stage$prefix/lib/lv2/Valmora.lv2/libValmora.so" <<<"$listing"; then
    echo "ok: lv2info finds $uri in the installed bundle"
else
    echo "lv2info does not find $uri in $stage$prefix/lib/lv2:"; echo "$listing"; failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "install check: $failures failures"
    exit 1
fi
