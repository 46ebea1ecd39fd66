#!/usr/bin/env bash
# The versus setup screen's online rows in the real window (under Xvfb, on
# loopback), driven by keys: the player alone hosts, and a headless joiner
# plays the right-hand column of a replay to its end against it; then the
# player alone joins, typing the address, a headless host that plays the
# left-hand column. Each headless side exits 0 with the match traced, the
# window stays on and ends on SIGTERM with 0, and the joined address is
# the window's first recent host in its settings. Skips without Xvfb or
# xdotool.
# Usage: online_setup.sh GAME VERSUS_REPLAY
set -uo pipefail
. "$(dirname "$0")/online_common.sh"
game=$(realpath "$1") full=$(realpath "$2")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
enter_scratch "$game"

cut_replay 600 "$full" match.replay

display=$((200 + RANDOM % 500))
Xvfb ":$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
sleep 1
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy

tap() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.15
}

# open_setup SETTINGS: a window on the versus setup, the right half joined
# alone; sets window_pid.
open_setup() {
  "$game" --settings "$1" --versus 2>>window.err &
  window_pid=$!
  local window
  window=$(timeout 10 xdotool search --sync --name '^Pelundario$' | head -n1)
  [ -n "$window" ] || fail "no window titled Pelundario appeared"
  sleep 0.5
  xdotool windowfocus --sync "$window" || fail "cannot focus the window"
  sleep 0.3
  tap Left
}

# end_window: SIGTERM ends the window within 2 s, exit 0.
end_window() {
  kill -0 "$window_pid" 2>/dev/null || fail "the window ended with the match"
  kill -TERM "$window_pid"
  for _ in $(seq 1 20); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$window_pid" 2>/dev/null && fail "the window did not end within 2 s of SIGTERM"
  wait "$window_pid" || fail "the window's exit status"
}

# ---- The window hosts: Down from the computer, then the turn key.
port=$((20000 + RANDOM % 20000))
printf 'net_port = %s\n' "$port" > host.ini
open_setup host.ini
tap Down
tap z
sleep 1
timeout 60 "$game" --headless --join "127.0.0.1:$port" --replay match.replay --trace join.jsonl 2>join.err ||
  fail "the joiner did not play the window's hosted match to its end"
frames=$(wc -l < join.jsonl)
[ "$frames" -ge 600 ] || fail "the joiner traced only $frames frames"
sleep 1
end_window
! grep -q '^net_recent = .' host.ini || fail "hosting changed the recent hosts: $(grep net_recent host.ini)"

# ---- The window joins: Down twice, the turn key, the address typed.
port2=$((port + 1))
timeout 60 "$game" --headless --host "$port2" --replay match.replay --trace host.jsonl 2>host.err &
host=$!
printf 'net_port = %s\nnet_recent = 10.9.9.9:1\n' "$port" > join.ini
open_setup join.ini
tap Down
tap Down
tap z
sleep 0.3
xdotool type --delay 120 "127.0.0.1:$port2"
sleep 0.3
tap Return
wait "$host" || fail "the headless host did not play the match the window joined to its end"
frames=$(wc -l < host.jsonl)
[ "$frames" -ge 600 ] || fail "the host traced only $frames frames"
sleep 1
end_window
grep -qx "net_recent = 127.0.0.1:$port2, 10.9.9.9:1" join.ini ||
  fail "the joined host is not the first recent one: $(grep net_recent join.ini)"
echo "ok: hosted and joined from the setup screen"
