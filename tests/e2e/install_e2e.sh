#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: every file a desktop needs is
# there and valid, and the installed game, started as a normal user from an
# unrelated folder, plays a replay headless exactly as the build's game does,
# keeps its ranking in the user's data folder and opens its title window.
# Usage: install_e2e.sh CMAKE BUILD_DIR GAME COMPARE CLOSE REPLAY
# Exit 77 (skipped) while the game binary does not exist yet.
set -uo pipefail

cmake=$1 build_dir=$2 game=$(realpath -m "$3") compare=$4 close_tool=$5 replay=$6

. "$(dirname "$0")/e2e_common.sh"
. "$(dirname "$0")/install_user.sh"
e2e_begin install appstreamcli man identify convert

prefix="$tmp/prefix"
"$cmake" --install "$build_dir" --prefix "$prefix" >"$tmp/install.log" 2>&1 \
  || fail "cmake --install failed: $(cat "$tmp/install.log")"
chmod -R a+rX "$prefix"

for f in bin/pelundario bin/pelundario-mml share/pelundario/img/title.bmp \
  share/pelundario/bgm/main.mml share/pelundario/bgm/versus.mml share/pelundario/demo/endless.replay share/applications/org.pelundario.pelundario.desktop \
  share/metainfo/org.pelundario.pelundario.metainfo.xml share/man/man6/pelundario.6.gz \
  share/man/man1/pelundario-mml.1.gz share/doc/pelundario/copyright \
  share/doc/pelundario/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
[ -z "$(find "$prefix" -name ranking.dat)" ] || fail "a ranking.dat was installed"

desktop="$prefix/share/applications/org.pelundario.pelundario.desktop"
grep -qx 'Exec=pelundario' "$desktop" || fail "the desktop entry does not run plain pelundario"
grep -q '^Path=' "$desktop" && fail "the desktop entry still needs a Path="
grep -qx 'Icon=pelundario' "$desktop" || fail "the desktop entry names another icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
fi
# Not even a pedantic note (the network is not asked: its URLs are the project's).
appstreamcli validate --pedantic --no-net \
  "$prefix/share/metainfo/org.pelundario.pelundario.metainfo.xml" >"$tmp/appstream.log" 2>&1 \
  || fail "appstreamcli refuses the metainfo: $(cat "$tmp/appstream.log")"
grep -Eq '^[EWIP]: ' "$tmp/appstream.log" && fail "appstreamcli has notes: $(cat "$tmp/appstream.log")"
for page in man6/pelundario.6.gz man1/pelundario-mml.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page has roff warnings: $warnings"
done
# The texts that name the version name this one.
version=$("$prefix/bin/pelundario" --version | sed 's/^pelundario //')
grep -q "<release version=\"$version\"" \
  "$prefix/share/metainfo/org.pelundario.pelundario.metainfo.xml" \
  || fail "the metainfo has no release $version"
for page in man6/pelundario.6.gz man1/pelundario-mml.1.gz; do
  zcat "$prefix/share/man/$page" | grep -q "^\.TH .* \"Pelundario $version\"" \
    || fail "$page is not of version $version"
done
zcat "$prefix/share/doc/pelundario/changelog.gz" | head -n1 | grep -q "^pelundario ($version) " \
  || fail "the changelog's first entry is not version $version"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/pelundario.png"
  [ "$(identify -format '%w %h' "$icon" 2>/dev/null)" = "$size $size" ] \
    || fail "no ${size}x${size} icon at $icon"
done

player_setup
reference_trace "$game" "$replay"
play_installed "$prefix/bin/pelundario" "$replay"
as_player "$prefix/bin/pelundario" --help | grep -qx "  data      $prefix/share/pelundario" \
  || fail "--help does not name the installed data folder"

# The title window, as the player, from the unrelated folder: the installed
# pictures, the same picture as the headless back buffer.
printf '10 0 0\n' >"$tmp/elsewhere/title.replay"
chmod 644 "$tmp/elsewhere/title.replay"
as_player "$prefix/bin/pelundario" --headless --replay title.replay --screenshot title.bmp \
  || fail "no headless title"
convert "$tmp/elsewhere/title.bmp" -depth 8 "ppm:$tmp/expected.ppm" || fail "no title screenshot"
start_xvfb 24
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
as_player "$prefix/bin/pelundario" &
game_pid=$!
window=$(timeout 10 xdotool search --sync --name '^Pelundario$' | head -n1)
[ -n "$window" ] || fail "the installed game opened no window"
window_shows "$tmp/expected.ppm" || fail "the installed game's title differs: $(cat "$tmp/compare.log")"
"$close_tool" "$window" || fail "cannot ask the window to close"
expect_exit_zero "its window was closed"

echo "PASS: installed into $prefix; played and opened as $(as_player id -un) from an unrelated folder"
