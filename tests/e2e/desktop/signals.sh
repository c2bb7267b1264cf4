#!/usr/bin/env bash
# Ctrl+C and SIGTERM end a session of every mode cleanly: exit code 0, the summary line naming
# the signal, and the game log closed with its last line. Runs under a virtual display (for the
# windowed case).
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fails=0
for mode in headless offscreen windowed; do
  for sig in INT TERM; do
    data=$work/$mode-$sig
    flag=--$mode
    [ "$mode" = windowed ] && flag=""
    # shellcheck disable=SC2086
    "$game" $flag --frames 100000000 --seed 3 --data-dir "$data" >"$work/out" 2>"$work/err" &
    pid=$!
    # Running once the loading panel has opened (its first frame writes First_Login).
    for _ in $(seq 200); do
      grep -qs First_Login "$data/events.jsonl" && break
      sleep 0.05
    done
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    if [ "$rc" != 0 ] || ! grep -q "^sketchshot: $mode session of .*, stopped by SIG$sig$" "$work/out" ||
      [ "$(tail -n 1 "$data/sketchshot.log" | grep -c 'session ended')" != 1 ]; then
      echo "FAIL: a $mode session on SIG$sig exited $rc:"; cat "$work/out" "$work/err"
      tail -n 3 "$data/sketchshot.log"; fails=$((fails + 1))
    fi
  done
done
[ "$fails" = 0 ] && echo "signals ok"
exit $((fails > 0))
