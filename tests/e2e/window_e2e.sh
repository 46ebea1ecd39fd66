#!/usr/bin/env bash
# The game's window as a player meets it on desktops of several sizes: the
# scale it opens at, its picture pixel for pixel against the headless back
# buffer scaled up, fullscreen and back, a pause when the player leaves the
# game, and Ctrl+Q or the close box ending it with 0 and a saved ranking.
# Usage: window_e2e.sh GAME CLOSE COMPARE WM_FULLSCREEN CASE
#   CASE: scale2 | scale2-depth16 | scale5 | fullscreen | leave
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

game=$(realpath -m "$1") close_tool=$(realpath -m "$2") compare=$(realpath -m "$3")
wm_fullscreen=$(realpath -m "$4") case=$5

. "$(dirname "$0")/e2e_common.sh"
e2e_begin "window-$case" xwininfo xprop convert compare import
wm_pid=""
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; e2e_cleanup' EXIT

# The shipped data, copied so that each run has its own ranking.dat (the
# settings go to the scratch folder's XDG folders, openbox's to its home).
data=$(dirname "$game")
mkdir -p "$tmp/window" "$tmp/headless" "$tmp/home"
for d in img bgm; do
  cp -r "$data/$d" "$tmp/window/" && cp -r "$data/$d" "$tmp/headless/" || fail "no $data/$d"
done
export HOME="$tmp/home"

# headless NAME REPLAY-LINES: the back buffer after the replay, as NAME.bmp.
headless() {
  local name=$1
  shift
  printf '%s\n' "$@" >"$tmp/headless/$name.replay"
  (cd "$tmp/headless" && "$game" --headless --replay "$name.replay" --screenshot "$name.bmp" &&
    rm -f ranking.dat) || fail "the headless run $name exited with $?"
}
# scaled BMP SCALE WxH: the picture magnified by whole pixels (-scale copies
# pixels, it never blends at a whole factor), centred on black in WxH.
scaled() {
  local out="$tmp/$(basename "$1" .bmp)-x$2-$3.ppm"
  convert "$1" -scale "$(($2 * 100))%" -background black -gravity center -extent "$3" \
    -depth 8 "ppm:$out" || fail "cannot scale $1"
  echo "$out"
}
client_size() {
  xwininfo -id "$window" | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print w "x" h }'
}
# Waits up to ten seconds for the window's client area to become WxH: a
# window manager on a busy machine can take seconds to resize.
expect_size() {
  for _ in $(seq 200); do
    [ "$(client_size)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the window is $(client_size), not $1 ($2)"
}
# The window's pixels, read from the X server, equal the picture (a few
# frames may pass before they do).
expect_picture() {
  # Until the window manager has mapped it, a window cannot be read; on a
  # busy machine that may take seconds.
  for _ in $(seq 200); do
    xwininfo -id "$window" | grep -q 'Map State: IsViewable' && break
    sleep 0.1
  done
  window_shows "$1" 80 && return 0
  fail "the window does not show $2: $(cat "$tmp/compare.log") $(xwininfo -id "$window")"
}
start_openbox() {
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(cat "$tmp/openbox.log")"
}
expect_saved_ranking() {
  [ -f "$tmp/window/ranking.dat" ] || fail "no ranking.dat was written ($1)"
  [ "$(stat -c %s "$tmp/window/ranking.dat")" -eq 64 ] || fail "ranking.dat is not 64 bytes ($1)"
  rm -f "$tmp/window/ranking.dat"
}
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Half a second of the title screen, the cursor on its first row.
headless title "30 0 0"

case $case in
scale2 | scale2-depth16 | scale5)
  # The largest whole scale within 85% of the desktop: 1632 x 918 holds
  # 1280 x 720; 3264 x 1836 holds 3200 x 1800. At 16 bits per pixel every
  # scaled row goes through a conversion.
  screen=1920x1080 scale=2 depth=24
  [ "$case" = scale5 ] && screen=3840x2160 scale=5
  [ "$case" = scale2-depth16 ] && depth=16
  size=$((640 * scale))x$((360 * scale))
  start_xvfb "$depth" "$screen"
  start_game
  expect_size "$size" "scale $scale on $screen"
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  grep -q 'minimum size: 640 by 360' <<<"$hints" || fail "no 640 x 360 minimum: $hints"
  grep -q 'maximum size' <<<"$hints" && fail "the window cannot grow: $hints"
  expect_picture "$(scaled "$tmp/headless/title.bmp" "$scale" "$size")" "the title at scale $scale"
  if [ "$case" != scale5 ]; then
    xdotool windowfocus --sync "$window" || fail "cannot focus the window"
    xdotool key ctrl+q
    expect_exit_zero "Ctrl+Q on the title"
    expect_saved_ranking "Ctrl+Q"
  else
    "$close_tool" "$window" || fail "cannot ask the window to close"
    expect_exit_zero "its close box"
    expect_saved_ranking "the close box"
  fi
  echo "PASS: opened at scale $scale on $screen x $depth, pixel for pixel; closed with 0, ranking saved"
  ;;

