#!/usr/bin/env bash
# A first start on a full disk (a tiny filesystem, filled): the game starts, says once that
# progress cannot be saved, plays on and exits 0; once the disk has room, the next start saves the
# profile. Needs root to mount the tiny filesystem; skipped (77) otherwise.
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work/tiny"
if ! mount -t tmpfs -o size=64k tmpfs "$work/tiny" 2>/dev/null; then
  echo "skipped: cannot mount a tiny filesystem here"
  exit 77
fi
trap 'umount "$work/tiny" 2>/dev/null' EXIT
mkdir -p "$work/tiny/data"
dd if=/dev/zero of="$work/tiny/filler" bs=4k 2>/dev/null  # fills it: "No space left"
"$game" --headless --frames 120 --system-language English --data-dir "$work/tiny/data" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: exit code $rc"; cat "$work/err"; exit 1; }
told=$(grep -c 'cannot save\|cannot be saved' "$work/err")
# One line from the store when saving stops, one from the program at the start.
[ "$told" -le 2 ] && [ "$told" -ge 1 ] || { echo "FAIL: told $told times"; cat "$work/err"; exit 1; }
full=$(grep -c 'database or disk is full' "$work/err")
[ "$full" -le 2 ] || { echo "FAIL: $full 'disk is full' lines"; exit 1; }

rm -f "$work/tiny/filler"  # room again
"$game" --headless --frames 30 --system-language English --data-dir "$work/tiny/data" >"$work/out2" 2>"$work/err2"
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: second start exit code $rc"; cat "$work/err2"; exit 1; }
if grep -q 'cannot be saved' "$work/err2"; then echo "FAIL: still not saving"; cat "$work/err2"; exit 1; fi
first=$(sqlite3 "$work/tiny/data/profile.db" "select value from prefs where key='FirstLoginGame'")
[ "$first" = 2 ] || { echo "FAIL: the profile holds FirstLoginGame=$first"; exit 1; }
echo "full disk ok"
