#!/usr/bin/env bash
# The real game in a virtual X server: its window, its title screen picture
# against the headless run's back buffer, and a clean exit on close.
# Usage: title_e2e.sh GAME PICTURES CLOSE COMPARE DEPTH
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

game=$1 pictures=$2 close_tool=$3 compare=$4 depth=$5

. "$(dirname "$0")/e2e_common.sh"
e2e_begin title xwininfo xprop convert

# Both runs see the same generated pictures and no songs: an empty bgm/
# makes the working directory the game's data folder.
mkdir -p "$tmp/headless/bgm" "$tmp/window/bgm"
"$pictures" "$tmp/headless" || fail "cannot generate the test pictures"
cp -r "$tmp/headless/img" "$tmp/window/"

# Down is tapped twice: the cursor ends on the third row.
cat >"$tmp/headless/replay.txt" <<'REPLAY'
# title screen, Down twice
5 0 0
5 8 0
5 0 0
5 8 0
10 0 0
REPLAY
# The headless run must need no display at all.
(cd "$tmp/headless" && unset DISPLAY WAYLAND_DISPLAY &&
  "$game" --headless --replay replay.txt --frames 30 --screenshot expected.bmp) ||
  fail "the headless run exited with $?"
convert "$tmp/headless/expected.bmp" -depth 8 "ppm:$tmp/expected.ppm" || fail "no headless screenshot"

start_xvfb "$depth"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

start_game
xprop -id "$window" WM_NAME | grep -qx 'WM_NAME(STRING) = "Pelundario"' \
  || fail "title is $(xprop -id "$window" WM_NAME)"
geometry=$(xwininfo -id "$window")
# 85% of a 1024 x 768 desktop holds no more than scale 1.
grep -q 'Width: 640$' <<<"$geometry" && grep -q 'Height: 360$' <<<"$geometry" \
  || fail "client area is not 640 x 360: $geometry"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 640 by 360' <<<"$hints" || fail "the window can shrink below 640 x 360: $hints"

# The icon's key green is transparent, everything else opaque (ARGB words:
# width, height, then pixel (0, 0), (16, 16) and (31, 31)).
icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0 $1 $2 $530 $1025' _NET_WM_ICON)
[ "$icon" = "_NET_WM_ICON 32 32 0 $((0xFFC86432)) $((0xFF00FE00))" ] \
  || fail "window icon is not the keyed img/icon.bmp: $icon"

sleep 0.3
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
for _ in 1 2; do
  xdotool keydown Down
  sleep 0.1
  xdotool keyup Down
  sleep 0.1
done

window_shows "$tmp/expected.ppm" || fail "the window differs from the headless back buffer: $(cat "$tmp/compare.log")"

# A second game opens on the same spot and covers the first; once it has
# gone, the first must paint its uncovered title screen again by itself.
first_window=$window first_pid=$game_pid
mkdir -p "$tmp/window2/bgm" && cp -r "$tmp/window/img" "$tmp/window2/"
(cd "$tmp/window2" && exec "$game") &
cover_pid=$!
cover=""
for _ in $(seq 100); do
  cover=$(xdotool search --name '^Pelundario$' | grep -vx "$first_window" | head -n1)
  [ -n "$cover" ] && break
  sleep 0.05
done
[ -n "$cover" ] || fail "the covering window did not appear"
sleep 0.5
"$close_tool" "$cover" || fail "cannot close the covering window"
game_pid=$cover_pid
expect_exit_zero "the covering window was closed"
game_pid=$first_pid window=$first_window
window_shows "$tmp/expected.ppm" || fail "not repainted after being uncovered: $(cat "$tmp/compare.log")"

"$close_tool" "$window" || fail "cannot ask the window to close"
expect_exit_zero "its window was closed"

start_game
sleep 0.2
kill -TERM "$game_pid"
expect_exit_zero "SIGTERM"

echo "PASS: title screen at depth $depth matches the headless back buffer; clean exits"
