#!/usr/bin/env bash
# The real game's window hosts an online match (under Xvfb, on loopback)
# against a headless joiner that plays the right-hand column of a replay:
# the joiner plays to its end and exits 0, the window shows the end and
# stays; SIGTERM then ends the window within 2 s, exit 0, and its recording
# replays offline to the joiner's trace. Skips without Xvfb.
# Usage: online_window.sh GAME VERSUS_REPLAY
set -uo pipefail
. "$(dirname "$0")/online_common.sh"
game=$(realpath "$1") full=$(realpath "$2")
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
enter_scratch "$game"

cut_replay 600 "$full" match.replay

display=$((200 + RANDOM % 500))
Xvfb ":$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
sleep 1
port=$((20000 + RANDOM % 20000))
printf 'net_port = %s\n' "$port" > host.ini
cp host.ini host.ini.before
DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --settings host.ini --host --record host.replay 2>host.err &
host=$!
sleep 2
timeout 60 "$game" --headless --join "127.0.0.1:$port" --replay match.replay --trace join.jsonl 2>join.err ||
  fail "the joiner did not play the match to its end"
sleep 1
kill -0 "$host" 2>/dev/null || fail "the window ended with the match"
kill -TERM "$host"
for _ in $(seq 1 20); do kill -0 "$host" 2>/dev/null || break; sleep 0.1; done
kill -0 "$host" 2>/dev/null && fail "the window did not end within 2 s of SIGTERM"
wait "$host" || fail "the window's exit status"
cmp -s host.ini host.ini.before || fail "the match changed the settings"
"$game" --headless --replay host.replay --trace host.jsonl 2>>host.err || fail "the recording does not replay"
frames=$(wc -l < join.jsonl)
[ "$frames" -ge 600 ] || fail "the joiner traced only $frames frames"
cmp -s <(head -n "$frames" host.jsonl) join.jsonl || fail "the window's match differs from the joiner's"
echo "ok: $frames frames alike"
