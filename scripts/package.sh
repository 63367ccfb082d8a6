#!/usr/bin/env bash
# Builds the Debian package of the game (optimised build, CPack) into build-package/, then checks it: the package
# is unpacked into a temporary root and the game in it runs headless from another folder. With --install (as root)
# it is also installed through apt-get, run from /usr/bin, and removed again.
#   bash scripts/package.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."

install_check=0
[ "${1:-}" = "--install" ] && install_check=1

bash scripts/install-deps.sh
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
# dpkg-shlibdeps (dpkg-dev) works out the package's library dependencies.
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed"; then
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends dpkg-dev file
fi

build_dir=build-package
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTENDRILS_BUILD_TESTS=OFF -DTENDRILS_BUILD_BENCH=OFF \
  >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target tendrils
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/tendrils_*.deb | head -n 1)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
mkdir -p "$root/elsewhere"
(cd "$root/elsewhere" && env -u TENDRILS_CONTENT_DIR SDL_AUDIODRIVER=dummy "$root/usr/bin/tendrils" --headless \
  --autoplay --frames 300 --seed 1 --quiet --data-dir "$root/data")
echo "package: the unpacked game ran headless"

if [ $install_check -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get install -y "./$deb"
  (cd /tmp && env -u TENDRILS_CONTENT_DIR SDL_AUDIODRIVER=dummy tendrils --headless --frames 120 --quiet \
    --data-dir "$root/data-installed")
  echo "package: the installed game ran headless from /usr/bin"
  "${sudo_cmd[@]}" apt-get remove -y tendrils >/dev/null
  echo "package: removed again"
fi
