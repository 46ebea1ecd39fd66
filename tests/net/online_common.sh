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
