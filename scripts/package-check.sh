#!/usr/bin/env bash
# package-check.sh BUILD_DIR: makes the Debian package of a finished full build (with the window)
# and checks it: every file a user needs is in it and no test, benchmark or fuzz program is; the
# desktop entry, the AppStream metadata, the manual pages and the shell completion are valid; the
# unpacked programs run and find their data files beside them.
set -euo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
app_id=com.lumtar.LumtarGSM

fail() {
  echo "package-check: $*" >&2
  exit 1
}

rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null) || fail "cpack failed"
debs=("$build"/package/*.deb)
((${#debs[@]} == 1)) && [ -f "${debs[0]}" ] || fail "expected one .deb in $build/package"
deb=${debs[0]}
echo "package-check: $(basename "$deb")"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expected=(
  /usr/bin/lumtar /usr/bin/lumtar-cli /usr/bin/lumtar-sim
  /usr/share/lumtar/Lumtar.sil /usr/share/lumtar/smscenter.txt /usr/share/lumtar/mmscdata.txt
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"
  /usr/share/icons/hicolor/scalable/apps/lumtar.svg
  /usr/share/man/man1/lumtar-cli.1 /usr/share/man/man1/lumtar-sim.1
  /usr/share/bash-completion/completions/lumtar-cli /usr/share/bash-completion/completions/lumtar-sim
)
if command -v rsvg-convert >/dev/null; then
  expected+=(/usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/lumtar.png)
fi
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$listing" || fail "missing $path"
done
if [ -d "$top/docs/manual" ]; then
  grep -qE '^/usr/share/doc/.*/manual/index\.html$' <<<"$listing" || fail "missing the manual's index.html"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for runtime in libqt6widgets6 libqt6svg6 libcurl4 libjpeg62-turbo; do
  grep -qE "(^|, )$runtime( |,|$)" <<<"$depends" || fail "Depends lacks $runtime: $depends"
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked/root"

# The only programs are the three that users run.
programs=$(cd "$unpacked/root" && find . -type f -exec file {} + | grep -E ': +ELF ' | cut -d: -f1 | sort | tr '\n' ' ')
[ "$programs" = "./usr/bin/lumtar ./usr/bin/lumtar-cli ./usr/bin/lumtar-sim " ] ||
  fail "programs in the package: $programs"

share="$unpacked/root/usr/share"
desktop-file-validate "$share/applications/$app_id.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --strict "$share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "the AppStream metadata is not valid: $(appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml")"
for page in "$share"/man/man1/*.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for completion in "$share"/bash-completion/completions/*; do
  bash -n "$completion" || fail "$(basename "$completion") is not valid bash"
done

# Unpacked under another prefix, the command line finds its data files beside its bin folder:
# the language stored there is the one it speaks.
mkdir -p "$unpacked/work" "$unpacked/data-home"
printf '2' | dd of="$share/lumtar/smscenter.txt" bs=1 count=1 conv=notrunc status=none
cli="$unpacked/root/usr/bin/lumtar-cli"
stored=$(cd "$unpacked/work" && XDG_DATA_HOME="$unpacked/data-home" "$cli" text 206)
english=$(cd "$unpacked/work" && XDG_DATA_HOME="$unpacked/data-home" "$cli" --lang 2 text 206)
polish=$(cd "$unpacked/work" && XDG_DATA_HOME="$unpacked/data-home" "$cli" --lang 1 text 206)
[ "$stored" = "$english" ] && [ "$stored" != "$polish" ] ||
  fail "the unpacked lumtar-cli did not read its installed smscenter.txt (said \"$stored\")"
"$unpacked/root/usr/bin/lumtar-sim" --help >/dev/null || fail "the unpacked lumtar-sim does not run"
echo "package-check: ${#expected[@]} paths, 3 programs, valid desktop entry, metadata, manual pages and completion"