fullscreen)
  # 85% of 2000 x 1200 holds scale 2; the whole screen scale 3, with black
  # bands of 40 and 60 pixels around it.
  start_xvfb 24 2000x1200
  start_openbox
  start_game
  expect_size 1280x720 "opened"
  windowed=$(scaled "$tmp/headless/title.bmp" 2 1280x720)
  full=$(scaled "$tmp/headless/title.bmp" 3 2000x1200)
  expect_picture "$windowed" "the title at scale 2"
  xdotool windowactivate --sync "$window" || fail "cannot activate the window"
  for toggle in F11 alt+Return; do
    xdotool key "$toggle"
    expect_size 2000x1200 "after $toggle"
    expect_picture "$full" "the fullscreen title after $toggle"
    xdotool key "$toggle"
    expect_size 1280x720 "after $toggle again"
    expect_picture "$windowed" "the windowed title after $toggle again"
  done
  # Made fullscreen by the window manager, not by a key of the game's.
  "$wm_fullscreen" "$window" on || fail "cannot ask for fullscreen"
  expect_size 2000x1200 "asked by the window manager"
  expect_picture "$full" "the title made fullscreen by the window manager"
  "$wm_fullscreen" "$window" off || fail "cannot ask for the window back"
  expect_size 1280x720 "given back by the window manager"
  expect_picture "$windowed" "the title given back by the window manager"
  # Resized by hand: the largest scale that fits, centred on black.
  xdotool windowsize "$window" 1500 900
  expect_size 1500x900 "resized"
  expect_picture "$(scaled "$tmp/headless/title.bmp" 2 1500x900)" "the resized title"
  xdotool windowsize "$window" 1000 700
  expect_size 1000x700 "resized smaller"
  expect_picture "$(scaled "$tmp/headless/title.bmp" 1 1000x700)" "the title at scale 1"
  xdotool key F11
  expect_size 2000x1200 "fullscreen before quitting"
  expect_picture "$full" "the fullscreen title"
  xdotool key ctrl+q
  expect_exit_zero "Ctrl+Q in fullscreen"
  expect_saved_ranking "Ctrl+Q in fullscreen"

  # The last choice is the next run's: fullscreen from F11, then a scale
  # and a window from the command line.
  settings="$XDG_CONFIG_HOME/pelundario/settings.ini"
  grep -Eq '^fullscreen *= *on' "$settings" 2>/dev/null || fail "fullscreen not remembered"
  start_game
  expect_size 2000x1200 "started again after quitting in fullscreen"
  expect_picture "$full" "the fullscreen title of the next run"
  xdotool windowactivate --sync "$window" || fail "cannot activate the window"
  xdotool key F11
  expect_size 1280x720 "a run started in fullscreen, after F11"
  expect_picture "$windowed" "the windowed title of a run started in fullscreen"
  # Never smaller than one picture, even for a window that opened fullscreen.
  xdotool windowsize "$window" 300 200
  expect_size 640x360 "dragged below 640 x 360 after starting fullscreen"
  expect_picture "$(scaled "$tmp/headless/title.bmp" 1 640x360)" "the title at the minimum"
  "$close_tool" "$window" || fail "cannot ask the window to close"
  expect_exit_zero "the close box"
  start_game --scale 1 --window
  expect_size 640x360 "--scale 1 --window"
  "$close_tool" "$window" || fail "cannot ask the window to close"
  expect_exit_zero "the close box"
  start_game
  expect_size 640x360 "started again after --scale 1 --window"
  expect_picture "$(scaled "$tmp/headless/title.bmp" 1 640x360)" "the title at scale 1"
  "$close_tool" "$window" || fail "cannot ask the window to close"
  expect_exit_zero "the close box"
  grep -Eq '^window_scale *= *1$' "$settings" && grep -Eq '^fullscreen *= *off' "$settings" \
    || fail "the command line's choice is not remembered: $(cat "$settings")"

  # A scale chosen on the options screen (its first row) while fullscreen
  # is the size the window comes back at.
  start_game --fullscreen
  expect_size 2000x1200 "--fullscreen"
  xdotool windowactivate --sync "$window" || fail "cannot activate the window"
  sleep 0.3
  for key in F1 Right Right Escape; do
    tap "$key"
    sleep 0.2
  done
  expect_size 2000x1200 "a new scale chosen while fullscreen"
  xdotool key F11
  expect_size 1920x1080 "leaving fullscreen after scale 3 was chosen"
  expect_picture "$(scaled "$tmp/headless/title.bmp" 3 1920x1080)" "the title at scale 3"
  xdotool key ctrl+q
  expect_exit_zero "Ctrl+Q"
  grep -Eq '^window_scale *= *3$' "$settings" && grep -Eq '^fullscreen *= *off' "$settings" \
    || fail "the options screen's scale is not remembered: $(cat "$settings")"
  echo "PASS: F11, Alt+Enter and the window manager to fullscreen and back, resized, pixel" \
    "for pixel; Ctrl+Q;" \
    "the last choice remembered"
  ;;

