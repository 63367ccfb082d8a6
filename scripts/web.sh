#!/usr/bin/env bash
# The browser build: installs what it needs (Debian packages; npm packages from web/package-lock.json), builds the
# libraries from Debian's source packages into a cache outside the checkout (scripts/web-deps.sh), builds the game
# to WebAssembly in build-web/ and serves it on 127.0.0.1 (the address is printed).
#   bash scripts/web.sh           build and serve until interrupted (PORT=8080 by default)
#   bash scripts/web.sh --test    build, then run the browser end-to-end test (web/test/) and exit with its status
#   bash scripts/web.sh --build   build only
# Environment: TENDRILS_WEB_BUILD (build folder, default build-web), PORT, CHROMIUM (the browser, default: on PATH).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=serve
case "${1:-}" in
  --test) mode=test ;;
  --build) mode=build ;;
  "") ;;
  *) echo "usage: bash scripts/web.sh [--test|--build]" >&2; exit 2 ;;
esac
build=${TENDRILS_WEB_BUILD:-build-web}
log() { echo "web: $*" >&2; }

# --- Debian packages
packages=(emscripten cmake ninja-build pkg-config dpkg-dev tcl python3)
[ "$mode" = test ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm may come from elsewhere than Debian's packages: only install them when the commands are missing.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi
# The desktop build's own packages provide the header-only libraries the web build copies (GLM, nlohmann-json, stb).
bash scripts/install-deps.sh >&2

export NODE_PATH=/usr/share/nodejs  # emscripten's scripts look for acorn there

# --- Libraries
prefix=$(bash scripts/web-deps.sh | tail -1)
log "libraries from $prefix"

# --- The game
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_SYSROOT_DIR=
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" >&2
fi
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
cmake --build "$build" -j "$jobs" --target tendrils tendrils_node >&2
web="$root/$build/web"
log "built $web: $(du -h "$web/tendrils.wasm" | cut -f1) wasm, $(du -h "$web/tendrils.data" | cut -f1) data"

[ "$mode" = build ] && exit 0

# --- npm packages for the test and the server
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && npm ci --no-audit --no-fund >&2)
fi

if [ "$mode" = test ]; then
  TENDRILS_WEB_DIR="$web" TENDRILS_NODE_GAME="$root/$build/tendrils-node.js" node --test --test-concurrency=1 web/test/*.test.mjs
  exit $?
fi

port=${PORT:-8080}
log "serving $web at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec node web/serve.mjs "$web" "$port"
