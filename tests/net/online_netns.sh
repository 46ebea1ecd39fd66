#!/usr/bin/env bash
# Two copies of the real game play a whole minute of a versus match over a
# bad network: two network namespaces of their own, joined by a bridge in a
# third, the joiner's wire delayed 60 ms +- 15 ms each way by a wirefilter
# (the kernel here has no netem) and 3% of each side's packets dropped by
# nftables. The traces must equal each other and the offline run's, the
# rollback must have had work to do, neither side may wait more than 3
# frames in a row, and both must exit 0.
#
# Needs root (network namespaces, taps, nftables), vde_switch, wirefilter,
# nft and ip; skips with exit 77 otherwise. Everything it makes carries this
# run's number and goes away on exit, whatever the exit.
# Usage: online_netns.sh GAME VERSUS_REPLAY
set -uo pipefail
. "$(dirname "$0")/online_common.sh"

skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root to make network namespaces"
for tool in ip nft vde_switch wirefilter; do
  command -v "$tool" >/dev/null || skip "needs $tool (Debian: iproute2, nftables, vde2)"
done
[ -c /dev/net/tun ] || skip "needs /dev/net/tun for the wirefilter's taps"

game=$(realpath "$1") full=$(realpath "$2")
delay_ms=60 jitter_ms=15 loss_pct=3 seconds=62

tag=$(( $$ % 100000 ))
ns_host=pel27h$tag ns_join=pel27j$tag ns_wire=pel27w$tag
net=10.227.$(( tag % 250 ))
tmp=$(mktemp -d)

cleanup() {
  for ns in "$ns_host" "$ns_join" "$ns_wire"; do
    if ip netns list | grep -qw "$ns"; then
      # Only what runs inside our own namespaces: the games, the switch and
      # the wirefilter with its sleep.
      pids=$(ip netns pids "$ns" 2>/dev/null)
      [ -n "$pids" ] && kill -9 $pids 2>/dev/null
    fi
  done
  sleep 0.2
  for ns in "$ns_host" "$ns_join" "$ns_wire"; do
    ip netns del "$ns" 2>/dev/null
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  for f in "$tmp"/*.err "$tmp"/*.log; do [ -s "$f" ] && { echo "--- $(basename "$f")"; tail -n 20 "$f"; }; done
  exit 1
}
in_ns() { local ns=$1; shift; ip netns exec "$ns" "$@"; }

copy_data "$game" "$tmp" || fail "no data beside the game"
cd "$tmp"

# The first $seconds seconds of the recorded match: a replay of its own.
cut_replay $((seconds * 60)) "$full" match.replay
"$game" --headless --replay match.replay --trace offline.jsonl || fail "the offline run"

# The network. In the wire's namespace: bridge br0, and for the joiner
# br1 with its veth and tap A, tap B on br0; the hub on A and the
# wirefilter between the hub and B delay both directions of that link.
ip netns add "$ns_wire" && ip netns add "$ns_host" && ip netns add "$ns_join" || fail "ip netns add"
build_network() {
  local w=$ns_wire ns dev
  in_ns "$w" ip link set lo up &&
  in_ns "$w" ip link add br0 type bridge &&
  in_ns "$w" ip link add br1 type bridge &&
  in_ns "$w" ip link add hostwire type veth peer name eth0 netns "$ns_host" &&
  in_ns "$w" ip link add joinwire type veth peer name eth0 netns "$ns_join" &&
  in_ns "$w" ip link set hostwire master br0 &&
  in_ns "$w" ip link set joinwire master br1 &&
  in_ns "$w" ip tuntap add dev tapA mode tap &&
  in_ns "$w" ip tuntap add dev tapB mode tap &&
  in_ns "$w" ip link set tapA master br1 &&
  in_ns "$w" ip link set tapB master br0 || return 1
  for dev in br0 br1 hostwire joinwire tapA tapB; do in_ns "$w" ip link set "$dev" up || return 1; done
  in_ns "$ns_host" ip addr add "$net.1/24" dev eth0 &&
  in_ns "$ns_join" ip addr add "$net.2/24" dev eth0 || return 1
  for ns in "$ns_host" "$ns_join"; do
    in_ns "$ns" ip link set lo up && in_ns "$ns" ip link set eth0 up || return 1
  done
}
build_network || fail "could not build the network"
in_ns "$ns_wire" vde_switch --daemon --hub --tap tapA --sock "$tmp/hub" </dev/null >"$tmp/hub.log" 2>&1 ||
  fail "vde_switch"
in_ns "$ns_wire" setsid -f sh -c \
  "sleep infinity | wirefilter -v $tmp/hub:tap://tapB -d ${delay_ms}+${jitter_ms}U" \
  </dev/null >"$tmp/wire.log" 2>&1 || fail "wirefilter"

# The loss: each side drops its share of what it sends.
for ns in "$ns_host" "$ns_join"; do
  in_ns "$ns" nft -f - <<EOF || fail "nft in $ns"
table inet lossy {
  chain out {
    type filter hook output priority 0; policy accept;
    oifname "eth0" meta l4proto udp numgen random mod 100 < $loss_pct drop
  }
}
EOF
done

# The wirefilter's plugs take a moment to open; the joiner's own wait for
# an answer covers the rest.
for _ in $(seq 1 50); do
  [ -S "$tmp/hub/ctl" ] && pgrep -f "wirefilter -v $tmp/hub" >/dev/null && break
  sleep 0.1
done
sleep 0.5
echo "network: ${delay_ms} ms +- ${jitter_ms} ms each way (uniform), ${loss_pct}% of UDP packets dropped each way"

port=7650
in_ns "$ns_host" timeout $((seconds + 40)) "$game" --headless --host "$port" --replay match.replay --trace host.jsonl 2>host.err &
host=$!
sleep 0.5
in_ns "$ns_join" timeout $((seconds + 30)) "$game" --headless --join "$net.1:$port" --replay match.replay \
  --trace join.jsonl 2>join.err &
joiner=$!
wait "$joiner"; join_rc=$?
wait "$host"; host_rc=$?
[ "$join_rc" -eq 0 ] || fail "the joiner exited $join_rc"
[ "$host_rc" -eq 0 ] || fail "the host exited $host_rc"
cmp -s offline.jsonl host.jsonl || fail "the host's trace differs from the offline one"
cmp -s offline.jsonl join.jsonl || fail "the joiner's trace differs from the offline one"

total=0
# pelundario: online: N rollbacks, longest L frames; W frames waited, longest S in a row; P of them paced
for side in host join; do
  line=$(grep -h "online:" "$side.err") || fail "no figures from the $side"
  read -r rollbacks longest waited in_a_row paced < <(echo "$line" |
    sed -E 's/.*online: ([0-9]+) rollbacks, longest ([0-9]+) frames; ([0-9]+) frames waited, longest ([0-9]+) in a row; ([0-9]+) of them paced.*/\1 \2 \3 \4 \5/')
  [ -n "$paced" ] || fail "cannot read the $side's figures: $line"
  per_second=$(awk -v r="$rollbacks" -v s="$seconds" 'BEGIN { printf "%.1f", r / s }')
  echo "$side: $rollbacks rollbacks ($per_second a second), longest $longest frames;" \
    "$waited frames waited, longest $in_a_row in a row, $paced of them paced"
  [ "$in_a_row" -le 3 ] || fail "the $side waited $in_a_row frames in a row"
  total=$((total + rollbacks))
done
# Which side rolls back more depends on how the link and the pacing treat
# each; the two together must have.
[ "$total" -gt 0 ] || fail "no side ever rolled back: the network was not bad enough to test anything"
echo "PASS"