leave)
  # The PAUSE label over a game, and where it is in the scale-2 window.
  headless paused "10 0 0" "1 0 4" "100 0 0" "1 0 256" "5 0 0"
  convert "$tmp/headless/paused.bmp" -crop 80x16+200+200 +repage -scale 200% \
    "$tmp/pause-label.png" || fail "cannot cut the PAUSE label"
  label_region=160x32+400+400
  shot() { import -window "$window" "$tmp/$1.png" || fail "cannot take a screenshot"; }
  differing() { compare -metric AE "$tmp/$1.png" "$2" null: 2>&1; }
  expect_paused() {
    shot "$1-a"
    sleep 1.2  # the play clock would have moved on at least once
    shot "$1-b"
    [ "$(differing "$1-a" "$tmp/$1-b.png")" = 0 ] || fail "the game went on ($1)"
    convert "$tmp/$1-b.png" -crop "$label_region" +repage "$tmp/$1-label.png"
    [ "$(differing "$1-label" "$tmp/pause-label.png")" = 0 ] || fail "no PAUSE label ($1)"
  }
  expect_playing() {
    shot "$1-a"
    sleep 1.2
    shot "$1-b"
    [ "$(differing "$1-a" "$tmp/$1-b.png")" = 0 ] && fail "the game does not run ($1)"
    return 0
  }

  start_xvfb 24 1920x1080
  start_openbox
  start_game
  expect_size 1280x720 "opened"
  xdotool windowactivate --sync "$window" || fail "cannot activate the window"
  sleep 0.3
  tap z
  sleep 0.5
  expect_playing "before leaving"

  xmessage -name other "another window" &
  other_pid=$!
  other=$(timeout 5 xdotool search --sync --classname '^other$' | head -n1)
  [ -n "$other" ] || fail "the other window did not appear"
  xdotool windowactivate --sync "$other" || fail "cannot activate the other window"
  sleep 0.3
  expect_paused "focus on another window"

  xdotool windowactivate --sync "$window" || fail "cannot come back to the window"
  sleep 0.3
  expect_paused "back, before Escape"
  tap Escape
  expect_playing "resumed with Escape"

  xdotool windowminimize --sync "$window" || fail "cannot minimise the window"
  sleep 0.3
  xdotool windowactivate --sync "$window" || fail "cannot restore the window"
  sleep 0.3
  expect_paused "minimised and restored"
  kill "$other_pid" 2>/dev/null

  xdotool key ctrl+q
  expect_exit_zero "Ctrl+Q while paused"
  expect_saved_ranking "Ctrl+Q while paused"
  echo "PASS: leaving the game for another window or minimising it pauses it; Ctrl+Q"
  ;;

*)
  fail "unknown case $case"
  ;;
esac
