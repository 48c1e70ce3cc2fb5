#!/usr/bin/env bash
# Installs what is needed, builds and starts the program. With no argument the program starts
# with a simulated module (--demo); any arguments are passed to the program instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$top/data"
if (($#)); then
  exec "$top/build/app/lumtar" "$@"
else
  exec "$top/build/app/lumtar" --demo
fi
