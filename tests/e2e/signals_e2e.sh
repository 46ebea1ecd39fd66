#!/usr/bin/env bash
# The real game in a virtual X server, ended by signals in the places where
# a quit used to hang or lose the close-time save:
# - a SIGTERM while the sound device is still opening (SDL's disk driver
#   writing into a FIFO nobody reads) ends the game within two seconds;
# - a SIGHUP (the terminal closing) ends it as SIGTERM does: exit 0, and the
#   --scale choice saved in the settings;
# - with ranking.dat.lock kept by another process the game still starts,
#   and a SIGTERM ends it within a few seconds.
# A FIFO as gamecontrollerdb.txt in the settings folder throughout: the
# window must still open.
# Usage: signals_e2e.sh GAME
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

game=$(realpath -m "$1")

. "$(dirname "$0")/e2e_common.sh"
e2e_begin signals flock

copy_game_data "$tmp/window"

start_xvfb 24
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

mkdir -p "$tmp/config/pelundario"
mkfifo "$tmp/config/pelundario/gamecontrollerdb.txt"

# The sound device blocks in its open for as long as nobody reads the FIFO.
mkfifo "$tmp/sound.fifo"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.fifo" start_game 2>"$tmp/stderr.txt"
sleep 1
kill -TERM "$game_pid"
expect_exit_zero "SIGTERM while the sound device was opening" 40

# A hang-up on the title: the command line's scale is remembered.
start_game --scale 1 2>"$tmp/stderr.txt"
sleep 1
kill -HUP "$game_pid"
expect_exit_zero "SIGHUP on the title" 40
grep -q '^window_scale = 1$' "$tmp/config/pelundario/settings.ini" ||
  fail "the close-time save did not run: $(cat "$tmp/config/pelundario/settings.ini" 2>&1)"

# Another process keeps the ranking's lock for the whole run.
flock "$tmp/window/ranking.dat.lock" sleep 60 &
locker=$!
sleep 0.3
start_game 2>"$tmp/stderr.txt"
sleep 1
kill -TERM "$game_pid"
expect_exit_zero "SIGTERM with the ranking's lock kept elsewhere" 80
kill "$locker" 2>/dev/null
grep -q 'ranking.dat.lock is held by another process' "$tmp/stderr.txt" ||
  fail "the unsaved ranking was not told: $(cat "$tmp/stderr.txt")"

echo "PASS: quits ended the game with a stuck sound device, on SIGHUP and with a busy lock"
