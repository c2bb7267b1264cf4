#!/usr/bin/env bash
# Exit codes of the program: 0 done, 2 a bad command line, 1 a start-up that cannot go on; each
# failure says why in one line on stderr.
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fails=0
# environment | args | expected exit code | what stderr must hold ("" for nothing)
cases=(
  "|--no-such-flag|2|unknown option '--no-such-flag'"
  "|--frames ten|2|--frames needs a whole number"
  "|--max-fps -5|2|--max-fps needs a whole number"
  "|--autoplay --levels 0|2|--levels needs a whole number from 1"
  "|--levels 3|2|--levels goes with --autoplay"
  "|--autoplay --headless --autoplay-shots x|2|--autoplay-shots needs pixels"
  "|--autoplay --offscreen --autoplay-shots /proc/no-such/shots|1|cannot make the pictures' folder /proc/no-such/shots"
  "|--replay x.rec --seed 3|2|--seed cannot go with --replay"
  "|--help|0|"
  "|--version|0|"
  "DISPLAY=:5917 WAYLAND_DISPLAY=|--frames 5|1|no display server answers at DISPLAY=:5917"
  "|--headless --frames 2 --assets $work/nowhere|1|the assets folder"
)
for c in "${cases[@]}"; do
  IFS='|' read -r envs args want line <<<"$c"
  # shellcheck disable=SC2086
  env $envs "$game" $args --data-dir "$work/data" >"$work/out" 2>"$work/err"
  rc=$?
  if [ "$rc" != "$want" ]; then
    echo "FAIL: '$envs $args' exited $rc, not $want"; cat "$work/out" "$work/err"; fails=$((fails + 1)); continue
  fi
  [ "$want" = 0 ] && continue
  n=$(grep -c '^sketchshot: ' "$work/err")
  if [ "$n" != 1 ] || ! grep -qF -- "$line" "$work/err"; then
    echo "FAIL: '$envs $args' should say one line holding '$line'; it said:"; cat "$work/err"; fails=$((fails + 1))
  fi
done
[ "$fails" = 0 ] && echo "exit codes ok"
exit $((fails > 0))
