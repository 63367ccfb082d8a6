#!/usr/bin/env bash
# Checks that a long headless run holds no per-frame records: the peak resident memory of a 240,000-frame run of the
# game scene stays within 1 MB of a 3,000-frame run, with and without --bench. Too long for the test suite (about
# 20 s in a Release build); run it after changing the hosts or the frame loop:
#   scripts/check-frame-memory.sh [path/to/tendrils]     (default build-release/app/tendrils)
set -euo pipefail
game=${1:-build-release/app/tendrils}
[[ -x $game ]] || { echo "no game at $game (build it: cmake --build build-release --target tendrils)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
peak() {  # frames, extra options... -> peak RSS in kB
  local frames=$1
  shift
  /usr/bin/time -f '%M' -o "$data/rss" "$game" --headless --quiet --scene Game --seed 1 --frames "$frames" \
    --data-dir "$data/run-$frames-$#" "$@" >/dev/null
  cat "$data/rss"
}
status=0
for options in "" "--bench"; do
  # shellcheck disable=SC2086
  short=$(peak 3000 $options)
  # shellcheck disable=SC2086
  long=$(peak 240000 $options)
  growth=$((long - short))
  echo "peak RSS ${options:-(no options)}: 3000 frames ${short} kB, 240000 frames ${long} kB, growth ${growth} kB"
  if ((growth > 1024)); then
    echo "FAIL: the long run grew by more than 1 MB" >&2
    status=1
  fi
done
exit $status
