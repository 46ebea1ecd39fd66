#!/usr/bin/env bash
# The attract mode in the real game under Xvfb: the cursor moved to the
# second row, half a minute with nothing pressed, then the demo with its
# label; a key brings back the same title; the game chosen next deals what
# a run without a demo deals, and ranking.dat ends as without one. Then
# --demo, which starts a demo at once.
# Usage: demo_e2e.sh GAME DEMO-LABEL COMPARE CLOSE
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

game=$(realpath -m "$1") label_tool=$(realpath -m "$2") compare=$(realpath -m "$3")
close_tool=$(realpath -m "$4")

. "$(dirname "$0")/e2e_common.sh"
e2e_begin demo import compare convert cmp

# The shipped data beside the binary, copied so that ranking.dat is fresh.
data=$(dirname "$game")
mkdir -p "$tmp/window" "$tmp/headless"
for d in img bgm demo; do
  [ -d "$data/$d" ] || fail "no $d/ beside the game"
  cp -r "$data/$d" "$tmp/window/" && cp -r "$data/$d" "$tmp/headless/"
done

# Expected pictures from headless runs, which never play a demo: the title
# on its second row, and a few seconds of the 2 Minutes game chosen there.
cat >"$tmp/headless/title.txt" <<'REPLAY'
10 0 0
5 8 0
20 0 0
REPLAY
cat >"$tmp/headless/game.txt" <<'REPLAY'
10 0 0
5 8 0
20 0 0
1 0 4
200 0 0
REPLAY
printf '20 0 0\n' >"$tmp/headless/title0.txt"
(cd "$tmp/headless" && "$game" --headless --replay title.txt --screenshot title.bmp &&
  "$game" --headless --replay title0.txt --screenshot title0.bmp &&
  rm -f ranking.dat && "$game" --headless --replay game.txt --screenshot game.bmp &&
  "$label_tool" label.bmp) || fail "the headless runs failed"
convert "$tmp/headless/title.bmp" -depth 8 "ppm:$tmp/title.ppm" &&
  convert "$tmp/headless/title0.bmp" -depth 8 "ppm:$tmp/title0.ppm" || fail "no title picture"

start_xvfb 24
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# Whether region ($1) of the window equals that of picture $2.
region_matches() {
  import -window "$window" "$tmp/shot.png" 2>/dev/null || return 1
  convert "$tmp/shot.png" -crop "$1" +repage "$tmp/shot-region.png"
  convert "$2" -crop "$1" +repage "$tmp/expected-region.png"
  [ "$(compare -metric AE "$tmp/shot-region.png" "$tmp/expected-region.png" null: 2>&1)" = 0 ]
}
label=64x16+424+0 panel=220x140+345+70 preview=32x64+15+40
demo_shown() {
  region_matches "$label" "$tmp/headless/label.bmp" && region_matches "$panel" "$tmp/headless/game.bmp"
}
# Whether the demo shows in one of $1 looks, $2 seconds apart.
demo_shows_within() {
  for _ in $(seq "$1"); do
    sleep "$2"
    demo_shown && return 0
  done
  return 1
}

start_game
sleep 0.5
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
tap Down
idle_from=$(date +%s%N)
demo_shows_within 90 0.5 || fail "no demo with its label within 45 s of idling on the title"
idled_ms=$((($(date +%s%N) - idle_from) / 1000000))
[ "$idled_ms" -ge 29000 ] || fail "the demo started after only $idled_ms ms"


# The key that ends the demo moves nothing: the title is on the second row.
tap Down
window_shows "$tmp/title.ppm" || fail "a key did not bring back the same title: $(cat "$tmp/compare.log")"

# The game chosen now deals as in a run that never showed a demo.
tap z
sleep 3
region_matches "$preview" "$tmp/headless/game.bmp" \
  || fail "the next game after a demo deals other pieces than without one"
"$close_tool" "$window" || fail "cannot ask the window to close"
expect_exit_zero "its window was closed" 40
cmp -s "$tmp/window/ranking.dat" "$tmp/headless/ranking.dat" \
  || fail "ranking.dat differs from a run without a demo"

# --demo starts one at once.
start_game --demo
demo_shows_within 20 0.25 || fail "--demo shows no demo within 5 s"
# Any key ends it, even one the game does not read.
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
tap a
window_shows "$tmp/title0.ppm" || fail "the A key did not end the demo: $(cat "$tmp/compare.log")"
"$close_tool" "$window" || fail "cannot ask the window to close"
expect_exit_zero "the demo's window was closed" 40

echo "PASS: a demo after 30 s idle and at once with --demo; the same title, deal and ranking after it"
