#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the full build with the window
# tests on Qt's offscreen platform, then the core and command line alone built by clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, with short runs of the fuzz targets, and last
# the worker, transfer and end-to-end tests under ThreadSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Line tables are all a failure's backtrace needs; full debug information would take a third of
# each build's time.
echo "== full build"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMTAR_GUI=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
ctest --test-dir "$top/build" --output-on-failure -j "$(nproc)" -LE realtime
# The tests labelled "realtime" (end-to-end runs, the fault matrix, window tests against the
# simulator) spend their time waiting on the module's clock, not computing: run many at once.
ctest --test-dir "$top/build" --output-on-failure -j 8 -L realtime
"$top/scripts/package-check.sh" "$top/build"

echo "== ($SECONDS s) core and command line with sanitizers (clang), and the fuzz targets' smoke runs"
# One clang build compiles the core once for its tests and for the fuzz targets (label "fuzz":
# each runs its seeds and a fixed number of inputs; scripts/fuzz.sh runs them for longer).
CC=clang-14 CXX=clang++-14 "$top/scripts/build.sh" "$top/build-clang" -DCMAKE_BUILD_TYPE=Debug -DLUMTAR_GUI=OFF \
  -DLUMTAR_SANITIZE=ON -DLUMTAR_BENCH=OFF -DLUMTAR_FUZZ=ON -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only"
# The real-time end-to-end runs belong to the full build above and to the ThreadSanitizer run
# below; everything else runs here as well.
e2e='^(DataCallE2E|DirectCommandsE2E|EventsE2E|FaultMatrix/FaultMatrixE2E|FirmwareE2E|InfoCommand|MonitorCommand|ReadWriteE2E|SetCommand|SimProgram|StatusCommandE2E)\.'
ctest --test-dir "$top/build-clang" --output-on-failure -j "$(nproc)" -E "$e2e"

echo "== ($SECONDS s) worker, transfers and end-to-end runs with ThreadSanitizer"
# Only the core, the two programs and the threaded tests are built. The end-to-end runs play
# against the full build's simulator: the module is not what this checks, and it keeps a real
# module's timing.
tsan_targets=(lumtar-cli lumtar-sim test_link test_transfer test_status test_events test_modem test_firmware
              test_platform test_e2e)
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMTAR_GUI=OFF \
  -DLUMTAR_BENCH=OFF -DLUMTAR_TSAN=ON -DLUMTAR_TEST_SIM="$top/build/sim/lumtar-sim" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build "$top/build-tsan" -j "$(nproc)" --target "${tsan_targets[@]}"
# The fault matrix's cells wait out the module's faults in real time and take the command line
# through the same code as the other runs, which has no threads of its own: the full build
# runs them.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$top/build-tsan" --output-on-failure -j "$(nproc)" -LE realtime -E '_NOT_BUILT$'
ctest --test-dir "$top/build-tsan" --output-on-failure -j 4 -L realtime -E '_NOT_BUILT$|^FaultMatrix/'
echo "== ($SECONDS s) all tests passed"
