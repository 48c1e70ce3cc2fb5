#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Lumtar GSM needs.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libcli11-dev nlohmann-json3-dev libjpeg62-turbo-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The package and its check: the .deb tools, the desktop entry and metadata validators, the
  # icon's renderings, the window icon's SVG plugin and the manual pages' formatter.
  dpkg-dev desktop-file-utils appstream file librsvg2-bin libqt6svg6 groff-base
  # The sanitizer build and the fuzz targets: clang 14 and its runtime (libFuzzer included).
  clang-14 libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
