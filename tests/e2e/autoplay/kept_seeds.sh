#!/usr/bin/env bash
# Plays every session of a list (kept_seeds.txt, lost_seeds.txt; four at once) and checks its last
# level's line.
set -uo pipefail
game=$1 list=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fails=0
n=0
while read -r seed levels words; do
  case $seed in '' | \#*) continue ;; esac
  n=$((n + 1))
  (
    "$game" --autoplay --headless --seed "$seed" --levels "$levels" --data-dir "$work/data-$n" \
      --log-level warning >"$work/out-$n" 2>&1
    echo $? >"$work/rc-$n"
  ) &
  echo "$seed $levels $words" >"$work/case-$n"
  [ $((n % 4)) = 0 ] && wait
done <"$list"
wait
for i in $(seq 1 "$n"); do
  read -r seed levels words <"$work/case-$i"
  last=$(grep '^level ' "$work/out-$i" | tail -1)
  if [ "$(cat "$work/rc-$i")" != 0 ]; then
    echo "FAIL: seed $seed, $levels levels: exited $(cat "$work/rc-$i")"; tail -5 "$work/out-$i"; fails=$((fails + 1))
  elif [ "$(grep -c '^level ' "$work/out-$i")" != "$levels" ]; then
    echo "FAIL: seed $seed: $levels level lines expected"; cat "$work/out-$i"; fails=$((fails + 1))
  elif ! grep -qF -- "$words" <<<"$last"; then
    echo "FAIL: seed $seed, $levels levels: the last line should hold '$words': $last"; fails=$((fails + 1))
  elif ! grep -q ', 0 shots at non-targets$' "$work/out-$i"; then
    echo "FAIL: seed $seed: a shot at a non-target"; grep '^autoplay:' "$work/out-$i"; fails=$((fails + 1))
  fi
done
[ "$fails" = 0 ] && echo "$n kept sessions ok"
exit $((fails > 0))
