// The versus setup screen: each side joins with the first press of a
// device (the left or the right half of the keyboard, or any pad), taking
// the next free side, left first; the opponent is chosen below. While one
// side alone has joined, the opponent is the computer unless that player
// chooses a person (Up or Down), and Left or Right change the computer's
// level; a second player joining makes the opponent a person. Once both
// sides are in, or one against the computer, a joined player's turn key
// (or a pad's A) starts the match; a pause key, Escape or a pad's Back goes
// back to the title.
#pragma once

#include <array>
#include <string>

#include "gfx/screen.h"
#include "input/input_state.h"

namespace pelundario {

// Who plays the right side.
enum class Opponent : uint8_t { Person, Computer, Count };

constexpr int LowestComputerLevel = 1;
constexpr int HighestComputerLevel = 5;

class VersusSetup {
 public:
  // The devices, in the order their presses are looked at in one frame.
  static constexpr int DeviceCount = 2 + platform::MaxPads;  // two keyboard halves, the pads
  static constexpr int SideCount = 2;

  enum class Outcome : uint8_t { Waiting, Back, Start };

  explicit VersusSetup(Screen& screen) : screen_(screen) {}

  // Shows the screen with both sides free and the computer at level
  // computerLevel (the settings' choice). What is held as it opens is no
  // press: a key that opened the screen joins nothing.
  void open(const DeviceReadings& readings, int computerLevel = 3);
  // One frame with every device's reading.
  Outcome step(const DeviceReadings& readings);

  const std::array<PlayerDevice, SideCount>& sides() const { return sides_; }
  int joined() const { return joined_; }
  Opponent opponent() const { return opponent_; }
  int computerLevel() const { return computerLevel_; }
  // The computer plays the right side of the match this screen starts.
  bool againstComputer() const { return joined_ == 1 && opponent_ == Opponent::Computer; }

  // The device of the index in the order above.
  static PlayerDevice device(int index);
  // The name a joined device is shown by: "KEYBOARD LEFT", "PAD 2" ...
  static std::string deviceName(PlayerDevice device);

 private:
  void notePresses(const DeviceReadings& readings);
  // A joined player's direction while alone: Up or Down switch between a
  // person and the computer, Left and Right the computer's level.
  void chooseOpponent(DirectionCode direction);
  void draw();

  Screen& screen_;
  std::array<PlayerDevice, SideCount> sides_{};
  int joined_ = 0;
  Opponent opponent_ = Opponent::Computer;
  int computerLevel_ = 3;
  std::array<bool, DeviceCount> held_{};        // anything held in the last frame
  std::array<InputState, DeviceCount> inputs_;  // for the press of one exact button
};

}  // namespace pelundario
