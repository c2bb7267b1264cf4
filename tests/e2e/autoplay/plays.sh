#!/usr/bin/env bash
# The automated player on a fresh profile, headless: it wins the first levels through injected
# input, one line per level and a summary, never a shot at a person who is not a target; the
# profile and event log hold what those wins leave.
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; cat "$work/out"; exit 1; }
"$game" --autoplay --headless --levels 3 --seed 3 --data-dir "$work/data" >"$work/out" 2>&1 ||
  fail "the autoplay session exited $?"
lines=$(grep -cE '^level [0-9]+ target [0-9]+: [0-9]+ shots?, [0-9]+ hits?, [0-9]+ head shots?, won in [0-9.]+ s$' "$work/out")
[ "$lines" = 3 ] || fail "3 won level lines expected, found $lines"
grep -q '^level 1 target ' "$work/out" || fail "the first line is not level 1"
grep -qxF 'autoplay: 3 levels, 3 won, 0 lost, win rate 100.0 %, 0 shots at non-targets' "$work/out" ||
  fail "the summary line is not the one expected"
[ "$(sqlite3 "$work/data/profile.db" "select value from prefs where key = 'recentlevel'")" = 4 ] ||
  fail "the profile is not on level 4"
[ "$(grep -c '"event":"GameLevel","params":{"Win".*"service":"event_log"' "$work/data/events.jsonl")" -ge 3 ] || fail "three wins not logged"
echo "autoplay plays ok"
