#!/usr/bin/env bash
# Whole-process figures of the game on a virtual X display without a GPU:
# time from process start to the window being mapped, CPU time (utime +
# stime of all its threads) over a stretch on the title screen, the wake-ups
# per second (voluntary and involuntary context switches of all its threads)
# and the peak resident size. The X server's own CPU time is shown beside it.
# Usage: scripts/measure.sh [--scale N] [BUILD_DIR] [SECONDS] [play | versus | computer | REPLAY]
#   (default: build, 10, the title screen)
# With "play" the game plays the recorded endless game of tests/replays in
# real time and the figures are taken during play; with "versus" it does
# that, then plays the recorded versus match the same way, and gives the
# game CPU of versus play as a multiple of one-player play; "computer" is
# the same with the computer at level 5 playing the versus match's right
# side instead of its recorded input; REPLAY names another replay file.
# Runs from BUILD_DIR/game, so the game's data (and the songs)
# are found, with settings of its own, so the user's are neither read nor
# changed. With --scale N the figures are taken twice on a 1920 x 1080
# display, with the window at scale 1 and at scale N, and the game CPU of
# the second is given as a multiple of the first.
set -euo pipefail

scale=""
if [ "${1:-}" = --scale ]; then
  scale=${2:-}
  [[ "$scale" =~ ^[1-9][0-9]?$ ]] || { echo "--scale needs a whole number from 1 to 16" >&2; exit 2; }
  shift 2
  if [ -z "${PELUNDARIO_MEASURE_SCALE_ONLY:-}" ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    for s in 1 "$scale"; do
      echo "== window at scale $s on 1920 x 1080"
      PELUNDARIO_MEASURE_SCALE_ONLY=1 "$0" --scale "$s" "$@" | tee "$out/$s"
    done
    awk -v s="$scale" '/^game CPU/ { cpu[FILENAME] = $5 } END {
      base = cpu[ARGV[1]]; scaled = cpu[ARGV[2]]
      if (base > 0) printf "game CPU at scale %s: %.2f x scale 1\n", s, scaled / base
    }' "$out/1" "$out/$scale"
    exit 0
  fi
fi

if { [ "${3:-}" = versus ] || [ "${3:-}" = computer ]; } && [ -z "${PELUNDARIO_MEASURE_VERSUS_ONLY:-}" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  what=versus
  [ "$3" = computer ] && what="versus against the computer at level 5"
  echo "== one-player play"
  "$0" "${1:-build}" "${2:-10}" play | tee "$out/play"
  echo "== $what"
  PELUNDARIO_MEASURE_VERSUS_ONLY=1 "$0" "${1:-build}" "${2:-10}" "$3" | tee "$out/versus"
  awk -v what="$what" '/^game CPU/ { cpu[FILENAME] = $5 } END {
    base = cpu[ARGV[1]]; versus = cpu[ARGV[2]]
    if (base > 0) printf "game CPU of %s play: %.2f x one-player play\n", what, versus / base
  }' "$out/play" "$out/versus"
  exit 0
fi

build=${1:-build}
seconds=${2:-10}
scene=title
replay_args=()
if [ $# -ge 3 ]; then
  replay=$3
  scene=play
  computer_args=()
  [ "$replay" = play ] && replay=$(dirname "$0")/../tests/replays/endless.replay
  if [ "$replay" = versus ] || [ "$replay" = computer ]; then
    [ "$replay" = computer ] && computer_args=(--computer 5)
    replay=$(dirname "$0")/../tests/replays/versus.replay
    scene=versus
  fi
  [ -r "$replay" ] || { echo "no replay $replay" >&2; exit 2; }
  replay_args=(--replay "$(cd "$(dirname "$replay")" && pwd)/$(basename "$replay")" "${computer_args[@]}")
fi
game_dir=$build/game
timer=$build/tests/e2e/title_map_timer
[ -x "$game_dir/pelundario" ] || { echo "no game at $game_dir/pelundario; build first" >&2; exit 2; }
[ -x "$timer" ] || { echo "no $timer; build the target title_map_timer" >&2; exit 2; }
game_dir=$(cd "$game_dir" && pwd)
timer=$(cd "$(dirname "$timer")" && pwd)/$(basename "$timer")

tmp=$(mktemp -d)
xvfb_pid="" timer_pid=""
cleanup() {
  [ -n "$timer_pid" ] && kill "$timer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

screen=1024x768
scale_args=()
if [ -n "$scale" ]; then screen=1920x1080 scale_args=(--scale "$scale"); fi
export XDG_CONFIG_HOME="$tmp/config"

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# utime + stime in clock ticks of a process (all threads).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

(cd "$game_dir" && exec "$timer" ./pelundario "${scale_args[@]}" "${replay_args[@]}") >"$tmp/timer.out" &
timer_pid=$!
for _ in $(seq 200); do [ -s "$tmp/timer.out" ] && break; sleep 0.05; done
read -r mapped pid_field <"$tmp/timer.out" || { echo "the window never appeared" >&2; exit 1; }
pid=${pid_field#pid=}

# Context switches of one thread, voluntary and involuntary: each one is the
# thread being put to sleep or off the core, and woken again.
switches() { awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$1/status"; }

# Per thread: "name ticks switches" lines, for the breakdown. A thread that
# starts or ends during the stretch is missing from one of the two lists.
thread_ticks() {
  for task in /proc/"$1"/task/*; do
    echo "$(basename "$task") $(tr ' ' '_' <"$task/comm") $(cpu_ticks "${task#/proc/}")" \
      "$(switches "$task")"
  done | sort
}

# Past the loading frame, onto the title screen; a replay chooses its game
# within its first second.
# A versus match has its count-in first.
case $scene in
  play) sleep 2 ;;
  versus) sleep 4 ;;
  *) sleep 1 ;;
esac
hz=$(getconf CLK_TCK)
game0=$(cpu_ticks "$pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(date +%s.%N)
thread_ticks "$pid" >"$tmp/threads0"
sleep "$seconds"
game1=$(cpu_ticks "$pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(date +%s.%N)
thread_ticks "$pid" >"$tmp/threads1"
hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")

kill -TERM "$pid"
wait "$timer_pid" && status=0 || status=$?
timer_pid=""

wakeups=$(join "$tmp/threads0" "$tmp/threads1" | awk '{ n += $7 - $4 } END { print n + 0 }')
awk -v m="${mapped#mapped_ms=}" -v g=$((game1 - game0)) -v x=$((x1 - x0)) -v hz="$hz" \
  -v t0="$t0" -v t1="$t1" -v hwm="$hwm" -v st="$status" -v scene="$scene" \
  -v w="$wakeups" 'BEGIN {
  wall = t1 - t0
  printf "window mapped after   %.1f ms\n", m
  printf "game CPU on %-9s %.2f %% of one core over %.1f s\n", scene, 100 * g / hz / wall, wall
  printf "wake-ups              %.1f per second, all threads\n", w / wall
  printf "X server CPU          %.2f %% of one core\n", 100 * x / hz / wall
  printf "peak resident (VmHWM) %.1f MiB\n", hwm / 1024
  printf "exit status on SIGTERM %d\n", st
}'
join "$tmp/threads0" "$tmp/threads1" | awk -v hz="$hz" -v s="$seconds" \
  '{ printf "  thread %-14s %.2f %%  %.1f wake-ups/s\n", $2, 100 * ($6 - $3) / hz / s, ($7 - $4) / s }'
