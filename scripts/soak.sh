#!/usr/bin/env bash
# The long headless run under ASan + UBSan: the game of build-fuzz/ (made by
# scripts/fuzz.sh) plays every mode and the ranking screen in turn, pairs
# dropped fast, for 100,000 and for FRAMES frames, and prints the peak
# resident size of each; memory that stays flat shows no growth per game.
# Fails on any sanitizer report or leak.
# Usage: scripts/soak.sh [FRAMES]   (default 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
game=$PWD/build-fuzz/game/pelundario
[ -x "$game" ] || { echo "no $game; run scripts/fuzz.sh first (or build its target pelundario)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r build-fuzz/game/img build-fuzz/game/bgm "$tmp/"
# Drop for 300 frames, then pick the next title row (0, 1, 2, 3 in turn):
# on the end screens the pulses do nothing and the decide leaves them.
awk -v total="$frames" 'BEGIN {
  print "# soak: every mode and the ranking screen in turn"
  for (n = 0; n < total; j++) {
    print "300 8 0"; print "20 0 0"; n += 320
    for (k = 0; k < 3; k++) { print "2 4 0"; print "2 0 0"; n += 4 }
    for (k = 0; k < j % 4; k++) { print "2 8 0"; print "2 0 0"; n += 4 }
    print "1 0 4"; n += 1
  }
}' >"$tmp/soak.replay"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for n in 100000 "$frames"; do
  rm -f "$tmp/ranking.dat"
  (cd "$tmp" && /usr/bin/time -f "%M %e" -o "$tmp/time.$n" "$game" --headless --replay soak.replay \
    --frames "$n" 2>"$tmp/err.$n") || { echo "the run of $n frames failed:"; cat "$tmp/err.$n"; exit 1; }
  [ -s "$tmp/err.$n" ] && { echo "the run of $n frames reported:"; cat "$tmp/err.$n"; exit 1; }
  read -r rss seconds <"$tmp/time.$n"
  echo "$n frames: peak RSS $rss KiB, $seconds s"
done
