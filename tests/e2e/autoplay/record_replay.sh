#!/usr/bin/env bash
# An autoplay session recorded headless replays to the same world: the replay (which has no
# automated player, only the recorded taps and drags) ends on the recorded world hash, with the
# same event log and profile.
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
events() { jq -c 'del(.time)' "$1/events.jsonl"; }
profile() { sqlite3 "$1/profile.db" "select key, kind, value from prefs order by key"; }

"$game" --autoplay --headless --levels 1 --frames 4000 --seed 11 --record "$work/a.rec" \
  --data-dir "$work/a" >"$work/a.out" 2>&1 || { cat "$work/a.out"; fail "the autoplay session exited $?"; }
grep -q '^autoplay: ' "$work/a.out" || { cat "$work/a.out"; fail "no summary line"; }
[ "$(grep -c '^event ' "$work/a.rec")" -gt 20 ] || { cat "$work/a.rec"; fail "the recording holds hardly any input"; }
"$game" --replay "$work/a.rec" --data-dir "$work/b" >"$work/b.out" 2>&1 ||
  { cat "$work/a.out" "$work/b.out"; fail "the replay exited $?"; }
grep -q "the replay matched" "$work/b.out" || fail "the replay did not say it matched"
[ "$(events "$work/a")" = "$(events "$work/b")" ] || fail "the replay logged other events"
[ "$(profile "$work/a")" = "$(profile "$work/b")" ] || fail "the replay left another profile"
events "$work/a" | grep -q First_Win || fail "the autoplay did not win its level"
echo "autoplay replay ok"
