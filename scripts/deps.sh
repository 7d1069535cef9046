#!/usr/bin/env bash
# Installs what Plantora needs to build, run and test on Debian 12, and only
# what is missing: safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-gtk-platformtheme
  qt6-tools-dev qt6-documentation-tools
  libjpeg62-turbo-dev
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth imagemagick
  fonts-liberation fonts-dejavu-core
  shapelib poppler-utils unrtf
  python3 python3-jsonschema python3-dbfread python3-dbf
  dpkg-dev fakeroot file help2man librsvg2-bin desktop-file-utils appstream lintian
  man-db bsdextrautils bash-completion
  qt6-qpa-plugins libqt6sql6-sqlite
  libcpp-httplib-dev chromium chromium-driver python3-selenium haproxy wrk
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
