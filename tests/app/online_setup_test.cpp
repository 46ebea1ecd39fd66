// The versus setup screen's online rows in a whole game: the link asked of
// the platform, what a refusal shows, the recent host kept once the host
// answers, and the link closed and freed when the match is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run/headless_run.h"
#include "game_dir.h"
#include "support/memory_link.h"

namespace pelundario::testing {
namespace {

// Links over a link in memory whose far end nobody plays: a join waits
// until answer(); each link handed out counts its closes and its end.
class FakeLinks : public NetLinks {
 public:
  class Link : public NetTransport {
   public:
    Link(NetTransport& inner, FakeLinks& links) : inner_(inner), links_(links) {}
    ~Link() override { ++links_.freed; }
    void send(std::span<const uint8_t> packet, bool reliable) override { inner_.send(packet, reliable); }
    bool receive(std::vector<uint8_t>& packet) override { return inner_.receive(packet); }
    bool connected() const override { return inner_.connected(); }
    bool waitingForPeer() const override { return links_.waiting; }
    void close(uint32_t) override { ++links_.closed; }

   private:
    NetTransport& inner_;
    FakeLinks& links_;
  };

  std::unique_ptr<NetTransport> host(uint16_t port, std::string& error) override {
    asked.push_back("host " + std::to_string(port));
    if (refuse) {
      error = "cannot listen on UDP port " + std::to_string(port) + " (is it in use?)";
      return nullptr;
    }
    return std::make_unique<Link>(memory.end(0), *this);
  }
  std::unique_ptr<NetTransport> join(const std::string& hostName, uint16_t port,
                                     std::string& error) override {
    asked.push_back("join " + hostName + " " + std::to_string(port));
    if (refuse) {
      error = UnknownHostError + hostName;
      return nullptr;
    }
    return std::make_unique<Link>(memory.end(0), *this);
  }
  std::vector<std::string> localAddresses() override { return {"192.0.2.7"}; }

  MemoryLink memory{{}};
  std::vector<std::string> asked;
  bool refuse = false;
  bool waiting = true;
  int closed = 0, freed = 0;
};

class OnlineFromSetup : public ::testing::Test {
 protected:
  OnlineFromSetup() {
    GameSettings settings;
    settings.settings.netPort = 7001;
    settings.settings.netRecent = {"old.example", "h:7002"};
    run_ = std::make_unique<HeadlessRun>(Replay{}, nullptr, GameFiles{}, nullptr, settings, &links_);
    game().offerOnline(OnlineOffer::Offered);
    for (int i = 0; i < 4; ++i) frame();
    frame(0, 0, platform::Key::F2);
    frame();
    frame();
    EXPECT_EQ(game().flow().gameState, GameState::VersusSetup);
    tap(0, ButtonDecide);  // the right half joins alone
  }
  Game& game() { return run_->game(); }
  const VersusSetup& setup() { return game().screens().versusSetup(); }
  void frame(int mask = 0, int buttons = 0, platform::Key key = platform::Key::Count) {
    ASSERT_TRUE(run_->runFrame(ReplayFrame{mask, buttons, key}));
  }
  void tap(int mask, int buttons = 0, platform::Key key = platform::Key::Count) {
    frame(mask, buttons, key);
    frame();
  }

  GameDir dir_;
  FakeLinks links_;
  std::unique_ptr<HeadlessRun> run_;
};

TEST_F(OnlineFromSetup, HostingAsksForTheSettingsPortAndARefusalStaysOnTheSetup) {
  tap(MaskDown);
  ASSERT_EQ(setup().opponent(), Opponent::OnlineHost);
  links_.refuse = true;
  tap(0, ButtonDecide);
  EXPECT_EQ(links_.asked, (std::vector<std::string>{"host 7001"}));
  EXPECT_EQ(game().flow().gameState, GameState::VersusSetup);
  EXPECT_EQ(setup().message(), "UDP PORT 7001 CANNOT BE OPENED");
  EXPECT_FALSE(game().online());
  links_.refuse = false;
  tap(0, ButtonDecide);
  EXPECT_TRUE(game().online());
  EXPECT_EQ(game().flow().gameState, GameState::VersusCountIn);
  // Escape while waiting: the setup as it was left, the link said goodbye
  // to and freed; Escape there goes on to the title.
  tap(0, ButtonPause);
  EXPECT_EQ(game().flow().gameState, GameState::VersusSetup);
  frame();
  EXPECT_FALSE(game().online());
  EXPECT_EQ(links_.closed, 1);
  EXPECT_EQ(links_.freed, 1);
  EXPECT_EQ(setup().joined(), 1);
  EXPECT_EQ(setup().opponent(), Opponent::OnlineHost);
  EXPECT_EQ(setup().message(), "");
  tap(0, ButtonPause);
  EXPECT_EQ(game().flow().gameState, GameState::Title);
  EXPECT_EQ(game().settings().netRecent, (std::vector<std::string>{"old.example", "h:7002"}))
      << "hosting keeps no recent host";
}

TEST_F(OnlineFromSetup, AJoinedHostBecomesTheFirstRecentOneOnceItAnswers) {
  tap(MaskDown);
  tap(MaskDown);
  ASSERT_EQ(setup().opponent(), Opponent::OnlineJoin);
  tap(0, ButtonDecide);
  ASSERT_TRUE(setup().enteringAddress());
  EXPECT_EQ(setup().address(), "old.example");
  // An M typed into a name is a letter, not the mute key.
  tap(0, 0, platform::Key::M);
  EXPECT_EQ(setup().address(), "m");
  EXPECT_FALSE(game().settings().mute);
  tap(0, 0, platform::Key::Down);
  ASSERT_EQ(setup().address(), "old.example");
  links_.refuse = true;
  tap(0, 0, platform::Key::Return);
  EXPECT_EQ(links_.asked, (std::vector<std::string>{"join old.example 7001"}))
      << "no port named: the settings' port";
  EXPECT_TRUE(setup().enteringAddress()) << "an unknown host stays on the panel";
  EXPECT_EQ(setup().message(), "UNKNOWN HOST");
  EXPECT_FALSE(game().online());
  links_.refuse = false;
  tap(0, 0, platform::Key::Down);
  tap(0, 0, platform::Key::Return);
  EXPECT_EQ(links_.asked.back(), "join h 7002");
  ASSERT_TRUE(game().online());
  const std::vector<std::string> before{"old.example", "h:7002"};
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(game().settings().netRecent, before) << "no answer yet";
  // Given up while the host has not answered: the address panel again, on
  // the address tried.
  tap(0, ButtonPause);
  ASSERT_FALSE(game().online());
  frame();
  EXPECT_EQ(game().flow().gameState, GameState::VersusSetup);
  EXPECT_TRUE(setup().enteringAddress());
  EXPECT_EQ(setup().address(), "h:7002");
  EXPECT_EQ(game().settings().netRecent, before) << "never answered";
  tap(0, 0, platform::Key::Return);
  ASSERT_TRUE(game().online());
  EXPECT_EQ(links_.asked.back(), "join h 7002");
  links_.waiting = false;
  frame();
  EXPECT_EQ(game().settings().netRecent, (std::vector<std::string>{"h:7002", "old.example"}));
  // The window closing mid-match: the link still says goodbye and goes.
  run_.reset();
  EXPECT_EQ(links_.closed, 2);
  EXPECT_EQ(links_.freed, 2);
}

}  // namespace
}  // namespace pelundario::testing
