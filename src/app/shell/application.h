// The windowed game: the SDL platform and sound device, the game objects in
// their start-up order, the window, and the event loop that runs a frame
// whenever no event is pending and otherwise waits until the next frame is
// due. Closing the window (or SIGINT / SIGTERM) saves the ranking and ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/run/replay.h"
#include "app/settings.h"
#include "app/startup.h"
#include "net/rollback.h"
#include "platform/net_transport.h"

namespace pelundario {

class Application {
 public:
  // replay: played back instead of the keyboard when not empty; files:
  // where the data, the ranking and the settings are.
  Application(const Options& options, const Replay& replay, const RunFiles& files)
      : options_(options), replay_(replay), files_(files) {}
  // Exit code: 0 after a normal close, and when the window cannot be made;
  // 2 (after one line on stderr) in a build without SDL.
  int run();
  // The window opens into an online match over link (this player on side)
  // instead of the title; lines say where a host is reached. The link stays
  // the caller's, who closes it after run().
  void setOnline(NetTransport* link, NetSide side, bool hosting, std::vector<std::string> lines) {
    onlineLink_ = link;
    onlineSide_ = side;
    onlineHosting_ = hosting;
    onlineLines_ = std::move(lines);
  }
  // The links the versus setup screen may open (nullptr: a build without
  // online play); they stay the caller's.
  void setNetLinks(NetLinks* links) { netLinks_ = links; }

 private:
  NetLinks* netLinks_ = nullptr;
  NetTransport* onlineLink_ = nullptr;
  NetSide onlineSide_ = NetSide::Left;
  bool onlineHosting_ = false;
  std::vector<std::string> onlineLines_;
  const Options& options_;
  const Replay& replay_;
  RunFiles files_;
};

// Shows a start-up error in a message box when a display allows one (the
// caller has already printed it on stderr).
void showStartupError(const std::string& text);

}  // namespace pelundario
