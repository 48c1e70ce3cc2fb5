#!/usr/bin/env bash
# Installs what is needed, builds and starts the program. With no argument the program starts
# with a simulated module (--demo); any arguments are passed to the program instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The program keeps its language in smscenter.txt in the working folder: run it in a folder of
# its own so that the shipped defaults stay as they are.
run="$top/build/run"
mkdir -p "$run"
for f in smscenter.txt mmscdata.txt; do
  [ -f "$run/$f" ] || cp "$top/data/$f" "$run/$f"
done
cp "$top/base/Lumtar.sil" "$run/Lumtar.sil"
cd "$run"
if (($#)); then
  exec "$top/build/app/lumtar" "$@"
else
  exec "$top/build/app/lumtar" --demo --sim "$top/build/sim/lumtar-sim"
fi
