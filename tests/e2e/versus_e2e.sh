#!/usr/bin/env bash
# Versus at one keyboard, in a virtual X server: --versus --record opens the
# setup screen, the left half (A) and the right half (Left) join, G starts
# the match, both players steer their pairs and the left one drops until
# its board tops out. The recording, replayed headless, shows the setup,
# both boards moved by their own players and a round won.
# Usage: versus_e2e.sh GAME CLOSE
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

game=$(realpath -m "$1") close_tool=$(realpath -m "$2")

. "$(dirname "$0")/e2e_common.sh"
e2e_begin versus

copy_game_data "$tmp/window"

start_xvfb 24
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw"

start_game --versus --record rec.replay
sleep 0.5
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
sleep 0.3
tap a
sleep 0.2
tap Left
sleep 0.2
tap g
# The count-in, then the first pairs.
sleep 2.8
for key in a Right a Right; do
  tap "$key"
  sleep 0.2
done
# The left player drops pair after pair into the same column.
xdotool keydown s
sleep 14
xdotool keyup s
sleep 0.5

"$close_tool" "$window" || fail "cannot ask the window to close"
expect_exit_zero "its window was closed" 40
[ -s "$tmp/window/rec.replay" ] || fail "no recording was written"
head -n2 "$tmp/window/rec.replay" | tr '\n' ' ' | grep -q '^versus setup ' \
  || fail "the recording is no versus run through the setup: $(head -n3 "$tmp/window/rec.replay")"

(cd "$tmp/window" && "$game" --headless --replay rec.replay --trace trace.jsonl) \
  || fail "the recording does not replay"
python3 - "$tmp/window/trace.jsonl" <<'CHECK' || fail "the replayed match is not what was played"
import json, sys
setup = play = False
moved = [False, False]
won = 0
for line in open(sys.argv[1]):
    frame = json.loads(line)
    setup = setup or frame["state"] == 11
    if frame["state"] != 13:
        continue
    play = True
    left, right = frame["players"]
    # Pairs spawn in column 3: the left player steered left, the right one right.
    moved[0] = moved[0] or left["pivot"][0] < 3
    moved[1] = moved[1] or right["pivot"][0] > 3
    won = max(won, left["rounds"] + right["rounds"])
for ok, what in ((setup, "the setup screen"), (play, "the match"), (moved[0], "the left board move"),
                 (moved[1], "the right board move"), (won > 0, "a round won")):
    if not ok:
        sys.exit("the replay never showed " + what)
CHECK
echo "PASS"
