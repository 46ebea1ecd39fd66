// The versus setup screen: each side joins with the first press of a
// device (the left or the right half of the keyboard, or any pad), taking
// the next free side, left first; the opponent is chosen below. While one
// side alone has joined, the opponent is the computer unless that player
// chooses a person (Up or Down), and Left or Right change the computer's
// level; a second player joining makes the opponent a person. Once both
// sides are in, or one against the computer, a joined player's turn key
// (or a pad's A) starts the match; a pause key, Escape or a pad's Back goes
// back to the title.
// Where the run can play online, a player alone has two more choices below
// the computer: hosting an online match, and joining one, whose address is
// typed (or chosen among the recent hosts) on a panel of its own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/screens/overlay_texts.h"
#include "gfx/screen.h"
#include "input/input_state.h"
#include "platform/platform.h"

namespace pelundario {

// Who plays the right side; the last two over the network.
enum class Opponent : uint8_t { Person, Computer, OnlineHost, OnlineJoin, Count };

// What the opponent's choice says of online play.
enum class OnlineOffer : uint8_t {
  Unsaid,        // a run that plays no online match (headless, a replay, a recording): as ever
  Offered,       // the host and join rows
  NeedsDesktop,  // the browser: a line where the rows would be
  NotBuilt,      // a desktop build without a network library: the same
};

// The key typed in a frame, read by its meaning on the key caps: the first
// key held that is no Shift, Ctrl or Alt (Count: none), and whether a Shift
// is held with it.
struct TypedKey {
  platform::Key key = platform::Key::Count;
  bool shift = false;
};

constexpr int LowestComputerLevel = 1;
constexpr int HighestComputerLevel = 5;

class VersusSetup {
 public:
  // The devices, in the order their presses are looked at in one frame.
  static constexpr int DeviceCount = 2 + platform::MaxPads;  // two keyboard halves, the pads
  static constexpr int SideCount = 2;

  // Start: an offline match; Host: the player alone asked to host online;
  // Join: to join address() (a valid address). After Host or Join the
  // screen stays as it was until the caller starts the match or says why
  // it could not (showMessage).
  enum class Outcome : uint8_t { Waiting, Back, Start, Host, Join };

  // catalog: the words' language (nullptr: English).
  explicit VersusSetup(Screen& screen, const Catalog* catalog = nullptr)
      : screen_(screen), catalog_(catalog) {}

  // What the opponent's rows say of online play, from the next open.
  void setOnlineOffer(OnlineOffer offer) { offer_ = offer; }
  OnlineOffer onlineOffer() const { return offer_; }
  // The recent hosts the address entry offers, newest first.
  void setRecentHosts(std::vector<std::string> hosts) { recent_ = std::move(hosts); }

  // Shows the screen with both sides free and the computer at level
  // computerLevel (the settings' choice). What is held as it opens is no
  // press: a key that opened the screen joins nothing.
  void open(const DeviceReadings& readings, int computerLevel = 3);
  // Shows the screen again as it was left for an online match that has
  // ended: the player still joined, the online row chosen, and after a
  // join the address panel open on the address tried, to try again or
  // change it. What is held as it opens is no press.
  void resume(const DeviceReadings& readings);
  // One frame with every device's reading, and the key typed (read only
  // while the address entry is open).
  Outcome step(const DeviceReadings& readings, TypedKey typed = {});

  // The address entry: opened by starting on the join row. Letters, digits,
  // '.', '-' and ':' (Semicolon, or Shift with Period) type; Backspace
  // deletes; Up and Down fill in the recent hosts in turn (typing then
  // starts afresh); Return joins; Escape goes back to the setup. A pad
  // chooses a recent host with Up and Down, joins with A and goes back
  // with Back.
  bool enteringAddress() const { return entering_; }
  const std::string& address() const { return address_; }
  // Why hosting or joining failed: on the address panel while it is open,
  // else in place of the help line, until the next key. Draws.
  enum class SetupMessage : uint8_t { PortInUse, UnknownHost, NoNetwork };
  void showMessage(SetupMessage message, int port = 0);
  const std::string& message() const { return message_; }

  // Every word the screen can show in catalog's language (the longest
  // values in place of its numbers), with the stretch of its line it must
  // keep to.
  static std::vector<OverlayText> wordTexts(const Catalog& catalog);

  const std::array<PlayerDevice, SideCount>& sides() const { return sides_; }
  int joined() const { return joined_; }
  Opponent opponent() const { return opponent_; }
  int computerLevel() const { return computerLevel_; }
  // The computer plays the right side of the match this screen starts.
  bool againstComputer() const { return joined_ == 1 && opponent_ == Opponent::Computer; }
  // The device of the player alone, who plays an online match with it.
  PlayerDevice aloneDevice() const { return joined_ == 1 ? sides_[0] : PlayerDevice{}; }

  // The device of the index in the order above.
  static PlayerDevice device(int index);
  // The name a joined device is shown by: "KEYBOARD LEFT", "PAD 2" ...
  static std::string deviceName(PlayerDevice device);
  // The same in the player's language, as the screen shows it.
  std::string shownDeviceName(PlayerDevice device) const;

 private:
  void notePresses(const DeviceReadings& readings);
  // A joined player's direction while alone: Up or Down switch between a
  // person and the computer, Left and Right the computer's level.
  void chooseOpponent(DirectionCode direction);
  // One frame of the address entry, the joined device's input beside.
  Outcome enterAddress(TypedKey typed, const FrameInput& input, bool padBack, bool isPad);
  void chooseRecent(int step);
  // Opens the address entry on address; recentShown: the recent host it
  // is, untouched (-1: typed).
  void openAddressEntry(std::string address, int recentShown);
  void draw();
  void drawAddressPanel();
  const char* tr(const char* english) const {
    return catalog_ != nullptr ? catalog_->tr(english) : english;
  }

  Screen& screen_;
  const Catalog* catalog_;
  OnlineOffer offer_ = OnlineOffer::Unsaid;
  std::vector<std::string> recent_;
  bool entering_ = false;
  std::string address_;
  int recentShown_ = -1;  // the recent host the field shows untouched; -1: typed
  platform::Key lastKey_ = platform::Key::Count;
  bool keyArmed_ = false;  // a key held as the entry opened types nothing until let go
  std::string message_;
  std::array<PlayerDevice, SideCount> sides_{};
  int joined_ = 0;
  Opponent opponent_ = Opponent::Computer;
  int computerLevel_ = 3;
  std::array<bool, DeviceCount> held_{};        // anything held in the last frame
  std::array<InputState, DeviceCount> inputs_;  // for the press of one exact button
};

}  // namespace pelundario
