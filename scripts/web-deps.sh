#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian's source packages into a cache folder outside the
# checkout, keyed by the source versions, the toolchain and this recipe; a second run with the same key reuses it.
# Prints the prefix (the folder holding include/ and lib/) on its last line.
# Needs: emscripten, dpkg-dev, tcl (SQLite generates its amalgamation with tclsh), cmake, ninja.
set -euo pipefail

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/tendrils-web"
sources=(libsdl2 bullet recastnavigation sqlite3)
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

log() { echo "web-deps: $*" >&2; }

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# apt-get source needs deb-src entries; add them for the archive the machine already uses, nothing else.
ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return; fi
  local out=/etc/apt/sources.list.d/tendrils-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    log "enabling source packages for the configured Debian archive ($out)"
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo_cmd[@]}" tee "$out" >/dev/null
  elif grep -qE '^deb ' /etc/apt/sources.list 2>/dev/null; then
    out=/etc/apt/sources.list.d/tendrils-deb-src.list
    log "enabling source packages for the configured Debian archive ($out)"
    sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list | "${sudo_cmd[@]}" tee "$out" >/dev/null
  else
    log "no Debian archive configured in /etc/apt: cannot fetch source packages"; exit 1
  fi
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# The .dsc name holds the exact source version apt would fetch.
source_dsc() { apt-get source --print-uris "$1" 2>/dev/null | grep -oE "'[^']*\.dsc'" | head -1 | tr -d "'" | xargs -r basename; }

ensure_deb_src
key_text="$(emcc --version 2>/dev/null | head -1)"$'\n'"$(sha256sum "$0" | cut -d' ' -f1)"
for s in "${sources[@]}"; do
  dsc=$(source_dsc "$s")
  [ -n "$dsc" ] || { log "no source package found for $s"; exit 1; }
  key_text+=$'\n'"$(echo "$dsc" | sed -E 's/.*_(.*)\.dsc/\1/' | sed "s/^/$s=/")"
done
# Header-only and header-compiled libraries come from the installed -dev packages: their versions count too.
for p in libglm-dev nlohmann-json3-dev libstb-dev; do key_text+=$'\n'"$p=$(dpkg-query -W -f='${Version}' "$p")"; done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
dir="$cache_root/$key"
prefix="$dir/prefix"
if [ -f "$dir/complete" ]; then
  log "reusing $dir"
  echo "$prefix"
  exit 0
fi

log "building into $dir"
printf '%s\n' "$key_text" >&2
rm -rf "$dir"
mkdir -p "$dir/src" "$prefix/include" "$prefix/lib/pkgconfig"
cd "$dir/src"
for s in "${sources[@]}"; do apt-get source -qq "$s" >&2; done
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

cmake_build() {  # cmake_build SOURCE_DIR ARGS...
  local src=$1; shift
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
  cmake --build "$src/build-web" -j "$jobs" >&2
  cmake --install "$src/build-web" >&2
}

log "SDL2"
cmake_build "$(ls -d libsdl2-*/ | head -1)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

log "Bullet"
cmake_build "$(ls -d bullet-*/ | head -1)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF

log "Recast/Detour"
cmake_build "$(ls -d recastnavigation-*/ | head -1)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

log "SQLite"
(
  cd "$(ls -d sqlite3-*/ | head -1)"
  mkdir -p build-web && cd build-web
  ../configure >/dev/null
  make sqlite3.c >/dev/null
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
)

log "stb"
mkdir -p "$dir/src/stb" "$prefix/include/stb"
cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h \
   /usr/include/stb/stb_rect_pack.h "$prefix/include/stb/"
cat >"$dir/src/stb/stb.c" <<'EOF'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
EOF
emcc -O2 -c "$dir/src/stb/stb.c" -I"$prefix/include/stb" -o "$dir/src/stb/stb.o"
emar rcs "$prefix/lib/libstb.a" "$dir/src/stb/stb.o"
cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=$prefix
Name: stb
Description: single-file image libraries (image, image write, rect pack, truetype)
Version: 0.0
Libs: -L\${prefix}/lib -lstb
Cflags: -I\${prefix}/include/stb
EOF

log "GLM and nlohmann-json (header-only)"
cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"

touch "$dir/complete"
log "done: $prefix"
echo "$prefix"
