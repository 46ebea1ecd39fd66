/*
 * Lets devices claim the two sides of a versus game and picks the opponent, one step per reading
 * of the devices. open() resets the choices and takes a first reading; each step() compares a new
 * reading with the last, acts on the devices in index order and redraws while the outcome is still
 * Waiting. The first joined_ entries of sides_ are the claimed sides, in order of joining.
 */
#include "app/versus_setup.h"

#include <algorithm>

namespace pelundario {

namespace {

constexpr int PanelX = 32;      // px, as the options screen
constexpr int PanelChars = 36;  // characters of 16 px
constexpr int HeadingY = 8;     // px
constexpr int FirstSideY = 72;  // px
constexpr int SideGap = 32;     // px between the rows of the two sides
constexpr int OpponentY = 168;  // px
constexpr int HintY = 328;      // px
constexpr int RowHeight = 16;   // px, one line of the font
constexpr int LabelChars = 7;   // " RIGHT " before what the side shows
constexpr int OpponentChars = 11;  // " OPPONENT  " before the choices

// 29 characters, which after the 7 of the label exactly fill the 36 of the panel.
constexpr const char* JoinText = "press a button or key to join";
constexpr const char* SideLabels[VersusSetup::SideCount] = {" LEFT", " RIGHT"};

// Cuts or pads with spaces to exactly width characters, so columns line up and a drawn row spans
// the whole panel.
std::string fitted(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

bool holdsAnything(const RawInput& raw) {
  return raw.keyboardMask != 0 || raw.keyButtons != 0;
}

bool holdsAnything(const platform::JoystickSample& pad) {
  // A pad that gave no reading holds nothing, whatever its other fields say.
  if (!pad.ok) return false;
  // The stick counts past the same dead zone as in play.
  constexpr uint32_t Low = 0x4000, High = 0xC000;
  return pad.buttons != 0 || pad.padMask != 0 || pad.back || pad.xy || pad.x < Low ||
         pad.x > High || pad.y < Low || pad.y > High;
}

}  // namespace

// Indices 0 and 1 are the keyboard halves and the pads follow, so index 3 is pad 1, which
// deviceName() shows as PAD 2.
PlayerDevice VersusSetup::device(int index) {
  using Kind = PlayerDevice::Kind;
  if (index == 0) return {Kind::LeftKeys, 0};
  if (index == 1) return {Kind::RightKeys, 0};
  return {Kind::Pad, index - 2};
}

std::string VersusSetup::deviceName(PlayerDevice device) {
  switch (device.kind) {
    case PlayerDevice::Kind::LeftKeys:
      return "KEYBOARD LEFT";
    case PlayerDevice::Kind::RightKeys:
      return "KEYBOARD RIGHT";
    case PlayerDevice::Kind::Pad:
      return "PAD " + std::to_string(device.pad + 1);
    case PlayerDevice::Kind::None:
      break;
  }
  return {};
}

void VersusSetup::open(const DeviceReadings& readings, int computerLevel) {
  sides_ = {};
  joined_ = 0;
  opponent_ = Opponent::Computer;
  computerLevel_ = std::clamp(computerLevel, LowestComputerLevel, HighestComputerLevel);
  inputs_ = {};
  // Whatever is still held from the screen before is recorded here, so it does not count as a
  // joining press in the first step.
  notePresses(readings);
  draw();
}

// Keeps two views of each device: inputs_ for the game's own presses and directions, held_ for
// whether anything at all is down, which is what joining goes by.
void VersusSetup::notePresses(const DeviceReadings& readings) {
  for (int d = 0; d < DeviceCount; ++d) {
    const RawInput raw = rawInputOf(readings, device(d));
    inputs_[d].sampleInput(DirectionMode::FourWay, raw);
    held_[d] = d < 2 ? holdsAnything(raw) : holdsAnything(raw.joystick);
  }
}

VersusSetup::Outcome VersusSetup::step(const DeviceReadings& readings) {
  // Copied before notePresses() overwrites held_; a press is a device held now but not before.
  const std::array<bool, DeviceCount> before = held_;
  notePresses(readings);
  Outcome outcome = Outcome::Waiting;
  // The first device to give an outcome ends the loop, so at a tie the lower index wins.
  for (int d = 0; d < DeviceCount && outcome == Outcome::Waiting; ++d) {
    const FrameInput input = inputs_[d].frame();
    const platform::JoystickSample& pad = d < 2 ? platform::JoystickSample{} : readings.pads[d - 2];
    // Any device can go back, joined or not. The pad's back button counts only if nothing on that
    // pad was held in the step before.
    const bool back = input.pausePressed() || (pad.ok && pad.back && !before[d]);
    if (back) {
      outcome = Outcome::Back;
      break;
    }
    const PlayerDevice which = device(d);
    // Looks only at the claimed entries; those past joined_ are not sides yet.
    const bool isJoined = std::find(sides_.begin(), sides_.begin() + joined_, which) !=
                          sides_.begin() + joined_;
    if (isJoined) {
      // isJoined was settled before this step's join, so the press that claims a side cannot also
      // start the game.
      if ((joined_ == SideCount || againstComputer()) && input.decidePressed()) {
        outcome = Outcome::Start;
      }
      // With both sides taken the opponent is a person and the directions no longer change it.
      if (joined_ == 1 && input.directionChanged()) chooseOpponent(input.direction);
      continue;
    }
    // The first press of a device that has not joined takes the next side.
    if (held_[d] && !before[d] && joined_ < SideCount) {
      sides_[joined_++] = which;
      // Two players: the second one is the opponent.
      if (joined_ == SideCount) opponent_ = Opponent::Person;
    }
  }
  if (outcome == Outcome::Waiting) draw();
  return outcome;
}

void VersusSetup::chooseOpponent(DirectionCode direction) {
  if (direction == DirectionCode::Up || direction == DirectionCode::Down) {
    // There are two choices, so up and down both just swap them.
    opponent_ = opponent_ == Opponent::Person ? Opponent::Computer : Opponent::Person;
  }
  // The level moves only while the computer is chosen, but is kept while a person is, and comes
  // back with the next swap.
  if (opponent_ != Opponent::Computer) return;
  if (direction == DirectionCode::Left) {
    computerLevel_ = std::max(LowestComputerLevel, computerLevel_ - 1);
  }
  if (direction == DirectionCode::Right) {
    computerLevel_ = std::min(HighestComputerLevel, computerLevel_ + 1);
  }
}

void VersusSetup::draw() {
  // One solid panel from the heading to the hint: nothing of the title's
  // menu shows through between the lines.
  std::array<std::string, (HintY - HeadingY) / RowHeight + 1> lines{};
  // Turns a y into a row index: 72 gives (72 - 8) / 16 = 4, and the hint at 328 gives 20, the last
  // of the 21 rows. A y off this 16 px grid would be rounded down to the row above.
  const auto line = [&](int y, const std::string& text) { lines[(y - HeadingY) / RowHeight] = text; };
  // 15 spaces before the 6 letters centre the heading in 36 characters.
  line(HeadingY, fitted("", (PanelChars - 6) / 2) + "VERSUS");
  for (int s = 0; s < SideCount; ++s) {
    const std::string shown = s < joined_ ? deviceName(sides_[s]) : JoinText;
    line(FirstSideY + SideGap * s, fitted(SideLabels[s], LabelChars) + shown);
  }
  const bool person = opponent_ == Opponent::Person;
  line(OpponentY, fitted(" OPPONENT", OpponentChars) + (person ? "> PERSON" : "  PERSON"));
  line(OpponentY + SideGap, fitted("", OpponentChars) + (person ? "  " : "> ") +
                                "COMPUTER LEVEL " + std::to_string(computerLevel_));
  if (joined_ == 1) line(OpponentY + 2 * SideGap, " UP DOWN: OPPONENT LEFT RIGHT: LEVEL");
  const bool ready = joined_ == SideCount || againstComputer();
  line(HintY, ready ? " TURN KEY OR A: START  ESC: BACK" : " ESC OR BACK: TITLE");
  // The picture goes first, as the text is written over it.
  screen_.drawImage(TitleSlot, 0, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int y = HeadingY + RowHeight * static_cast<int>(i);
    // Empty rows are drawn too, as 36 spaces, to keep the panel whole.
    screen_.drawText(FontSlot, PanelX, y, fitted(lines[i], PanelChars).c_str());
  }
}

}  // namespace pelundario
