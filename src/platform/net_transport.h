// What the online session needs of a network link: datagrams that may be
// lost or reordered (inputs are sent again until acknowledged), and the news
// that the link is gone. ENet gives it between machines; the tests use a link
// in memory that loses, delays and reorders packets on purpose.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pelundario {

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // reliable: delivered once and in order (the hello and the goodbye);
  // otherwise it may be lost, and the next packet carries its contents again.
  virtual void send(std::span<const uint8_t> packet, bool reliable) = 0;
  // The next packet that arrived, false when none is waiting. Never blocks.
  virtual bool receive(std::vector<uint8_t>& packet) = 0;
  // False once the link is gone (the peer left, timed out or was refused).
  virtual bool connected() const = 0;
  // A link that is still being made: a host before its peer arrived, a
  // join before the host answered. Links that are up at once never wait.
  virtual bool waitingForPeer() const { return false; }
  // Lets the link make progress while no packet is taken (while it waits).
  virtual void pump() {}
  // Says goodbye on the link and waits up to waitMs for the peer to hear it.
  virtual void close(uint32_t waitMs) { (void)waitMs; }
};

// How the message of a join whose host name cannot be looked up begins, so
// that the screen that asked can say so in the player's words.
constexpr const char* UnknownHostError = "unknown host: ";

// The links the game opens while it runs, from the versus setup screen: the
// platform's network behind the game's back. A build or a run without one
// has no online play from its screens.
class NetLinks {
 public:
  virtual ~NetLinks() = default;
  // Listens on port for one peer; null with a one-line message when the
  // port cannot be had.
  virtual std::unique_ptr<NetTransport> host(uint16_t port, std::string& error) = 0;
  // Starts joining hostName at port (a name is looked up here, once); null
  // with a message when it cannot (UnknownHostError and the name, when the
  // name is unknown).
  virtual std::unique_ptr<NetTransport> join(const std::string& hostName, uint16_t port,
                                             std::string& error) = 0;
  // Where this machine is reached, for a host to show.
  virtual std::vector<std::string> localAddresses() = 0;
};

}  // namespace pelundario
