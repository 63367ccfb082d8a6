#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a given time on every core.
#   bash scripts/fuzz.sh [SECONDS per target, default 600] [TARGET...]   (targets: scene_file data_asset save_file)
# FUZZ_JOBS sets the number of parallel fuzzing processes (default: all cores). Each target keeps its growing corpus
# in build-fuzz/corpus/<target> (seeded from fuzz/corpus/<target>) and writes any crashing input to
# build-fuzz/crashes/<target>/. Add a fixed crash to fuzz/corpus/<target>/ so the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(scene_file data_asset save_file)
jobs="${FUZZ_JOBS:-$(nproc)}"

bash scripts/install-deps.sh >/dev/null
if ! command -v clang++ >/dev/null; then
  # libFuzzer ships with Debian's clang package.
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y --no-install-recommends clang; else sudo apt-get install -y --no-install-recommends clang; fi
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENDRILS_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs"

status=0
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  crashes="build-fuzz/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "== $target: $seconds s on $jobs process(es)"
  ./build-fuzz/fuzz/fuzz_"$target" -fork="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" >"build-fuzz/$target.log" 2>&1 || true
  grep -E "^#[0-9]+" "build-fuzz/$target.log" | tail -n 1  # executions, coverage, corpus, crashes
  if compgen -G "$crashes/*" >/dev/null; then
    echo "fuzz.sh: $target found crashing inputs in $crashes" >&2
    status=1
  fi
done
exit "$status"
