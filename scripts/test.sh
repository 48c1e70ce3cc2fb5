#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the full build with the window
# tests on Qt's offscreen platform, then the core and command line alone under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== full build"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMTAR_GUI=ON
ctest --test-dir "$top/build" --output-on-failure -j "$(nproc)"

echo "== core and command line with sanitizers"
"$top/scripts/build.sh" "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DLUMTAR_GUI=OFF \
  -DLUMTAR_SANITIZE=ON -DLUMTAR_BENCH=OFF
# The end-to-end runs answer the simulator's announcement within its real-time window over a
# pseudo-terminal; a sanitized program and simulator are too slow for that window, so those runs
# belong to the full build above. Everything else runs here as well.
e2e='^(DataCallE2E|DirectCommandsE2E|EventsE2E|FirmwareE2E|InfoCommand|MonitorCommand|ReadWriteE2E|SetCommand|SimProgram|StatusCommandE2E)\.'
ctest --test-dir "$top/build-asan" --output-on-failure -j "$(nproc)" -E "$e2e"
