#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the program need.
# Packages already present are skipped, so a second run asks nothing of the network.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-tools-dev libqt6svg6 qt6-image-formats-plugins
  qt6-translations-l10n
  libqt6dbus6 shared-mime-info
  libicu-dev libfreetype-dev libpcre2-dev
  libexiv2-dev libtag1-dev libavformat-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-noto-color-emoji python3 python3-mutagen xdg-utils
  dpkg-dev desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
