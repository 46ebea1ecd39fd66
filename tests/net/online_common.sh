# What the online end-to-end scripts share; sourced, never run.

# cut_replay FRAMES FULL OUT: the first FRAMES frames of the versus replay
# FULL, a whole replay of their own, into OUT.
cut_replay() {
  awk -v left="$1" '/^versus/ || /^#/ || NF == 0 { print; next }
       left > 0 { n = ($1 < left) ? $1 : left; $1 = n; print; left -= n }' "$2" > "$3"
}

# copy_data GAME DIR: the game's pictures and songs beside a run in DIR.
copy_data() {
  cp -r "$(dirname "$1")/img" "$(dirname "$1")/bgm" "$2/"
}

# fail MESSAGE: the test fails, showing the stderr of every run (*.err in $tmp).
fail() {
  echo "FAIL: $*"
  for f in "$tmp"/*.err; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

# enter_scratch GAME: a scratch folder $tmp holding the game's data, made the
# working folder; at exit every process left running is killed and it goes.
enter_scratch() {
  tmp=$(mktemp -d)
  trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
  copy_data "$1" "$tmp" || fail "no data beside the game"
  cd "$tmp" || fail "cannot enter $tmp"
}
