#!/usr/bin/env bash
# Installs the build into a temporary prefix, then runs the installed game headless from another folder, with no
# content path given: it must find its content under the prefix, store progress in the given data folder, and
# ship its desktop entry, icons, metainfo, manual page and licences; the desktop entry and the metainfo validate
# (when the validators are installed), and the uninstall target leaves nothing of the game behind.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
id=io.tendrils.Tendrils
for f in bin/tendrils share/tendrils/scenes/game.json share/tendrils/locale/fr.json share/applications/$id.desktop \
         share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/16x16/apps/$id.png \
         share/metainfo/$id.metainfo.xml share/man/man6/tendrils.6 share/doc/tendrils/LICENSE \
         share/doc/tendrils/THIRD-PARTY-NOTICES; do
  [ -e "$work/prefix/$f" ] || { echo "install_test: missing $f"; exit 1; }
done
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
unset TENDRILS_CONTENT_DIR
"$work/prefix/bin/tendrils" --version | grep -q '^tendrils [0-9]' || { echo "install_test: --version"; exit 1; }
"$work/prefix/bin/tendrils" --headless --autoplay --frames 240 --seed 5 --verbose --data-dir "$work/data" 2>"$work/log"
grep -q "Content from $work/prefix/share/tendrils" "$work/log" || { echo "install_test: content not found under the prefix"; cat "$work/log"; exit 1; }
[ -f "$work/data/preferences.sqlite3" ] || { echo "install_test: no progress stored"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/prefix/share/applications/$id.desktop" || { echo "install_test: desktop entry"; exit 1; }
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --strict --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream" 2>&1 ||
    { echo "install_test: metainfo"; cat "$work/appstream"; exit 1; }
fi
cd /
# The uninstall target's script, on this install's manifest: every file and every folder the install made go; the
# prefix's first-level folders (bin/, share/, and lib/ for a shared-library build) stay, as on a system prefix.
cmake -DMANIFEST="$build_dir/install_manifest.txt" -P "$(dirname "$0")/../../cmake/Uninstall.cmake" >/dev/null
left=$(cd "$work/prefix" && find . -mindepth 1 -not -path ./bin -not -path ./share -not -path ./lib | sort)
[ -z "$left" ] || { echo "install_test: the uninstall left behind:"; echo "$left"; exit 1; }
echo "install_test: installed game ran from $work/elsewhere and uninstalled cleanly"
