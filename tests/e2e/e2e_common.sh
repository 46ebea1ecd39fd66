# What the end-to-end scripts share: the skip while the game is not built,
# a scratch folder cleaned on exit, the game's data copied in, a virtual X server, starting the game,
# pressing keys, comparing its window and ending it. Sourced with "game" set to the binary's path.

fail() { echo "FAIL: $*"; exit 1; }

# Exits 77 (skipped) while the game binary does not exist yet; fails when a
# named tool is missing.
e2e_begin() {
  local name=$1
  shift
  if [ ! -x "$game" ]; then
    echo "SKIP: the game binary $game is not built"
    exit 77
  fi
  for tool in Xvfb xdotool timeout "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/pelundario-e2e-$name.XXXXXX")
  xvfb_pid="" game_pid=""
  trap e2e_cleanup EXIT
  # The tester's own settings and rankings stay out of the game under test.
  export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data-home"
  # The windowed game speaks the locale's language; the pictures compared
  # are the English ones.
  export LC_ALL=C.UTF-8
  unset LANGUAGE
}

e2e_cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}

# A virtual X server of the given depth (and size, default 1024x768) on a
# free display; exports DISPLAY.
start_xvfb() {
  local depth=$1 size=${2:-1024x768}
  Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset 3>"$tmp/display" \
    2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
  done
  [ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
  export DISPLAY=":$(head -n1 "$tmp/display")"
  unset WAYLAND_DISPLAY
}

# Copies the pictures and songs beside the game into each folder given, made
# where missing, so that a game started there finds its data; a build
# without one of them still runs.
copy_game_data() {
  local data dir d
  data=$(dirname "$game")
  for dir in "$@"; do
    mkdir -p "$dir"
    for d in img bgm; do
      [ -d "$data/$d" ] && cp -r "$data/$d" "$dir/"
    done
  done
}

# Starts the game in $tmp/window and waits for its window; sets game_pid, window.
start_game() {
  (cd "$tmp/window" && exec "$game" "$@") &
  game_pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Pelundario$' | head -n1)
  [ -n "$window" ] || fail "no window titled Pelundario appeared"
}

# Presses and releases key $1 on the window that has the focus.
tap() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# Whether the window shows picture $1 within $2 tenths of a second (default
# 30): read from the X server, so the check holds at any depth, and the game
# may take a few frames to get there. $tmp/compare.log tells the last
# difference. Needs "compare" set to the title test's compare tool.
window_shows() {
  local picture=$1 tenths=${2:-30}
  for _ in $(seq "$tenths"); do
    "$compare" "$picture" "$window" 2>"$tmp/compare.log" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $2 twentieths of a second (default 40) for the game to end;
# it must end with 0.
expect_exit_zero() {
  local how=$1 twentieths=${2:-40}
  for _ in $(seq "$twentieths"); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game still runs after $how"
  wait "$game_pid"
  local code=$?
  game_pid=""
  [ "$code" -eq 0 ] || fail "the game exited with $code after $how"
}
