#!/usr/bin/env bash
# Installs what the project needs, builds an optimised game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTENDRILS_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --parallel "$(nproc)" --target tendrils
exec ./build-release/app/tendrils "$@"
