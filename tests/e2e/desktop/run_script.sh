#!/usr/bin/env bash
# ./run with no display: the player's arguments win (only --offscreen is added, and only when
# they choose no mode); with none, the automated session saves its two screenshots.
set -uo pipefail
game=$1 source=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp "$source/run" "$work/run"
export XDG_DATA_HOME=$work/xdg  # the automated session keeps its profile there, not at home
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# args | expected exit code | a line the output must hold
cases=(
  "--headless --frames 3|0|headless session of 3 frames"
  "--frames 10|0|offscreen session of 10 frames"
  "--offscreen --frames 4|0|offscreen session of 4 frames"
  "--ui-gallery --frames 2 --screenshot $work/gallery.png|0|offscreen session of 2 frames"
  "--no-such-flag|2|unknown option '--no-such-flag'"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args want line <<<"$c"
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY SS_GAME="$game" "$work/run" $args --data-dir "$work/data" >"$work/said" 2>&1
  rc=$?
  [ "$rc" = "$want" ] || { fail "./run $args exited $rc, not $want"; cat "$work/said"; }
  grep -qF -- "$line" "$work/said" || { fail "./run $args: no '$line' in its output"; cat "$work/said"; }
done
[ -s "$work/gallery.png" ] || fail "the gallery's screenshot is not where it was asked for"
[ ! -e "$work/out/screenshots" ] || fail "a run with arguments wrote the automated session's screenshots"

# No arguments: the automated session, with the screenshots that the script promises.
env -u DISPLAY -u WAYLAND_DISPLAY SS_GAME="$game" "$work/run" >"$work/said" 2>&1
rc=$?
[ "$rc" = 0 ] || { fail "./run exited $rc"; cat "$work/said"; }
grep -qF "offscreen session of 300 frames (5.00 s of game time)" "$work/said" || { fail "the automated session is not five seconds long"; cat "$work/said"; }
for f in loading main; do
  [ -s "$work/out/screenshots/$f.png" ] || fail "no out/screenshots/$f.png"
done
[ "$fails" = 0 ] && echo "run script ok"
exit $((fails > 0))
