#!/usr/bin/env bash
# Builds the Debian package of the game from debian/ (dpkg-buildpackage: the distribution's hardening flags from
# dpkg-buildflags, the binary in /usr/games stripped, its debug symbols in the tendrils-dbgsym package, screenshots
# made by the game's own --screenshot) into build-package/, then checks it, failing on any complaint: lintian at its
# default level with no error or warning, desktop-file-validate and appstreamcli validate --strict on the files it
# ships, and the game in it run headless from another folder. With --install (as root) it is also installed through
# apt-get, run from /usr/games, and removed again.
#   bash scripts/package.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."

install_check=0
[ "${1:-}" = "--install" ] && install_check=1

bash scripts/install-deps.sh
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
tools=(dpkg-dev debhelper fakeroot lintian desktop-file-utils appstream file)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The package's version is the changelog's; it must be the project's.
version=$(dpkg-parsechangelog -S Version)
project_version=$(sed -n 's/^project(Tendrils VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$project_version" ]; then
  echo "package: debian/changelog is at $version, CMakeLists.txt at $project_version" >&2
  exit 1
fi

out=build-package
rm -rf "$out"
mkdir -p "$out/src"
# dpkg-buildpackage writes its results next to the source folder: build a copy inside build-package/.
tar --exclude-vcs --exclude='./build*' --exclude=./.cache --exclude='./tools/__pycache__' -cf - . |
  tar -xf - -C "$out/src"
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
(cd "$out/src" && dpkg-buildpackage -b -us -uc >../build.log 2>&1) || {
  tail -n 40 "$out/build.log"
  echo "package: dpkg-buildpackage failed (the whole log: $out/build.log)" >&2
  exit 1
}
arch=$(dpkg --print-architecture)
deb="$out/tendrils_${version}_${arch}.deb"
echo "package: $deb"
ls "$out"/tendrils-dbgsym_"${version}"_"${arch}".*deb
dpkg-deb --field "$deb" Package Version Depends

lintian --fail-on error,warning "$deb"
echo "package: lintian has no error or warning"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
id=io.tendrils.Tendrils
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --strict --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
echo "package: the desktop entry and the metainfo validate"
for shot in start-en start-fr; do
  [ -s "$root/usr/share/tendrils/screenshots/$shot.png" ] || { echo "package: no screenshot $shot" >&2; exit 1; }
done

mkdir -p "$root/elsewhere"
(cd "$root/elsewhere" && env -u TENDRILS_CONTENT_DIR SDL_AUDIODRIVER=dummy "$root/usr/games/tendrils" --headless \
  --autoplay --frames 300 --seed 1 --quiet --data-dir "$root/data")
echo "package: the unpacked game ran headless"

if [ $install_check -eq 1 ]; then
  "${sudo_cmd[@]}" apt-get install -y "./$deb"
  (cd /tmp && env -u TENDRILS_CONTENT_DIR SDL_AUDIODRIVER=dummy /usr/games/tendrils --headless --frames 120 --quiet \
    --data-dir "$root/data-installed")
  echo "package: the installed game ran headless from /usr/games"
  "${sudo_cmd[@]}" apt-get remove -y tendrils >/dev/null
  echo "package: removed again"
fi
