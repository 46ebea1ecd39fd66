// The online match's link over ENet: one host listening on a UDP port for
// one peer, or one side joining it. Reliable packets (the hello, the
// goodbye, checksums) keep their order; inputs go unsequenced, since each
// packet carries every input the peer has not acknowledged. ENet is told
// the largest packet we ever send, so a peer cannot make it buffer more.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/net_address.h"
#include "platform/net_transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace pelundario::platform {

class EnetTransport : public NetTransport {
 public:
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  // Listens on every address of this machine; null with a one-line message
  // when the port cannot be had.
  static std::unique_ptr<EnetTransport> host(uint16_t port, std::string& error);
  // Starts joining hostName:port (a name is looked up once, here); null with
  // a message when the name is unknown.
  static std::unique_ptr<EnetTransport> join(const std::string& hostName, uint16_t port, std::string& error);

  void send(std::span<const uint8_t> packet, bool reliable) override;
  bool receive(std::vector<uint8_t>& packet) override;
  bool connected() const override;
  // A host before its peer arrived, or a join before the host answered.
  bool waitingForPeer() const override { return !gone_ && peer_ == nullptr; }
  // Handles what ENet has for us without taking a packet: the connection's
  // coming and going; packets that arrive meanwhile wait for receive().
  void pump() override { service(nullptr); }
  // Says goodbye and waits up to waitMs for the peer to hear it.
  void close(uint32_t waitMs) override;

 private:
  EnetTransport() = default;
  // Handles what ENet has for us; stops at the first packet, kept in packet.
  bool service(std::vector<uint8_t>* packet);

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  std::deque<std::vector<uint8_t>> waiting_;  // arrived during pump()
  bool joining_ = false;
  bool gone_ = false;
};

// The IPv4 addresses of this machine's interfaces that are up, loopback last.
std::vector<std::string> localAddresses();

// The game's links at run time, over ENet.
class EnetLinks : public NetLinks {
 public:
  std::unique_ptr<NetTransport> host(uint16_t port, std::string& error) override {
    return EnetTransport::host(port, error);
  }
  std::unique_ptr<NetTransport> join(const std::string& hostName, uint16_t port,
                                     std::string& error) override {
    return EnetTransport::join(hostName, port, error);
  }
  std::vector<std::string> localAddresses() override { return platform::localAddresses(); }
};

}  // namespace pelundario::platform
