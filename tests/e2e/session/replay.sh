#!/usr/bin/env bash
# A recorded session plays again exactly: an input script with taps through the title screen is
# played offscreen and recorded; the recording replayed headless ends on the same world hash with
# the same event log and profile. A changed tap makes the replay say it diverged (exit 1), and
# damaged replay files stop with one line and exit 2.
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
cat >"$work/script.txt" <<'SCRIPT'
sketchshot-replay 1
# the loading screen, then Play, then a drag across the target selection
seed 7
screen 540 960
language English
clock 2026-12-25 12:00:00
event 150 down 270 480
event 152 up 270 480
event 300 down 270 214
event 303 up 270 214
event 480 down 270.25 480.125
event 484 move 300.5 500
event 486 up 300.5 500
end 600
SCRIPT
events() { jq -c 'del(.time)' "$1/events.jsonl"; }
profile() { sqlite3 "$1/profile.db" "select key, kind, value from prefs order by key"; }

"$game" --replay "$work/script.txt" --offscreen --record "$work/a.rec" --data-dir "$work/a" \
  >"$work/a.out" 2>&1 || { cat "$work/a.out"; fail "the script did not play"; }
grep -q '^event 480 down 270.25 480.125$' "$work/a.rec" || { cat "$work/a.rec"; fail "the recording lost an event"; }
grep -Eq '^end 600 [0-9a-f]{16}$' "$work/a.rec" || fail "the recording has no world hash"
"$game" --replay "$work/a.rec" --data-dir "$work/b" >"$work/b.out" 2>&1 ||
  { cat "$work/b.out"; fail "the replay exited $?"; }
grep -q "the replay matched" "$work/b.out" || fail "the replay did not say it matched"
[ "$(events "$work/a")" = "$(events "$work/b")" ] || fail "the replay logged other events"
[ "$(profile "$work/a")" = "$(profile "$work/b")" ] || fail "the replay left another profile"
events "$work/a" | grep -q First_Draw || fail "the taps did not reach the drawing screen"

# Without the Play tap the world ends elsewhere, and the replay says so.
grep -v '^event 30[03] ' "$work/a.rec" >"$work/c.rec"
"$game" --replay "$work/c.rec" --data-dir "$work/c" >"$work/c.out" 2>&1
rc=$?
[ "$rc" = 1 ] || fail "a changed replay exited $rc, not 1"
grep -q "the replay diverged" "$work/c.out" || fail "a changed replay did not say it diverged"

# Damaged files: exit 2, one line naming the file and what is wrong.
head="sketchshot-replay 1"
bad=(
  "empty: a replay starts|"
  "no such file|@missing"
  "version 9 is not one|sketchshot-replay 9"
  "no 'end' line|$head;seed 1;screen 540 960;clock 2026-01-01 00:00:00;event 3 down 1 1"
  "events go in frame order|$head;seed 1;screen 540 960;clock 2026-01-01 00:00:00;event 9 down 1 1;event 3 up 1 1;end 10"
  "needs an x and a y|$head;seed 1;screen 540 960;clock 2026-01-01 00:00:00;event 3 down 1 nan;end 10"
  "after the last frame|$head;seed 1;screen 540 960;clock 2026-01-01 00:00:00;event 30 down 1 1;end 10"
  "'screen' needs|$head;seed 1;screen 0 960;clock 2026-01-01 00:00:00;end 10"
  "unknown line|$head;seed 1;rm -rf /"
)
for c in "${bad[@]}"; do
  IFS='|' read -r want body <<<"$c"
  file="$work/bad.rec"
  if [ "$body" = "@missing" ]; then file="$work/missing.rec"; else tr ';' '\n' <<<"$body" >"$file"; fi
  [ -z "$body" ] && : >"$file"
  "$game" --replay "$file" --data-dir "$work/bad" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" = 2 ] || { cat "$work/err"; fail "'$want' exited $rc, not 2"; }
  [ "$(grep -c '^sketchshot: replay ' "$work/err")" = 1 ] && grep -qF -- "$want" "$work/err" ||
    { cat "$work/err"; fail "'$want' was not told in one line"; }
done
echo "replay ok"
