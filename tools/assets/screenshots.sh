#!/usr/bin/env bash
# Retakes the README's screenshots from a built game: screenshots.sh GAME_DIR
# (the folder holding pelundario, img/ and bgm/, e.g. build/game). The games
# are replays; three Endless games fill the ranking before it is shown. Runs
# in a scratch copy, so the game folder's ranking.dat is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(cd "${1:?usage: screenshots.sh GAME_DIR}" && pwd)
out="$here/../../docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game/pelundario" "$game/img" "$game/bgm" "$work/"
cd "$work"
shot() { ./pelundario --headless --replay "$here/screenshots/$1.rep" --screenshot "$1.bmp"; }
shot title
shot game
for g in endA endB endC; do ./pelundario --headless --replay "$here/screenshots/$g.rep"; done
shot ranking
for s in title game ranking; do convert "$s.bmp" -strip "$out/screenshot-$s.png"; done
