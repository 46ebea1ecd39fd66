// The ENet link on this machine's loopback: a host and a joiner in one
// process, serviced in turn as two games would each frame.
#include "platform/enet/enet_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace pelundario::platform {
namespace {

TEST(HostPort, SplitsWhatAPlayerTypes) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  };
  // A text without a port gets the default 7650 passed in below. Brackets set an IPv6 address
  // apart from the port, since its own colons would be ambiguous. A port must be all digits from 1
  // to 65535, and a colon with nothing after it is refused, not given the default.
  const Case cases[] = {
      {"example.org", true, "example.org", 7650},
      {"192.168.1.20:7000", true, "192.168.1.20", 7000},
      {"[::1]:9", true, "::1", 9},
      {"[::1]", true, "::1", 7650},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:12a", false, "", 0},
      {":7650", false, "", 0},
      {"", false, "", 0},
      {"[::1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    uint16_t port = 0;
    EXPECT_EQ(parseHostPort(c.text, 7650, host, port), c.ok) << c.text;
    // After a refusal, host and port are not checked, so callers should not rely on what they
    // hold.
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

// Tries 100 ports, so one in use by another program does not fail the tests. The loop counts in
// the caller's variable, which therefore holds the port that worked; on null it is 47750 and means
// nothing.
std::unique_ptr<EnetTransport> hostOnFreePort(uint16_t& port) {
  std::string error;
  for (port = 47650; port < 47750; ++port)
    if (auto t = EnetTransport::host(port, error)) return t;
  return nullptr;
}

TEST(EnetTransport, CarriesPacketsBothWaysAndTellsWhenThePeerLeaves) {
  uint16_t port = 0;
  auto host = hostOnFreePort(port);
  ASSERT_NE(host, nullptr);
  std::string error;
  auto join = EnetTransport::join("127.0.0.1", port, error);
  ASSERT_NE(join, nullptr) << error;
  std::vector<uint8_t> packet;
  // The link advances only while receive is called, so both ends need their turn. Packets that
  // arrive here are dropped, so this must not run while a test waits for data.
  const auto pump = [&](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      host->receive(packet);
      join->receive(packet);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  for (int i = 0; i < 500 && (host->waitingForPeer() || join->waitingForPeer()); ++i) pump(1);
  ASSERT_FALSE(host->waitingForPeer());
  ASSERT_FALSE(join->waitingForPeer());

  const std::vector<uint8_t> hello = {1, 2, 3};
  const std::vector<uint8_t> inputs = {9, 8};
  join->send(hello, true);
  join->send(inputs, false);
  std::vector<std::vector<uint8_t>> got;
  for (int i = 0; i < 500 && got.size() < 2; ++i) {
    if (host->receive(packet)) got.push_back(packet);
    // The joiner expects no packet, but it still has to be serviced for the exchange to go on.
    join->receive(packet);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], hello);
  EXPECT_EQ(got[1], inputs);

  join->close(500);
  EXPECT_FALSE(join->connected());
  // This still calls receive on the closed joiner, which has to put up with it.
  for (int i = 0; i < 500 && host->connected(); ++i) pump(1);
  EXPECT_FALSE(host->connected());
}

TEST(EnetTransport, ASecondHostOnTheSamePortIsRefusedWithAMessage) {
  uint16_t port = 0;
  auto first = hostOnFreePort(port);
  ASSERT_NE(first, nullptr);
  std::string error;
  // The first host must stay alive up to here, as it is what occupies the port.
  EXPECT_EQ(EnetTransport::host(port, error), nullptr);
  EXPECT_NE(error.find(std::to_string(port)), std::string::npos) << error;
}

}  // namespace
}  // namespace pelundario::platform
