#!/usr/bin/env bash
# Whole-frame benchmark of the game, headless and seeded: the authored level, then the same level with a crowd of
# N humans (default 1000, up to 10000 and more). Usage: bash scripts/bench-frame.sh [N] [FRAMES]
# The optimised build goes to build-release/ in the repository (git ignores build*/), or to $TENDRILS_BENCH_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
crowd=${1:-1000}
frames=${2:-3600}
build=${TENDRILS_BENCH_BUILD:-build-release}
echo "bench-frame: building the game optimised in $(realpath -m "$build")"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTENDRILS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tendrils >/dev/null
game=$build/app/tendrils
export SDL_AUDIODRIVER=dummy

echo "bench-frame: authored level, $frames frames"
"$game" --headless --autoplay --bench --frames "$frames" --seed 5 --scene 1 --quiet --data-dir "$(mktemp -d)" | tail -2

# The same content with a bigger crowd: a copy whose HumanManager spawns $crowd humans.
content=$(mktemp -d)
cp -r content/. "$content/"
python3 - "$content/scenes/game.json" "$crowd" <<'PY'
import json, sys
path, crowd = sys.argv[1], int(sys.argv[2])
scene = json.load(open(path))
for o in scene["objects"]:
    for c in o.get("components", []):
        if c["type"] == "HumanManager":
            c["fields"]["maxHumanInScene"] = crowd
json.dump(scene, open(path, "w"))
PY
echo "bench-frame: $crowd humans, $frames frames (the frame time over $crowd is the time per human)"
"$game" --headless --autoplay --bench --frames "$frames" --seed 5 --scene 1 --quiet --content "$content" \
  --data-dir "$(mktemp -d)" | tail -2
rm -rf "$content"
