#!/usr/bin/env bash
# Installs the built program into a temporary root and checks what a desktop expects of it: the
# programs, the desktop entry and the AppStream metadata (both validated), the icons, the manual
# pages, the shell completion and the media reader modules; then runs the installed velnor-cli. With --deb it also builds
# the .deb, lists it, unpacks it and runs the unpacked velnor-cli.
# Usage: scripts/check-install.sh BUILD_DIR [--deb]
set -euo pipefail
build=$(realpath "$1")
deb=${2:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >/dev/null
share="$root/dest/usr/share"
expected=(
  usr/bin/velnor usr/bin/velnor-cli
  usr/share/applications/org.velnor.Velnor.desktop
  usr/share/metainfo/org.velnor.Velnor.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/org.velnor.Velnor.svg
  usr/share/man/man1/velnor.1 usr/share/man/man1/velnor-cli.1
  usr/share/bash-completion/completions/velnor-cli
  usr/share/doc/velnor/LICENSE usr/share/doc/velnor/README.zh-CN.md
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/org.velnor.Velnor.png")
done
for f in "${expected[@]}"; do [[ -s "$root/dest/$f" ]] || fail "missing $f"; done
desktop-file-validate "$share/applications/org.velnor.Velnor.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$share/metainfo/org.velnor.Velnor.metainfo.xml" >/dev/null ||
  fail "metainfo"
# The media readers are loaded by the installed programs from their own library folder: a PNG's
# size read through exiv2 shows they are found.
modules=$(cd "$root/dest" && find usr/lib -path '*/velnor/velnor-*.so' | sort)
[[ $(wc -w <<<"$modules") == 3 ]] || fail "missing media reader modules: $modules"
expected+=($modules)
printf '\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x07\0\0\0\x05\x08\x02\0\0\0\0\0\0\0\0\0\0\0IEND\xaeB`\x82' \
  >"$root/w.png"
mkdir -p "$root/config"
reads_pictures() {
  local row
  row=$("$1" --config "$root/config" --set '编辑框插入字符=[图像宽度]x[图像高度]_' \
    --set 编辑框插入位置=0 --tab 6 --preview "$root/w.png" 2>/dev/null)
  [[ $row == *$'\t7x5_w.png\t'* ]]
}
reads_pictures "$root/dest/usr/bin/velnor-cli" || fail "installed velnor-cli reads no picture"
version=$("$root/dest/usr/bin/velnor-cli" --version)
[[ $version == *"$(sed -n 's/.*kRunningVersion = "\([0-9.]*\)".*/\1/p' \
  "$(dirname "$0")/../src/services/update_check.h")"* ]] || fail "installed velnor-cli: $version"

if [[ $deb == --deb ]]; then
  (cd "$root" && cpack --config "$build/CPackConfig.cmake" -B "$root/pkg" >/dev/null) ||
    fail "cpack"
  package=$(ls "$root"/pkg/velnor_*.deb)
  listing=$(dpkg-deb -c "$package")
  for f in "${expected[@]}"; do
    grep -q "\./$f\$" <<<"$listing" || fail "the package lacks $f"
  done
  dpkg-deb -x "$package" "$root/unpacked"
  "$root/unpacked/usr/bin/velnor-cli" --version >/dev/null || fail "unpacked velnor-cli"
  reads_pictures "$root/unpacked/usr/bin/velnor-cli" || fail "unpacked velnor-cli reads no picture"
  echo "$(basename "$package"): $(du -k "$package" | cut -f1) KiB"
  dpkg-deb -f "$package" Depends
fi
echo "check-install: ok"
