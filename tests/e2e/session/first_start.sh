#!/usr/bin/env bash
# A fresh data folder, ten headless frames: the profile holds the first-start values and the
# event log holds First_Login (the loading panel has opened).
set -euo pipefail
game=$1 data=$2
rm -rf "$data"
mkdir -p "$data"
"$game" --headless --frames 10 --seed 1 --system-language German --data-dir "$data" >"$data.said" 2>&1 ||
  { echo "FAIL: the session exited $?:"; cat "$data.said"; exit 1; }
value() { sqlite3 "$data/profile.db" "select value from prefs where key = '$1'"; }
fail() { echo "FAIL: $*"; exit 1; }
[ "$(value FirstLoginGame)" = 2 ] || fail "FirstLoginGame is '$(value FirstLoginGame)'"
[ "$(value lang_2)" = German ] || fail "language is '$(value lang_2)'"
[ "$(value firstGame)" = 1 ] || fail "firstGame is '$(value firstGame)'"
[ "$(value LoginDays)" = 1 ] || fail "LoginDays is '$(value LoginDays)'"
[ "$(sqlite3 "$data/profile.db" "select count(*) from prefs where key like 'GiftItemAwardType_%'")" = 9 ] || fail "gift slots"
[ "$(sqlite3 "$data/profile.db" 'pragma integrity_check')" = ok ] || fail "integrity"
grep -q '"event":"First_Login"' "$data/events.jsonl" || fail "no First_Login event"
! grep -q '"First_CloseLogin"' "$data/events.jsonl" || fail "the loading panel closed too early"
echo "first start ok"
