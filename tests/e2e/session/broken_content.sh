#!/usr/bin/env bash
# A language file with a line without "=" stops the start-up with one line naming the file and
# the line, exits non-zero, and writes nothing to the profile.
set -uo pipefail
game=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp -r "$assets" "$work/assets"
printf '\nthis line has no equals sign' >>"$work/assets/Language/English.txt"
"$game" --headless --frames 5 --system-language English --data-dir "$work/data" --assets "$work/assets" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -ne 0 ] || { echo "FAIL: exit code 0"; exit 1; }
lines=$(grep -c '^sketchshot: ' "$work/err")
[ "$lines" = 1 ] || { echo "FAIL: $lines error lines"; cat "$work/err"; exit 1; }
grep '^sketchshot: ' "$work/err" | grep -q 'Language/English' || { echo "FAIL: the line does not name the file"; cat "$work/err"; exit 1; }
keys=$(sqlite3 "$work/data/profile.db" 'select count(*) from prefs' 2>/dev/null || echo 0)
[ "$keys" = 0 ] || { echo "FAIL: the profile holds $keys keys"; exit 1; }
echo "broken content ok"
