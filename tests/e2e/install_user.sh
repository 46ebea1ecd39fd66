# Running an installed game as a player would: a normal user (nobody, when
# the tests run as root) with a home of its own in the scratch folder and
# none of the tester's XDG folders. Sourced after e2e_common.sh.

# Makes $tmp reachable for the player and gives it $tmp/home and
# $tmp/elsewhere, an unrelated working folder.
player_setup() {
  mkdir -p "$tmp/home" "$tmp/elsewhere"
  chmod 755 "$tmp"
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || fail "setpriv is not installed"
    chown nobody:nogroup "$tmp/home" "$tmp/elsewhere"
  fi
}

# Runs a command as the player in $tmp/elsewhere.
as_player() {
  local run=(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$tmp/home")
  if [ "$(id -u)" -eq 0 ]; then
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
  fi
  (cd "$tmp/elsewhere" && exec "${run[@]}" "$@")
}

# The reference game: the same replay played in a copy of the build's game
# folder, as every replay has always been played. Writes $tmp/ref/ref.jsonl.
reference_trace() {
  local build_game=$1 replay=$2
  mkdir -p "$tmp/ref"
  cp -r "$(dirname "$build_game")/img" "$(dirname "$build_game")/bgm" "$tmp/ref/"
  (cd "$tmp/ref" && "$build_game" --headless --replay "$replay" --trace ref.jsonl) \
    || fail "the build's game does not play the replay"
}

# Plays the replay headless as the player with the installed game and checks
# the trace against the reference and the ranking's place in the player's
# home.
play_installed() {
  local installed=$1 replay=$2
  cp "$replay" "$tmp/elsewhere/game.replay" && chmod 644 "$tmp/elsewhere/game.replay"
  as_player "$installed" --headless --replay game.replay --trace game.jsonl \
    || fail "the installed game exited with $? from an unrelated folder"
  cmp -s "$tmp/elsewhere/game.jsonl" "$tmp/ref/ref.jsonl" \
    || fail "the installed game played another game than the build's"
  local ranking="$tmp/home/.local/share/pelundario/ranking.dat"
  [ -f "$ranking" ] || fail "no ranking in the player's data folder: $(find "$tmp/home")"
  [ "$(stat -c %s "$ranking")" -eq 64 ] || fail "the player's ranking.dat is not 64 bytes"
  [ "$(ls "$tmp/elsewhere" | sort | tr '\n' ' ')" = "game.jsonl game.replay " ] \
    || fail "the game wrote into its working folder: $(ls "$tmp/elsewhere")"
}
