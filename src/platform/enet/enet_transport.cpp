/*
 * Carries packets between two machines through an ENet host with a single peer slot. host() and
 * join() only open the socket and return; the link comes up later, when service(), run by
 * receive() or pump(), meets ENet's connect event and fills peer_. ENet has no thread of its own,
 * so one of those two must be called regularly for the connection to progress. Once gone_ is set,
 * by a lost peer or by close(), it is never cleared, so a new link needs a new object.
 */
#include "platform/enet/enet_transport.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>

namespace pelundario::platform {
namespace {

// ENet's library-wide set-up, once per process; it is never undone, as
// atexit runs its teardown after every transport is gone.
bool initializeEnet() {
  // The initializer runs on the first call only, so a failure is remembered too: later calls
  // return false without trying again.
  static const bool ready = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  return ready;
}

constexpr size_t ChannelCount = 1;
// Bigger than any packet of ours; ENet refuses and drops anything larger.
constexpr size_t LargestPacket = 1024;
// How long ENet keeps resending before it calls the peer gone; the match
// itself calls a peer gone after five silent seconds.
constexpr uint32_t TimeoutLimitMs = 6000;
// Packets kept while nobody reads them; the peer sends a few a frame.
constexpr size_t MaxWaitingPackets = 256;

// The packet limit binds our own side as well, since enet_peer_send fails for a longer one.
// Waiting data is capped at 16 * 1024 = 16384 bytes.
void limit(ENetHost* host) {
  host->maximumPacketSize = LargestPacket;
  host->maximumWaitingData = 16 * LargestPacket;
}

}  // namespace

std::unique_ptr<EnetTransport> EnetTransport::host(uint16_t port, std::string& error) {
  if (!initializeEnet()) {
    error = "cannot start the network";
    return nullptr;
  }
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  std::unique_ptr<EnetTransport> t(new EnetTransport);
  // One peer: a second one trying to join is refused by ENet itself.
  t->host_ = enet_host_create(&address, 1, ChannelCount, 0, 0);
  if (t->host_ == nullptr) {
    error = "cannot listen on UDP port " + std::to_string(port) + " (is it in use?)";
    return nullptr;
  }
  limit(t->host_);
  return t;
}

std::unique_ptr<EnetTransport> EnetTransport::join(const std::string& hostName, uint16_t port, std::string& error) {
  if (!initializeEnet()) {
    error = "cannot start the network";
    return nullptr;
  }
  ENetAddress address{};
  if (enet_address_set_host(&address, hostName.c_str()) != 0) {
    error = UnknownHostError + hostName;
    return nullptr;
  }
  address.port = port;
  std::unique_ptr<EnetTransport> t(new EnetTransport);
  t->host_ = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
  if (t->host_ == nullptr) {
    error = "cannot open a UDP socket";
    return nullptr;
  }
  limit(t->host_);
  // The peer is not stored in peer_ yet: it stays null until the connect event, which keeps
  // waitingForPeer() true and makes send() drop packets until then.
  ENetPeer* peer = enet_host_connect(t->host_, &address, ChannelCount, 0);
  if (peer == nullptr) {
    error = "cannot reach " + hostName;
    return nullptr;
  }
  // Set before the first service so that it also bounds the attempt to join. Zero keeps ENet's
  // default retry limit; equal minimum and maximum make 6000 ms the deciding time.
  enet_peer_timeout(peer, 0, TimeoutLimitMs, TimeoutLimitMs);
  t->joining_ = true;
  return t;
}

EnetTransport::~EnetTransport() {
  // The peer lives in the host's memory, so it is reset first. A reset sends the other side
  // nothing; the goodbye is close()'s work.
  if (peer_ != nullptr) enet_peer_reset(peer_);
  if (host_ != nullptr) enet_host_destroy(host_);
}

void EnetTransport::close(uint32_t waitMs) {
  if (peer_ == nullptr || host_ == nullptr) return;
  enet_peer_disconnect(peer_, 0);
  ENetEvent event;
  const uint32_t until = enet_time_get() + waitMs;
  // Waits in slices of 10 ms so the deadline is checked between them. Packets still arriving are
  // destroyed unread, as ENet hands over their ownership with the event.
  while (enet_time_get() < until && enet_host_service(host_, &event, 10) >= 0) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      peer_ = nullptr;
      break;
    }
  }
  gone_ = true;
}

bool EnetTransport::service(std::vector<uint8_t>* packet) {
  if (host_ == nullptr) return false;
  ENetEvent event;
  while (enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // A link serves one peer once: after it has gone, a newcomer taking the free slot is
        // turned away here.
        if (gone_ || (peer_ != nullptr && peer_ != event.peer)) {
          enet_peer_disconnect_now(event.peer, 0);
          break;
        }
        peer_ = event.peer;
        enet_peer_timeout(peer_, 0, TimeoutLimitMs, TimeoutLimitMs);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // A join that never got an answer also ends in a disconnect event, while peer_ is still
        // null; without the second test it would wait forever.
        if (event.peer == peer_ || (joining_ && peer_ == nullptr)) {
          peer_ = nullptr;
          gone_ = true;
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        const bool ours = event.peer == peer_;
        const uint8_t* data = event.packet->data;
        const size_t length = event.packet->dataLength;
        // receive() passes a buffer and gets the bytes directly; pump() passes null, so they are
        // queued in waiting_.
        if (ours && packet != nullptr) {
          packet->assign(data, data + length);
        } else if (ours && waiting_.size() < MaxWaitingPackets) {
          waiting_.emplace_back(data, data + length);
        }
        enet_packet_destroy(event.packet);
        // Returning here leaves later events inside ENet for the next call, so no second packet
        // overwrites this one.
        if (ours && packet != nullptr) return true;
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  return false;
}

void EnetTransport::send(std::span<const uint8_t> bytes, bool reliable) {
  if (peer_ == nullptr || gone_) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                          reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
  if (packet == nullptr) return;
  // ENet owns the packet only when the send succeeds; after a failure it is still ours to free.
  if (enet_peer_send(peer_, 0, packet) != 0) enet_packet_destroy(packet);
  enet_host_flush(host_);
}

bool EnetTransport::receive(std::vector<uint8_t>& packet) {
  // Packets queued by pump() arrived earlier than whatever ENet still holds, so they go out first.
  if (!waiting_.empty()) {
    packet = std::move(waiting_.front());
    waiting_.pop_front();
    return true;
  }
  return service(&packet);
}

// True also before a peer has arrived; waitingForPeer() tells the two states apart.
bool EnetTransport::connected() const { return !gone_; }

std::vector<std::string> localAddresses() {
  std::vector<std::string> found;
  std::vector<std::string> loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    // An interface may have no address at all, so the null test must precede the family test.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_UP) == 0) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
    ((a->ifa_flags & IFF_LOOPBACK) ? loopback : found).emplace_back(text);
  }
  freeifaddrs(list);
  found.insert(found.end(), loopback.begin(), loopback.end());
  return found;
}

}  // namespace pelundario::platform
