#include "app/screens/versus_setup.h"

#include <algorithm>

#include "app/screens/key_hints.h"
#include "app/screens/options_screen.h"
#include "gfx/letters.h"

namespace pelundario {

namespace {

constexpr int FirstSideY = 90;      // px, the left side's row
constexpr int SideGap = 40;         // px between the rows
constexpr int OpponentY = 190;      // px
constexpr int SideValueX = 180;     // px, where what a side shows begins
constexpr int OpponentGap = 26;     // px between the two choices
constexpr int OpponentMarkX = 164;  // px, the mark before the choice

constexpr const char* JoinText = "press a button or key to join";
constexpr const char* SideLabels[VersusSetup::SideCount] = {"LEFT", "RIGHT"};

bool holdsAnything(const RawInput& raw) {
  return raw.keyboardMask != 0 || raw.keyButtons != 0;
}

bool holdsAnything(const platform::JoystickSample& pad) {
  if (!pad.ok) return false;
  // The stick counts past the same dead zone as in play.
  constexpr uint32_t Low = 0x4000, High = 0xC000;
  return pad.buttons != 0 || pad.padMask != 0 || pad.back || pad.xy || pad.x < Low ||
         pad.x > High || pad.y < Low || pad.y > High;
}

}  // namespace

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
  notePresses(readings);
  draw();
}

void VersusSetup::notePresses(const DeviceReadings& readings) {
  for (int d = 0; d < DeviceCount; ++d) {
    const RawInput raw = rawInputOf(readings, device(d));
    inputs_[d].sampleInput(DirectionMode::FourWay, raw);
    held_[d] = d < 2 ? holdsAnything(raw) : holdsAnything(raw.joystick);
  }
}

VersusSetup::Outcome VersusSetup::step(const DeviceReadings& readings) {
  const std::array<bool, DeviceCount> before = held_;
  notePresses(readings);
  Outcome outcome = Outcome::Waiting;
  for (int d = 0; d < DeviceCount && outcome == Outcome::Waiting; ++d) {
    const FrameInput input = inputs_[d].frame();
    const platform::JoystickSample& pad = d < 2 ? platform::JoystickSample{} : readings.pads[d - 2];
    const bool back = input.pausePressed() || (pad.ok && pad.back && !before[d]);
    if (back) {
      outcome = Outcome::Back;
      break;
    }
    const PlayerDevice which = device(d);
    const bool isJoined =
        std::find(sides_.begin(), sides_.begin() + joined_, which) != sides_.begin() + joined_;
    if (isJoined) {
      if ((joined_ == SideCount || againstComputer()) && input.decidePressed()) {
        outcome = Outcome::Start;
      }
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
    opponent_ = opponent_ == Opponent::Person ? Opponent::Computer : Opponent::Person;
  }
  if (opponent_ != Opponent::Computer) return;
  if (direction == DirectionCode::Left) {
    computerLevel_ = std::max(LowestComputerLevel, computerLevel_ - 1);
  }
  if (direction == DirectionCode::Right) {
    computerLevel_ = std::min(HighestComputerLevel, computerLevel_ + 1);
  }
}

void VersusSetup::draw() {
  // In the options screen's look: a framed panel over the title, gold
  // labels, the state of each side beside its label, the keys below.
  namespace L = options_layout;
  screen_.drawImage(TitleSlot, 0, 0);
  drawFramedPanel(screen_, L::PanelX, L::PanelY, L::PanelWidth, L::PanelHeight);
  drawLettersCentred(screen_, L::PanelX + L::PanelWidth / 2, L::HeadingY, "VERSUS",
                     LetterStyle::Label);
  const int valueWidth = L::ValueRight - SideValueX;
  for (int s = 0; s < SideCount; ++s) {
    const int y = FirstSideY + SideGap * s;
    const bool joined = s < joined_;
    // The side the next press takes is lit.
    if (s == joined_) {
      fillPanel(screen_, L::PanelX + 8, y - 3, L::PanelWidth - 16, L::RowPitch - 2,
                PanelColour::Highlight);
    }
    drawLetters(screen_, L::LabelX, y, SideLabels[s], LetterStyle::Label);
    const std::string shown = joined ? deviceName(sides_[s]) : JoinText;
    drawLetters(screen_, SideValueX, y, fittedLetters(shown, LetterStyle::Hint, valueWidth),
                LetterStyle::Hint);
  }
  // The opponent: chosen while one side alone has joined, the choice marked.
  const bool person = opponent_ == Opponent::Person || joined_ == SideCount;
  drawLetters(screen_, L::LabelX, OpponentY, "OPPONENT", LetterStyle::Label);
  drawLetters(screen_, OpponentMarkX, person ? OpponentY : OpponentY + OpponentGap, ">",
              LetterStyle::Label);
  drawLetters(screen_, SideValueX, OpponentY, "PERSON", LetterStyle::Hint);
  drawLetters(screen_, SideValueX, OpponentY + OpponentGap,
              "COMPUTER LEVEL " + std::to_string(computerLevel_), LetterStyle::Hint);
  fillPanel(screen_, L::PanelX + 8, L::HelpLineTop, L::PanelWidth - 16, 1, PanelColour::Frame);
  const bool ready = joined_ == SideCount || againstComputer();
  const char* help = ready          ? "A TURN KEY STARTS THE MATCH"
                     : joined_ == 1 ? "UP DOWN: OPPONENT   LEFT RIGHT: LEVEL"
                                    : "EACH PLAYER PRESSES A KEY OR A BUTTON";
  drawLettersCentred(screen_, L::PanelX + L::PanelWidth / 2, L::HelpLineY, help, LetterStyle::Hint);
  drawHintLine(screen_, ready ? "Z / G / A  START    ESC  BACK" : "ESC  BACK");
}

}  // namespace pelundario
