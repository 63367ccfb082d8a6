#!/usr/bin/env bash
# Installs the build into a temporary prefix, then runs the installed game headless from another folder, with no
# content path given: it must find its content under the prefix, store progress in the given data folder, and
# ship its desktop entry, icons, metainfo and licences.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
for f in bin/tendrils share/tendrils/scenes/game.json share/applications/tendrils.desktop \
         share/icons/hicolor/256x256/apps/tendrils.png share/icons/hicolor/16x16/apps/tendrils.png \
         share/metainfo/tendrils.metainfo.xml share/doc/tendrils/LICENSE share/doc/tendrils/THIRD-PARTY-NOTICES; do
  [ -e "$work/prefix/$f" ] || { echo "install_test: missing $f"; exit 1; }
done
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
unset TENDRILS_CONTENT_DIR
"$work/prefix/bin/tendrils" --version | grep -q '^tendrils [0-9]' || { echo "install_test: --version"; exit 1; }
"$work/prefix/bin/tendrils" --headless --autoplay --frames 240 --seed 5 --verbose --data-dir "$work/data" 2>"$work/log"
grep -q "Content from $work/prefix/share/tendrils" "$work/log" || { echo "install_test: content not found under the prefix"; cat "$work/log"; exit 1; }
[ -f "$work/data/preferences.sqlite3" ] || { echo "install_test: no progress stored"; exit 1; }
echo "install_test: installed game ran from $work/elsewhere"
