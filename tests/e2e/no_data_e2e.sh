#!/usr/bin/env bash
# A game that finds no img/ and bgm/ anywhere: one line on stderr naming the
# folders searched, the same text in a message box on the display, and exit
# status 1 once the box is closed.
# Usage: no_data_e2e.sh GAME CLOSE INSTALLED_DATA_DIR
# Exit 77 (skipped) while the game is not built, or when the game is
# installed on this machine (its compiled-in folder then holds the data).
set -uo pipefail

game=$(realpath -m "$1") close_tool=$2 installed=$3

. "$(dirname "$0")/e2e_common.sh"
e2e_begin no-data xwininfo
if [ -d "$installed/img" ] && [ -d "$installed/bgm" ]; then
  echo "SKIP: the game is installed in $installed"
  exit 77
fi

mkdir -p "$tmp/bin" "$tmp/elsewhere"
cp "$game" "$tmp/bin/pelundario"
start_xvfb 24
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
(cd "$tmp/elsewhere" && exec "$tmp/bin/pelundario" 2>"$tmp/err") &
game_pid=$!
box=""
for _ in $(seq 100); do
  box=$(xwininfo -root -tree | awk '/"Pelundario"/ {print $1; exit}')
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || fail "no message box appeared; stderr: $(cat "$tmp/err")"
kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for its message box"
"$close_tool" "$box" || fail "cannot close the message box"
for _ in $(seq 40); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.05
done
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 1 ] || fail "the game exited with $code, not 1"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "not one line on stderr: $(cat "$tmp/err")"
for folder in "$tmp/elsewhere" "$tmp/bin" "$tmp/share/pelundario" "$installed"; do
  grep -qF "$folder" "$tmp/err" || fail "stderr does not name $folder: $(cat "$tmp/err")"
done
[ -z "$(ls "$tmp/elsewhere")" ] || fail "the game wrote into its working folder"

echo "PASS: no data: one line, a message box, exit 1"
