#!/usr/bin/env bash
# Regenerates all content from tools/ in a temporary copy of the tree and fails when any file differs from the one
# in the tree (content/ and tools/scene_parts/), so generated files never drift from their generators.
#
#   bash scripts/check-content.sh            every generator, then the navigation bake check (builds the baker)
#   bash scripts/check-content.sh --quick    the scene and template generators only (a few seconds; the test suite)
#   bash scripts/check-content.sh --root DIR check another checkout instead of this one
#
# Needs only python3 (and, without --quick, cmake and a compiler for the navigation baker).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
quick=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quick) quick=1 ;;
    --root) root="$(cd "$2" && pwd)"; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "check-content: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/tools" "$root/content" "$work/"

# The order matters: make_town merges the scene parts the others write.
generators=(make_humans make_demos make_widget_demo make_pooling_demo make_level make_feedback)
if [[ $quick -eq 0 ]]; then
  generators=(make_sounds make_icon make_icons "${generators[@]}")
fi
for g in "${generators[@]}"; do
  if ! (cd "$work" && python3 "tools/$g.py" >"$work/$g.log" 2>&1); then
    echo "check-content: tools/$g.py failed:" >&2
    cat "$work/$g.log" >&2
    exit 1
  fi
done
if ! (cd "$work" && python3 tools/make_town.py --no-bake >"$work/make_town.log" 2>&1); then
  echo "check-content: tools/make_town.py failed:" >&2
  cat "$work/make_town.log" >&2
  exit 1
fi

status=0
for dir in content tools/scene_parts; do
  if ! diff -rq "$root/$dir" "$work/$dir" >"$work/diff.txt"; then
    sed -E "s|^Files $root/([^ ]+) and .* differ$|differs: \1|; s|$work/||g; s|$root/||g" "$work/diff.txt" >&2
    status=1
  fi
done
if [[ $status -ne 0 ]]; then
  echo "check-content: the generators under tools/ do not reproduce the files above; run them and commit the result" \
       "(or fix the generator that a hand edit bypassed)" >&2
  exit 1
fi

if [[ $quick -eq 0 ]]; then
  python3 "$root/tools/bake_navmesh.py" --check
fi
if [[ $quick -eq 1 ]]; then
  echo "check-content: every scene and template matches its generator (quick: sounds, icons and the bake not checked)"
else
  echo "check-content: every generated file matches its generator"
fi
