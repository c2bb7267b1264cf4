#!/usr/bin/env bash
# The window on a 1366 × 768 virtual display: its first size fits the screen at 9 : 16, it has
# its title, icon and minimum size, it opens again where the player left it, keys toggle
# fullscreen and quit, a landscape window letterboxes the canvas, losing the focus pauses the
# game at near-zero CPU, and the sound card's absence takes one line. Run under xvfb-run.
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# A window manager, as on a desktop: it frames, places, maximises and minimises windows.
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
sleep 0.5

start() {  # start ARGS...: runs the game in a window; sets pid and win
  "$game" --data-dir "$work/data" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$pid" --name '^Sketch Shot$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && grep -qs First_Login "$work/data/events.jsonl" && break
    sleep 0.1
  done
  [ -n "$win" ] || { fail "no window"; cat "$work/err"; }
}
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'; }
quit() {  # quits with Ctrl+Q and checks that the session ended well
  # The window is looked up again before each try: a busy window manager may still be handing
  # the game a new frame, and a key sent to a stale id is lost.
  for _ in 1 2 3; do
    win=$(xdotool search --pid "$pid" --name '^Sketch Shot$' 2>/dev/null | tail -n 1)
    [ -n "$win" ] && xdotool key --window "$win" ctrl+q 2>/dev/null
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "Ctrl+Q did not end the session"
    kill -TERM "$pid"
  fi
  wait "$pid"
  local rc=$?
  [ "$rc" = 0 ] || { fail "exit code $rc after Ctrl+Q"; cat "$work/err"; }
  grep -q '^sketchshot: windowed session' "$work/out" || fail "no summary line after Ctrl+Q"
}
until_true() {  # until_true CMD...: retries CMD for up to 5 s (a loaded machine is slow to map)
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
size_is() { read -r _ _ gw gh <<<"$(geometry)"; [ "$gw x $gh" = "$1" ]; }
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }  # CPU time in ticks (1/100 s)

# A first start: 9 : 16, as large as fits, wholly on the screen; title, icon, minimum size.
start
read -r x y w h <<<"$(geometry)"
[ $((h * 9)) -ge $((w * 16 - 16)) ] && [ $((h * 9)) -le $((w * 16 + 16)) ] || fail "the first window is $w x $h, not 9:16"
[ "$h" -ge 600 ] && [ $((y + h)) -le 768 ] && [ "$y" -ge 0 ] || fail "the first window ($w x $h at $x, $y) does not fit a 768-high screen"
props=$(xprop -id "$win" WM_NAME WM_NORMAL_HINTS _NET_WM_ICON)
grep -q '"Sketch Shot"' <<<"$props" || fail "no title"
grep -q 'Icon (128 x 128)' <<<"$props" || fail "no icon"
grep -q 'minimum size: 270 by 480' <<<"$props" || fail "no minimum size"
# No sound card here: one line of ours says so, and ALSA's own complaints stay silent.
! grep -q '^ALSA lib' "$work/err" || fail "ALSA's chatter reached stderr"
grep -q 'Audio: ' "$work/err" || fail "no line about the sound"

# Minimising pauses: the game stands still at near-zero CPU, and restoring it brings it back.
xdotool windowminimize "$win"
sleep 0.5
before=$(cpu)
sleep 2
used=$(($(cpu) - before))
[ "$used" -le 10 ] || fail "a minimised game used $used ticks of CPU in 2 s"
xdotool windowactivate "$win" 2>/dev/null || xdotool windowmap "$win"
until_true grep -q 'resuming' "$work/err"
grep -q 'pausing' "$work/err" && grep -q 'resuming' "$work/err" || fail "no pause and resume"

# F11 and Alt+Enter toggle fullscreen, which fills the screen; the window the player placed is
# what is remembered.
xdotool windowmove "$win" 100 40
sleep 0.6
read -r px py _ _ <<<"$(geometry)"
xdotool key --window "$win" F11
until_true size_is "1366 x 768"
read -r _ _ fw fh <<<"$(geometry)"
[ "$fw x $fh" = "1366 x 768" ] || fail "fullscreen is $fw x $fh"
xdotool key --window "$win" alt+Return
until_true size_is "$w x $h"
read -r _ _ bw bh <<<"$(geometry)"
[ "$bw x $bh" = "$w x $h" ] || fail "back from fullscreen the window is $bw x $bh, not $w x $h"
quit

# The next start opens where the player left it.
start
read -r x2 y2 w2 h2 <<<"$(geometry)"
[ "$x2 $y2 $w2 $h2" = "$px $py $w $h" ] || fail "the window came back at $x2, $y2, $w2 x $h2, not $px, $py, $w x $h"
quit

# A landscape window: the picture is the whole window (the canvas letterboxed in it).
start --window 960x540 --screenshot "$work/landscape.png" --at-frame 5
for _ in $(seq 50); do [ -s "$work/landscape.png" ] && break; sleep 0.1; done
quit
[ "$(od -An -tu1 -j16 -N8 "$work/landscape.png" | tr -s ' ')" = " 0 0 3 192 0 0 2 28" ] || fail "the landscape picture is not 960 x 540"
[ "$fails" = 0 ] && echo "window ok"
exit $((fails > 0))
