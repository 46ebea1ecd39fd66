#!/usr/bin/env bash
# The real game in a virtual X server with SDL's disk audio driver: choose
# Endless with the keyboard, play a few seconds, check that the window shows
# the play screen, close it, and check the exit code and ranking.dat.
# Usage: game_e2e.sh GAME CLOSE
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

game=$(realpath -m "$1") close_tool=$(realpath -m "$2")

. "$(dirname "$0")/e2e_common.sh"
e2e_begin game import compare convert

# The shipped data beside the binary, copied so that ranking.dat is fresh.
copy_game_data "$tmp/window" "$tmp/headless"

# The expected play screen: a headless game a few seconds in (211 frames).
cat >"$tmp/headless/replay.txt" <<'REPLAY'
# title, choose Endless, play
10 0 0
1 0 4
200 0 0
REPLAY
(cd "$tmp/headless" && "$game" --headless --replay replay.txt --screenshot expected.bmp) \
  || fail "the headless run exited with $?"

start_xvfb 24
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw"


start_game
sleep 0.5
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
# A fresh game's cursor is on Endless; Z chooses it.
tap z
for key in Left Left Right x Right; do
  sleep 0.3
  tap "$key"
done
sleep 1

# The "how to play" panel of the play background is the same in any game.
region=220x140+345+70
import -window "$window" "$tmp/window.png" || fail "cannot take a screenshot"
convert "$tmp/window.png" -crop "$region" +repage "$tmp/window-region.png"
convert "$tmp/headless/expected.bmp" -crop "$region" +repage "$tmp/expected-region.png"
differing=$(compare -metric AE "$tmp/window-region.png" "$tmp/expected-region.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the window does not show the play screen ($differing pixels differ)"

"$close_tool" "$window" || fail "cannot ask the window to close"
expect_exit_zero "its window was closed" 40
[ -f "$tmp/window/ranking.dat" ] || fail "no ranking.dat was written"
size=$(stat -c %s "$tmp/window/ranking.dat")
[ "$size" -eq 64 ] || fail "ranking.dat has $size bytes, not 64"
[ -s "$tmp/sound.raw" ] || fail "nothing was played on the disk audio device"

# A replay played in the window, recorded again: it reaches the play screen
# without a key pressed, and the recording replays the same game headless.
rm -f "$tmp/window/ranking.dat"
start_game --replay "$tmp/headless/replay.txt" --record rec.replay
sleep 4.5
import -window "$window" "$tmp/replayed.png" || fail "cannot take a screenshot"
convert "$tmp/replayed.png" -crop "$region" +repage "$tmp/replayed-region.png"
differing=$(compare -metric AE "$tmp/replayed-region.png" "$tmp/expected-region.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the replay did not reach the play screen ($differing pixels differ)"
"$close_tool" "$window" || fail "cannot ask the window to close"
expect_exit_zero "the replay's window was closed" 40
(cd "$tmp/headless" && "$game" --headless --replay "$tmp/window/rec.replay" --frames 211 \
  --screenshot recorded.bmp && rm -f ranking.dat) || fail "the recording does not replay"
differing=$(compare -metric AE "$tmp/headless/recorded.bmp" "$tmp/headless/expected.bmp" null: 2>&1)
[ "$differing" = 0 ] || fail "the recording replays another game ($differing pixels differ)"

# A signal while paused, without any sound device: saved, exit 0 in a second.
rm -f "$tmp/window/ranking.dat"
export SDL_AUDIODRIVER=no-such-driver
start_game
sleep 0.5
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
tap z
sleep 0.5
tap Escape
sleep 0.3
kill -INT "$game_pid"
expect_exit_zero "SIGINT while paused" 20
[ -f "$tmp/window/ranking.dat" ] || fail "SIGINT did not save ranking.dat"

echo "PASS: Endless played in the window; closed and interrupted with 0; ranking.dat saved"
