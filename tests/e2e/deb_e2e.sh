#!/usr/bin/env bash
# The Debian package: configured for /usr from the source tree, built with
# CPack, installed with dpkg -i, played as a normal user from an unrelated
# folder (ranking in that user's data folder), then removed with dpkg -r,
# leaving none of its files behind.
# Usage: deb_e2e.sh CMAKE SOURCE_DIR GAME REPLAY
# It installs into the machine's own /usr, so it runs only when asked for
# with PELUNDARIO_TEST_DEB=1 (CI sets it), as root.
# Exit 77 (skipped) when not asked for, not run as root, or while the game is
# not built.
set -uo pipefail

cmake=$1 source_dir=$2 game=$(realpath -m "$3") replay=$4

if [ "${PELUNDARIO_TEST_DEB:-}" != 1 ]; then
  echo "SKIP: this test installs and removes a .deb on this machine; set PELUNDARIO_TEST_DEB=1 to run it"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a .deb with dpkg needs root (run the tests as root, as CI does)"
  exit 77
fi
. "$(dirname "$0")/e2e_common.sh"
. "$(dirname "$0")/install_user.sh"
e2e_begin deb dpkg dpkg-deb dpkg-shlibdeps flock lintian

if dpkg-query -W -f='${Status}' pelundario 2>/dev/null | grep -q "ok installed"; then
  fail "a pelundario package is already installed on this machine; not replacing it"
fi
cpack=$(dirname "$cmake")/cpack
[ -x "$cpack" ] || fail "no cpack beside $cmake"

"$cmake" -S "$source_dir" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DPELUNDARIO_TESTS=OFF -DPELUNDARIO_BENCH=OFF \
  >"$tmp/configure.log" 2>&1 || fail "configuring the package tree failed: $(tail "$tmp/configure.log")"
"$cmake" --build "$tmp/build" -j 4 >"$tmp/build.log" 2>&1 \
  || fail "building the package tree failed: $(tail "$tmp/build.log")"
(cd "$tmp/build" && "$cpack" -G DEB >"$tmp/cpack.log" 2>&1) \
  || fail "cpack failed: $(tail "$tmp/cpack.log")"
deb=$(ls "$tmp"/build/pelundario_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb: $(tail "$tmp/cpack.log")"

dpkg-deb -f "$deb" Package Section Depends >"$tmp/fields" || fail "not a readable .deb"
grep -qx 'Section: games' "$tmp/fields" || fail "not in section games: $(cat "$tmp/fields")"
grep -q '^Depends:.*libsdl2' "$tmp/fields" || fail "no SDL2 dependency: $(cat "$tmp/fields")"
dpkg-deb -c "$deb" >"$tmp/contents" || fail "cannot list the .deb"
grep -q ' ./usr/games/pelundario$' "$tmp/contents" || fail "the package has no /usr/games/pelundario"
grep -q ' ./usr/share/pelundario/bgm/versus.mml$' "$tmp/contents" || fail "the package has no versus song"

# Lintian's errors and warnings, none allowed (its notes are only notes).
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 \
  || fail "lintian: $(grep -E '^[EW]: ' "$tmp/lintian.log" || cat "$tmp/lintian.log")"

# One package test on this machine at a time: dpkg has one database.
exec 9>/tmp/pelundario-deb-test.lock
flock -w 600 9 || fail "another package test holds the lock"
installed=""
remove_package() {
  [ -n "$installed" ] && dpkg -r pelundario >/dev/null 2>&1
  e2e_cleanup
}
trap remove_package EXIT
dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$tmp/dpkg.log")"
installed=1
dpkg -L pelundario >"$tmp/files"

player_setup
reference_trace "$game" "$replay"
play_installed /usr/games/pelundario "$replay"
[ -z "$(find /usr/share/pelundario /usr/games/pelundario -newer "$tmp/files" 2>/dev/null)" ] \
  || fail "the game wrote into its installed folders"
as_player /usr/games/pelundario-mml info /usr/share/pelundario/bgm/title.mml >/dev/null \
  || fail "the installed pelundario-mml cannot read the installed songs"

dpkg -r pelundario >"$tmp/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$tmp/dpkg.log")"
installed=""
left=""
while read -r path; do
  [ -f "$path" ] && left="$left $path"
done <"$tmp/files"
[ -z "$left" ] || fail "dpkg -r left files behind:$left"
[ ! -e /usr/share/pelundario ] || fail "dpkg -r left /usr/share/pelundario"

echo "PASS: $(basename "$deb") installed, played as a normal user, removed cleanly"
