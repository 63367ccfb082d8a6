#!/usr/bin/env bash
# scripts/check-content.sh must fail, naming the file, when a generated file no longer matches its generator: a
# hand edit, a deleted file, a generator that fails.
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
check_case() {  # name, command that spoils the copy, text the report must contain
  local name="$1" spoil="$2" expected="$3"
  rm -rf "$work/tree" && mkdir "$work/tree"
  cp -r "$source_dir/tools" "$source_dir/content" "$source_dir/scripts" "$work/tree/"
  (cd "$work/tree" && eval "$spoil")
  if bash "$work/tree/scripts/check-content.sh" --quick --root "$work/tree" >"$work/out" 2>&1; then
    echo "FAIL $name: the check passed"; failures=$((failures + 1))
  elif ! grep -qF "$expected" "$work/out"; then
    echo "FAIL $name: the report does not name '$expected':"; cat "$work/out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check_case "hand-edited template" "sed -i 's/#b3122e/#b3122f/' content/templates/splat.json" \
  "differs: content/templates/splat.json"
check_case "hand-edited scene part" "sed -i '0,/\"Boss0\"/s//\"BossZero\"/' tools/scene_parts/70-boss-arena.json" \
  "differs: tools/scene_parts/70-boss-arena.json"
check_case "deleted scene" "rm content/scenes/demo_car.json" "demo_car.json"
check_case "failing generator" "echo 'raise SystemExit(3)' >> tools/scene_kit.py" "tools/make_humans.py failed"

# And the unspoilt copy passes.
rm -rf "$work/tree" && mkdir "$work/tree"
cp -r "$source_dir/tools" "$source_dir/content" "$source_dir/scripts" "$work/tree/"
if ! bash "$work/tree/scripts/check-content.sh" --quick --root "$work/tree" >"$work/out" 2>&1; then
  echo "FAIL unspoilt copy:"; cat "$work/out"; failures=$((failures + 1))
fi
exit $failures
