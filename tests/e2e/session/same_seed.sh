#!/usr/bin/env bash
# One seed, one outcome: two headless sessions with the same seed leave the same profile (gift
# slots, tip draw and all), and another seed leaves a different one.
set -euo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
run() { "$game" --headless --frames 200 --seed "$1" --system-language English --data-dir "$work/$2" >"$work/said" 2>&1 ||
          { echo "FAIL: the session exited $?:" >&2; cat "$work/said" >&2; exit 1; }
        sqlite3 "$work/$2/profile.db" "select key, kind, value from prefs order by key"; }
a=$(run 5 a); b=$(run 5 b); c=$(run 6 c)
[ "$a" = "$b" ] || { echo "FAIL: the same seed gave different profiles"; diff <(echo "$a") <(echo "$b"); exit 1; }
[ "$a" != "$c" ] || { echo "FAIL: another seed gave the same profile"; exit 1; }
echo "same seed ok"
