#!/usr/bin/env bash
# A profile that cannot be read is kept aside and a fresh one starts; the player is told in one
# line on stderr (stdout keeps only the summary), and the session ends well.
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work/data"
head -c 4096 /dev/urandom >"$work/data/profile.db"
"$game" --headless --frames 5 --data-dir "$work/data" >"$work/out" 2>"$work/err"
rc=$?
fail() { echo "FAIL: $*"; cat "$work/out" "$work/err"; exit 1; }
[ "$rc" = 0 ] || fail "exit code $rc"
[ "$(grep -c 'saved profile could not be read' "$work/err")" = 1 ] || fail "no notice on stderr"
! grep -q 'could not be read' "$work/out" || fail "the notice went to stdout"
[ "$(grep -c . "$work/out")" = 1 ] || fail "stdout holds more than the summary line"
ls "$work/data" | grep -q '^profile.db.damaged-' || fail "the damaged profile was not kept: $(ls "$work/data")"
echo "damaged profile ok"
