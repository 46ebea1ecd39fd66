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
shot options
# The names of the three games, each kept under a name of its own, on a
# fixed date.
export SOURCE_DATE_EPOCH=1798848000
games=(endA endB endC) names=(Ana Jürgen Zoë)
for i in 0 1 2; do
  printf 'player_name = %s\n' "${names[$i]}" >name.ini
  ./pelundario --headless --replay "$here/screenshots/${games[$i]}.rep" --settings name.ini
done
shot ranking
shot names
# The title in German, as the language setting chooses it.
cp -r "$game/locale" "$work/"
printf 'language = de\n' >de.ini
./pelundario --headless --replay "$here/screenshots/title.rep" --settings de.ini --screenshot title-de.bmp
printf 'language = es\n' >es.ini
./pelundario --headless --replay "$here/screenshots/player-es.rep" --settings es.ini --screenshot player-es.bmp
printf 'language = es\nplayer_name = Nuria\n' >es.ini
./pelundario --headless --replay "$here/screenshots/player-page-es.rep" --settings es.ini \
  --screenshot player-page-es.bmp
for s in title game options ranking names title-de player-es player-page-es; do convert "$s.bmp" -strip "$out/screenshot-$s.png"; done
