#!/usr/bin/env bash
# Installs what the project needs, builds it with warnings as errors and the address and undefined-behaviour
# sanitizers, and runs the whole test suite. Used by CI and by the README.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build_dir=${TENDRILS_TEST_BUILD_DIR:-build-test}
jobs=$(nproc)
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}

# Line tables only (-g1): sanitizer reports still name file and line, and the build takes about a third less CPU
# than with full debug information, which keeps CI on two cores well inside its budget. Shared libraries: each test
# and benchmark program links one copy of the instrumented engine and game instead of its own, which keeps the build
# folder near 1.3 GB instead of 6 GB (a CI machine once ran out of disk on the static build).
echo "test: configuring $build_dir (Debug, -Werror, ASan+UBSan, shared libraries)"
echo "test: $(df -h --output=avail . | tail -1 | tr -d ' ') free on this disk"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTENDRILS_WERROR=ON -DTENDRILS_SANITIZE=ON \
  -DBUILD_SHARED_LIBS=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
echo "test: building with $jobs jobs"
cmake --build "$build_dir" --parallel "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Tests never touch a real sound card or the user's data folder.
export SDL_AUDIODRIVER=dummy
export TENDRILS_DATA_DIR=$(mktemp -d)
trap 'rm -rf "$TENDRILS_DATA_DIR"' EXIT

# Screenshot tests need a display; give them one when none exists.
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
echo "test: running the suite"
"${runner[@]}" ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300
