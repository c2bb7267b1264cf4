#!/usr/bin/env bash
# ./run with no display: the player's arguments win (only --offscreen is added, and only when
# they choose no mode); with none, the automated player plays levels offscreen (two here, where
# SS_AUTOPLAY_LEVELS keeps the test short; three by default) and saves a picture of each panel
# it passes.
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

# No arguments: the automated player, with the pictures that the script promises.
env -u DISPLAY -u WAYLAND_DISPLAY SS_AUTOPLAY_LEVELS=2 SS_GAME="$game" "$work/run" >"$work/said" 2>&1
rc=$?
[ "$rc" = 0 ] || { fail "./run exited $rc"; cat "$work/said"; }
grep -qF "autoplay: 2 levels, 2 won, 0 lost" "$work/said" || { fail "the automated player did not win two levels"; cat "$work/said"; }
[ "$(grep -c '^level [0-9]* target ' "$work/said")" = 2 ] || { fail "not one line per level"; cat "$work/said"; }
for f in level1-loading level1-main level1-draw level1-play level1-win level2-select-target level2-win; do
  ls "$work/out/screenshots/"*-"$f.png" >/dev/null 2>&1 || fail "no out/screenshots/NNN-$f.png"
done
[ -e "$work/out/autoplay-profile/profile.db" ] || fail "the automated player did not keep its own profile"
[ ! -e "$work/xdg/sketchshot/profile.db" ] || fail "the automated player played on the player's profile"
[ "$fails" = 0 ] && echo "run script ok"
exit $((fails > 0))
