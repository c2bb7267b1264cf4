#!/usr/bin/env bash
# An offscreen session pictures the loading panel and the title screen.
set -euo pipefail
game=$1 data=$2
rm -rf "$data"
mkdir -p "$data"
"$game" --offscreen --frames 200 --seed 2 --data-dir "$data" \
  --screenshot "$data/loading.png" --at-frame 30 --screenshot "$data/main.png" --at-frame 200 >"$data/said" 2>&1 ||
  { echo "FAIL: the session exited $?:"; cat "$data/said"; exit 1; }
for f in loading main; do
  [ -s "$data/$f.png" ] || { echo "FAIL: no $f.png"; exit 1; }
  head -c 8 "$data/$f.png" | od -An -tx1 | grep -q "89 50 4e 47" || { echo "FAIL: $f.png is not a PNG"; exit 1; }
done
cmp -s "$data/loading.png" "$data/main.png" && { echo "FAIL: both pictures are the same"; exit 1; }
echo "screenshots ok"
