#!/usr/bin/env bash
# Installs the Debian 12 packages Tendrils needs to build, run and test.
# Idempotent: packages already present are left alone. Run as root (or with sudo available).
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # runtime libraries
  libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev librecast-dev libbullet-dev
  libstb-dev libsqlite3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # offscreen rendering and screenshots
  xvfb xauth libgl1-mesa-dri libegl-dev libgles-dev mesa-utils
  # the X fonts SDL's message boxes draw with (a bare Xvfb has none: the box fails to open)
  xfonts-base
  # the UI font
  fonts-dejavu-core
  # the install test validates the desktop entry and the metainfo
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages already installed"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
# CI machines can be short of disk: the downloaded packages are not needed once installed.
if [ -n "${CI:-}" ]; then "${sudo_cmd[@]}" apt-get clean; fi
echo "install-deps: done"
