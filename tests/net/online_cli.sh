#!/usr/bin/env bash
# Two copies of the real game play a versus match over UDP on this machine's
# loopback, each its own column of a replay in real time: both traces and
# both recordings must equal those of the replay run offline. Then the joiner
# quits mid-match: both recordings end at the same frame. Then the joiner is
# killed mid-match: the host ends within 6 s, exit 0.
# Usage: online_cli.sh GAME VERSUS_REPLAY
set -uo pipefail
. "$(dirname "$0")/online_common.sh"
game=$(realpath "$1") full=$(realpath "$2")
enter_scratch "$game"

# The first ten seconds of the recorded match: a whole replay of its own.
cut_replay 600 "$full" match.replay
"$game" --headless --replay match.replay --trace offline.jsonl --record offline.replay ||
  fail "the offline run"

# The port, and each side's own input delay, from the settings files: the
# match must not depend on either delay.
port=$((20000 + RANDOM % 20000))
printf 'net_port = %s\nnet_input_delay = 0\n' "$port" > host.ini
printf 'net_port = %s\nnet_input_delay = 4\n' "$port" > join.ini
cp host.ini host.ini.before && cp join.ini join.ini.before
"$game" --headless --settings host.ini --host --replay match.replay --trace host.jsonl --record host.replay \
  2>host.err &
host=$!
sleep 0.3
timeout 60 "$game" --headless --settings join.ini --join 127.0.0.1 --replay match.replay --trace join.jsonl \
  --record join.replay 2>join.err || fail "the joiner exited $?"
wait "$host" || fail "the host exited $?"
grep -q "waiting on UDP port $port " host.err || fail "the host did not take its port from the settings"
cmp -s host.ini host.ini.before && cmp -s join.ini join.ini.before || fail "a settings file was changed"
cmp -s offline.jsonl host.jsonl || fail "the host's trace differs from the offline one"
cmp -s offline.jsonl join.jsonl || fail "the joiner's trace differs from the offline one"
cmp -s offline.replay host.replay || fail "the host's recording differs"
cmp -s host.replay join.replay || fail "the two recordings differ"
grep -h "online:" host.err join.err

# The joiner quits mid-match (SIGTERM): both sides end at once, exit 0, and
# their recordings and traces hold the same frames, byte for byte, though the
# two delays (0 and 4 frames) have each side confirm a different number; the
# recording replays offline to that trace.
port=$((port + 1))
printf 'net_port = %s\nnet_input_delay = 0\n' "$port" > host.ini
printf 'net_port = %s\nnet_input_delay = 4\n' "$port" > join.ini
"$game" --headless --settings host.ini --host --replay "$full" --trace quit_host.jsonl \
  --record quit_host.replay 2>quit_host.err &
host=$!
sleep 0.3
"$game" --headless --settings join.ini --join 127.0.0.1 --replay "$full" --trace quit_join.jsonl \
  --record quit_join.replay 2>quit_join.err &
joiner=$!
sleep 4
kill -TERM "$joiner"
wait "$joiner" || fail "the joiner exited $? after SIGTERM"
timeout 10 tail --pid="$host" -f /dev/null || fail "the host did not end after the joiner left"
wait "$host" || fail "the host exited $? after the joiner left"
grep -q "the other side left the match" quit_host.err || fail "the host was not told the joiner left"
frames=$(wc -l < quit_host.jsonl)
[ "$frames" -ge 120 ] || fail "the match ended after only $frames frames"
[ "$frames" -lt "$(awk '/^[0-9]/ { n += $1 } END { print n }' "$full")" ] || fail "the match was not cut short"
cmp -s quit_host.replay quit_join.replay || fail "the recordings of a match the joiner quit differ"
cmp -s quit_host.jsonl quit_join.jsonl || fail "the traces of a match the joiner quit differ"
"$game" --headless --replay quit_host.replay --trace quit_offline.jsonl || fail "the cut recording does not replay"
cmp -s quit_offline.jsonl quit_host.jsonl || fail "the cut recording replays to another match"
echo "a match the joiner quit: both sides kept $frames frames"

port=$((port + 1))
"$game" --headless --host "$port" --replay "$full" 2>lost.err &
host=$!
sleep 0.3
"$game" --headless --join "127.0.0.1:$port" --replay "$full" 2>killed.err &
joiner=$!
sleep 3
kill -9 "$joiner"
killed_at=$(date +%s%N)
wait "$host" || fail "the host exited $? after its peer vanished"
took=$((($(date +%s%N) - killed_at) / 1000000))
grep -q "connection lost" lost.err || fail "the host did not say the connection was lost"
[ "$took" -le 6000 ] || fail "the host took $took ms to end the match"
echo "the host ended its match $took ms after its peer vanished"
echo "PASS"
