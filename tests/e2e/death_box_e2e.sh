#!/usr/bin/env bash
# The real game in a virtual X server whose folder cannot take ranking.dat
# (a folder of that name is in the way): a finished game shows the "death"
# box, and a SIGTERM while it is up (a logout) still ends the game at once,
# with exit code 0, the box gone and the failed shutdown save told on stderr.
# A SIGHUP (the terminal closing) does the same.
# Usage: death_box_e2e.sh GAME [TERM|HUP]
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

game=$(realpath -m "$1")
signal=${2:-TERM}

. "$(dirname "$0")/e2e_common.sh"
e2e_begin death_box pgrep

mkdir -p "$tmp/window/ranking.dat"
copy_game_data "$tmp/window"
# Endless chosen, Down held: the field overflows after about eight seconds
# with a score that enters the ranking, whose save then fails.
printf '20 0 0\n1 0 4\n3000 8 0\n' >"$tmp/drop.replay"

start_xvfb 24
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

start_game --replay "$tmp/drop.replay" 2>"$tmp/stderr.txt"
# SDL shows the box from a child process of the game.
box=""
for _ in $(seq 300); do
  box=$(pgrep -P "$game_pid")
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no death box appeared: $(cat "$tmp/stderr.txt")"
sleep 0.5
kill -"$signal" "$game_pid"
expect_exit_zero "SIG$signal with the death box up" 20
grep -q death "$tmp/stderr.txt" || fail "the failed shutdown save was not told: $(cat "$tmp/stderr.txt")"
kill -0 "$box" 2>/dev/null && fail "the death box outlived the game"

echo "PASS: a SIG$signal ended the game while the death box was up"
