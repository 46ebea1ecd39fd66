/*
 * Runs an online versus match over ENet, either headless from a replay or in the window. Both
 * entry points open the link first, as host or joiner, and stop with code 2 if that fails. The
 * headless command waits for the peer itself, then ticks an OnlineRun against the clock until it
 * reports that it is done, and turns the way the match ended into the exit code. The window
 * command hands the link and the waiting text to an Application and closes the link once that
 * returns.
 */
#include "app/run/online_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/run/online_run.h"
#include "app/run/online_versus.h"
#include "app/shell/application.h"
#include "app/options.h"
#include "app/startup.h"
#include "platform/enet/enet_transport.h"
#include "platform/system_clock.h"

namespace pelundario {
namespace {

// How long a host waits for its peer, and a joiner for the host to answer.
constexpr uint32_t HostWaitMs = 120000;
constexpr uint32_t JoinWaitMs = 10000;
// Passes the code back so that a caller can report and return in one statement: 2 when the command
// could not be set up, 1 when the wait for the peer failed.
int fail(const std::string& message, int code) {
  std::fprintf(stderr, "pelundario: %s\n", message.c_str());
  return code;
}

// The link --host or --join asks for: listening on the port given (the
// settings' port when none is), or joining HOST[:PORT]. Null with the reason.
struct OpenedLink {
  std::unique_ptr<platform::EnetTransport> link;
  uint16_t port = 0;
  std::string hostName;  // when joining
};
OpenedLink openLink(const Options& options, uint16_t settingsPort, std::string& error) {
  OpenedLink opened;
  if (options.host) {
    // A port of 0 stands for --host without a number: with 0 here and 5000 in the settings, the
    // host listens on 5000.
    opened.port = *options.host != 0 ? *options.host : settingsPort;
    opened.link = platform::EnetTransport::host(opened.port, error);
  } else if (!platform::parseHostPort(options.join, settingsPort, opened.hostName, opened.port)) {
    error = "--join needs HOST or HOST:PORT with a port from 1 to 65535";
  } else {
    opened.link = platform::EnetTransport::join(opened.hostName, opened.port, error);
  }
  return opened;
}

}  // namespace

int runOnlineCommand(const Options& options, const RunFiles& files) {
  Replay replay;
  std::string error;
  if (!Replay::load(options.replay, replay, error)) return fail(error, 2);
  if (!replay.versus()) return fail(options.replay + " is no versus replay", 2);

  // A headless run reads settings only from --settings; without it these
  // are the defaults.
  const Settings& settings = files.settings.settings();
  const uint16_t settingsPort = static_cast<uint16_t>(settings.netPort);

  const bool hosting = options.host.has_value();
  OpenedLink opened = openLink(options, settingsPort, error);
  if (!opened.link) return fail(error, 2);
  // Declared before run, which keeps a reference to the transport, so the link is destroyed after
  // it.
  std::unique_ptr<platform::EnetTransport> link = std::move(opened.link);
  if (hosting) {
    std::string addresses;
    for (const std::string& a : platform::localAddresses()) addresses += (addresses.empty() ? "" : ", ") + a;
    std::fprintf(stderr, "pelundario: waiting on UDP port %u (%s)\n", unsigned{opened.port},
                 addresses.c_str());
  }

  OnlineRun run(replay, hosting ? NetSide::Left : NetSide::Right, *link, settings.netInputDelay,
                files.game);
  // The files are created before the wait, so a bad path fails at once and not after a peer has
  // joined.
  if (!run.setOutputs(options.trace, options.record, error)) return fail(error, 2);

  platform::SystemClock clock;
  const uint32_t waitStart = clock.nowMs();
  std::vector<uint8_t> none;
  while (link->waitingForPeer()) {
    // Quitting before anyone has joined counts as success, since no match was begun.
    if (run.stopRequested()) return 0;
    if (clock.nowMs() - waitStart >= (hosting ? HostWaitMs : JoinWaitMs) || !link->connected())
      return fail(hosting ? "nobody joined" : "no answer from " + options.join, 1);
    link->pump();
    clock.sleepUntil(clock.nowMs() + 5);
  }

  // The window's 16/17/17 ms frames, kept against the clock, never skipped.
  const uint32_t start = clock.nowMs();
  run.start(start);
  for (uint64_t k = 0;; ++k) {
    // Counted from start and not from the previous frame, so rounding never adds up: k = 1, 2, 3
    // fall due 16, 33 and 50 ms after it.
    const uint32_t due = start + static_cast<uint32_t>(k * 50 / 3);
    clock.sleepUntil(due);
    if (!run.tick(clock.nowMs())) break;
  }
  link->close(500);
  const OnlineStats& s = run.stats();
  std::fprintf(stderr,
               "pelundario: online: %llu rollbacks, longest %d frames; %llu frames waited, longest %d in a row; "
               "%llu of them paced\n",
               static_cast<unsigned long long>(s.rollbacks), s.longestRollback,
               static_cast<unsigned long long>(s.framesWaited), s.longestWait,
               static_cast<unsigned long long>(s.framesPaced));
  std::string message;
  // Closes the trace and the recording, so it must follow the last tick.
  if (run.finish(message)) return 0;
  std::fprintf(stderr, "pelundario: the match ended early: %s\n", message.c_str());
  const std::optional<ByeReason> reason = run.peer().endReason();
  // Of the goodbye reasons, these three give 1; a peer that merely quit gives 0, and so does a
  // match that ended with no reason recorded.
  const bool refused = reason == ByeReason::Mismatch || reason == ByeReason::Desync || reason == ByeReason::BadPacket;
  return refused ? 1 : 0;
}

int runOnlineWindow(const Options& options, const RunFiles& files) {
  // Tested before the link is opened, so a bad path is reported before any window appears.
  if (!options.record.empty() && !platform::canCreateFile(options.record))
    return fail("cannot create replay " + options.record, 2);
  const uint16_t settingsPort = static_cast<uint16_t>(files.settings.settings().netPort);
  std::string error;
  std::vector<std::string> lines;
  const bool hosting = options.host.has_value();
  OpenedLink opened = openLink(options, settingsPort, error);
  if (!opened.link) return fail(error, 2);
  std::unique_ptr<platform::EnetTransport> link = std::move(opened.link);
  if (hosting) {
    lines = hostWaitingLines(opened.port, platform::localAddresses());
  } else {
    lines.push_back(joinWaitingLine(opened.hostName, opened.port));
  }
  const Replay none;
  Application application(options, none, files);
  // The application gets a bare pointer; link stays the owner, and being declared earlier it
  // outlives the application.
  application.setOnline(link.get(), hosting ? NetSide::Left : NetSide::Right, hosting, lines);
  const int code = application.run();
  // The goodbye is on its way; a peer that is gone costs no more than this.
  link->close(300);
  return code;
}

}  // namespace pelundario
