/*
 * Runs the versus setup one frame at a time and redraws it after each step that ends in Waiting. A
 * step samples the devices first, then either hands the frame to the address entry or walks the
 * devices in index order, looking for back, start, a change of opponent or a new player. Presses
 * come from comparing with the frame before (held_ and inputs_), so open or resume has to take a
 * first reading before step is called. The number joined and the opponent chosen decide what a
 * decide press leads to. The word list at the end measures the strings that the drawing shows,
 * using the same layout constants.
 */
#include "app/screens/versus_setup.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/screens/key_hints.h"
#include "app/screens/options_screen.h"
#include "gfx/letters.h"
#include "platform/net_address.h"

namespace pelundario {

namespace {

// The sides' rows come out at FirstSideY + SideGap * s: 90 for the left and 130 for the right,
// above the opponent rows that begin at 190.
constexpr int FirstSideY = 90;      // px, the left side's row
constexpr int SideGap = 40;         // px between the rows
constexpr int OpponentY = 190;      // px
constexpr int SideValueX = 180;     // px, where what a side shows begins
// Rows follow the order of Opponent, so the mark and the texts agree: person at 190, computer at
// 216, host at 242, join at 268.
constexpr int OpponentGap = 26;     // px between the two choices
constexpr int OpponentMarkX = 164;  // px, the mark before the choice

// The screen's words, each looked up in the player's language where drawn.
constexpr const char* JoinText = trNoop("press a button or key to join");
constexpr const char* SideLabels[VersusSetup::SideCount] = {trNoop("LEFT"), trNoop("RIGHT")};
constexpr const char* OpponentLabel = trNoop("OPPONENT");
constexpr const char* PersonRow = trNoop("PERSON");
constexpr const char* ComputerRow = trNoop("COMPUTER LEVEL %d");
constexpr const char* ReadyHelp = trNoop("A TURN KEY STARTS THE MATCH");
constexpr const char* AloneHelp = trNoop("UP DOWN: OPPONENT   LEFT RIGHT: LEVEL");
constexpr const char* NobodyHelp = trNoop("EACH PLAYER PRESSES A KEY OR A BUTTON");
constexpr const char* StartWord = trNoop("START");
// Indexed by kind and not by device index: all pads share the last entry, whose number is filled
// in by withNumber.
constexpr const char* DeviceNames[] = {trNoop("KEYBOARD LEFT"), trNoop("KEYBOARD RIGHT"), trNoop("PAD %d")};

// The online rows, below the computer's.
constexpr const char* HostRow = trNoop("ONLINE: HOST");
constexpr const char* JoinRow = trNoop("ONLINE: JOIN");
constexpr const char* OnlineHelp = trNoop("UP DOWN: OPPONENT   A TURN KEY GOES ON");
constexpr const char* NeedsDesktopNote = trNoop("ONLINE PLAY NEEDS THE DESKTOP GAME");
constexpr const char* NotBuiltNote = trNoop("THIS BUILD HAS NO ONLINE PLAY");

// The address entry's panel, over the setup.
constexpr int EntryX = 96, EntryY = 50, EntryWidth = 448, EntryHeight = 156;  // px
// Within the panel's 50 to 206 these come to 92 for the prompt, 116 for the field, 146 for a
// message and 174 for the recent hosts line.
constexpr int EntryPromptY = EntryY + 42, EntryFieldY = EntryY + 66, EntryMessageY = EntryY + 96,
              EntryRecentY = EntryY + 124;
constexpr const char* EntryHeading = trNoop("JOIN AN ONLINE MATCH");
constexpr const char* EntryPrompt = trNoop("HOST OR HOST:PORT");
constexpr const char* EntryRecent = trNoop("UP DOWN: RECENT HOSTS");
constexpr const char* EntryJoin = trNoop("JOIN");
constexpr const char* EntryBack = trNoop("BACK");
constexpr const char* BadAddress = trNoop("THAT IS NO HOST OR HOST:PORT");
constexpr const char* UnknownHost = trNoop("UNKNOWN HOST");
constexpr const char* NoNetwork = trNoop("NO NETWORK TO JOIN ON");
// Listed for wordTexts to measure. A further message without a number for the address panel
// belongs here too, or its translations go unmeasured; PortInUse takes a number and is measured
// apart.
constexpr const char* EntryMessages[] = {BadAddress, UnknownHost, NoNetwork};
constexpr const char* PortInUse = trNoop("UDP PORT %d CANNOT BE OPENED");

// The key names stay as they are in each language; the caller passes the two words already
// translated. Drawing and wordTexts both build the line here, so what is measured is what is
// shown.
std::string entryHint(const char* join, const char* back) {
  return std::string("RETURN  ") + join + "    ESC  " + back;
}

std::string startHint(const char* start, const char* back) {
  return std::string("Z / G / A  ") + start + "    ESC  " + back;
}

// A format with one number, in the catalog's language when there is one.
std::string withNumber(const Catalog* catalog, const char* format, int n) {
  // The format must hold exactly one int conversion, since n is the one argument passed. snprintf
  // cuts a longer translation to 95 characters and the terminator instead of running past the
  // buffer.
  char text[96];
  std::snprintf(text, sizeof text, catalog != nullptr ? catalog->trFormat(format) : format, n);
  return text;
}

// For the keyboard halves. Any key of the half counts, not just the turn keys, which is what lets
// a player join with whichever comes to hand.
bool holdsAnything(const RawInput& raw) {
  return raw.keyboardMask != 0 || raw.keyButtons != 0;
}

// For pads. One without a good reading holds nothing, so its other fields are not looked at.
bool holdsAnything(const platform::JoystickSample& pad) {
  if (!pad.ok) return false;
  // The stick counts past the same dead zone as in play.
  constexpr uint32_t Low = 0x4000, High = 0xC000;
  // The limits themselves still count as rest: x at 0x4000 holds nothing, x at 0x3FFF does.
  return pad.buttons != 0 || pad.padMask != 0 || pad.back || pad.xy || pad.x < Low ||
         pad.x > High || pad.y < Low || pad.y > High;
}

}  // namespace

// Maps a loop index to a device: 0 and 1 are the keyboard halves, 2 is pad 0, 3 is pad 1. inputs_
// and held_ use the same index, and readings.pads is read at index - 2, so the three must change
// together.
PlayerDevice VersusSetup::device(int index) {
  using Kind = PlayerDevice::Kind;
  if (index == 0) return {Kind::LeftKeys, 0};
  if (index == 1) return {Kind::RightKeys, 0};
  return {Kind::Pad, index - 2};
}

// Fixed English whatever the catalog. Pads are numbered from 1 here, so device(3), which is pad 1,
// is named "PAD 2". A device of kind None gives an empty string.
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

std::string VersusSetup::shownDeviceName(PlayerDevice device) const {
  switch (device.kind) {
    case PlayerDevice::Kind::LeftKeys:
      return tr(DeviceNames[0]);
    case PlayerDevice::Kind::RightKeys:
      return tr(DeviceNames[1]);
    case PlayerDevice::Kind::Pad:
      return withNumber(catalog_, DeviceNames[2], device.pad + 1);
    case PlayerDevice::Kind::None:
      break;
  }
  return {};
}

// Forgets the players, the typed address and the message, but keeps what the caller set
// beforehand: the online offer and the recent hosts.
void VersusSetup::open(const DeviceReadings& readings, int computerLevel) {
  sides_ = {};
  joined_ = 0;
  opponent_ = Opponent::Computer;
  entering_ = false;
  address_.clear();
  message_.clear();
  // A level from outside the range is brought to its nearest end, so 0 opens as 1 and 9 as 5.
  computerLevel_ = std::clamp(computerLevel, LowestComputerLevel, HighestComputerLevel);
  // Fresh input states followed by one sample make the present reading the starting point. Without
  // that sample held_ would be stale in the first step, and a key still down could join a side.
  inputs_ = {};
  notePresses(readings);
  draw();
}

void VersusSetup::resume(const DeviceReadings& readings) {
  // sides_, joined_, opponent_ and the level are left alone; that is how the player finds the
  // setup as it was.
  message_.clear();
  // The key that dismissed the match's end types nothing until let go.
  if (joined_ == 1 && opponent_ == Opponent::OnlineJoin) openAddressEntry(address_, -1);
  inputs_ = {};
  notePresses(readings);
  draw();
}

// Samples all devices, joined or not, and also while the address panel is open. A pad's Back still
// held after closing the panel is therefore already in held_ and does not leave the setup as well.
void VersusSetup::notePresses(const DeviceReadings& readings) {
  for (int d = 0; d < DeviceCount; ++d) {
    const RawInput raw = rawInputOf(readings, device(d));
    inputs_[d].sampleInput(DirectionMode::FourWay, raw);
    held_[d] = d < 2 ? holdsAnything(raw) : holdsAnything(raw.joystick);
  }
}

// Returns Waiting while the screen goes on, and also when a press opened or closed the address
// panel. With the other outcomes nothing is redrawn, so the last picture stays until the caller
// acts.
VersusSetup::Outcome VersusSetup::step(const DeviceReadings& readings, TypedKey typed) {
  // Copied before notePresses overwrites held_; the difference between the two is a device's new
  // press.
  const std::array<bool, DeviceCount> before = held_;
  notePresses(readings);
  // The panel opens for a lone player, so sides_[0] is the device to listen to. Other devices can
  // neither join nor go back while it is open.
  if (entering_) {
    // The one player's device alone; the keyboard's keys by their meaning.
    const PlayerDevice alone = sides_[0];
    // Finds the index of the player's device by comparing. If none matched, d would end at
    // DeviceCount, which is why inputs_[d] is guarded below.
    int d = 0;
    while (d < DeviceCount && !(device(d) == alone)) ++d;
    const bool isPad = alone.kind == PlayerDevice::Kind::Pad;
    const platform::JoystickSample& pad = isPad ? readings.pads[alone.pad] : platform::JoystickSample{};
    // Back counts when the pad held nothing in the frame before, so holding it closes the panel
    // once.
    const bool padBack = isPad && pad.ok && pad.back && !before[d];
    return enterAddress(typed, d < DeviceCount ? inputs_[d].frame() : FrameInput{}, padBack, isPad);
  }
  Outcome outcome = Outcome::Waiting;
  // Index order settles ties: if the right keyboard half and pad 0 are first pressed in the same
  // frame, the keyboard half takes the left side and the pad the right.
  for (int d = 0; d < DeviceCount && outcome == Outcome::Waiting; ++d) {
    const FrameInput input = inputs_[d].frame();
    const platform::JoystickSample& pad = d < 2 ? platform::JoystickSample{} : readings.pads[d - 2];
    // Looked at before asking whether the device has joined, so a device without a side can leave
    // the screen too.
    const bool back = input.pausePressed() || (pad.ok && pad.back && !before[d]);
    if (back) {
      outcome = Outcome::Back;
      break;
    }
    const PlayerDevice which = device(d);
    // The search covers the first joined_ entries; those behind them are unused slots and must not
    // match.
    const bool isJoined =
        std::find(sides_.begin(), sides_.begin() + joined_, which) != sides_.begin() + joined_;
    // Worked out before the device may join below, so the press that takes a side does not also
    // start the match.
    if (isJoined) {
      const bool alone = joined_ == 1;
      // A player alone with PERSON chosen matches none of these branches: the press does nothing
      // until a second player joins.
      if (input.decidePressed() && (joined_ == SideCount || againstComputer())) {
        outcome = Outcome::Start;
      } else if (input.decidePressed() && alone && opponent_ == Opponent::OnlineHost) {
        outcome = Outcome::Host;
      } else if (input.decidePressed() && alone && opponent_ == Opponent::OnlineJoin) {
        // The newest recent host is filled in as index 0, so Return accepts it at once and a typed
        // character replaces it. Without recent hosts the field starts empty.
        if (recent_.empty()) {
          openAddressEntry({}, -1);
        } else {
          openAddressEntry(recent_[0], 0);
        }
        // Ends the walk with the outcome still Waiting. Going on would let a later device join in
        // this same frame, leaving two players behind a panel meant for one.
        break;
      }
      if (alone && input.directionChanged()) chooseOpponent(input.direction);
      continue;
    }
    // The first press of a device that has not joined takes the next side.
    if (held_[d] && !before[d] && joined_ < SideCount) {
      // The side is the count before the press: the first device goes to sides_[0], the left, the
      // second to sides_[1], the right. The check on joined_ above keeps a third one out of the
      // array.
      sides_[joined_++] = which;
      // Two players: the second one is the opponent.
      if (joined_ == SideCount) opponent_ = Opponent::Person;
    }
  }
  if (outcome == Outcome::Waiting) draw();
  return outcome;
}

void VersusSetup::chooseOpponent(DirectionCode direction) {
  // Down goes down the rows, Up up them, round and round; with the two
  // offline rows alone either one switches.
  const int rows = offer_ == OnlineOffer::Offered ? static_cast<int>(Opponent::Count) : 2;
  // The values of Opponent serve as row numbers. With four rows, Up from Person gives (0 + 4 - 1)
  // % 4 = 3, the join row; with two rows it gives 1, the computer. Adding rows first keeps the
  // remainder from going negative.
  const int at = static_cast<int>(opponent_);
  if (direction == DirectionCode::Down) opponent_ = static_cast<Opponent>((at + 1) % rows);
  if (direction == DirectionCode::Up) opponent_ = static_cast<Opponent>((at + rows - 1) % rows);
  if (direction == DirectionCode::Up || direction == DirectionCode::Down) message_.clear();
  // On the other rows Left and Right do nothing. The level is kept while another opponent is
  // chosen and stops at its ends, 1 and 5, instead of going round.
  if (opponent_ != Opponent::Computer) return;
  if (direction == DirectionCode::Left) {
    computerLevel_ = std::max(LowestComputerLevel, computerLevel_ - 1);
  }
  if (direction == DirectionCode::Right) {
    computerLevel_ = std::min(HighestComputerLevel, computerLevel_ + 1);
  }
}

namespace {

// The character a key types into an address; 0 for none.
char addressCharacter(TypedKey typed) {
  using platform::Key;
  const Key key = typed.key;
  // Counts on the letters following one another in Key, as the digits and the keypad digits must
  // below. Shift is ignored here, so addresses come out in small letters.
  if (key >= Key::A && key <= Key::Z) return static_cast<char>('a' + (int(key) - int(Key::A)));
  if (key >= Key::Digit0 && key <= Key::Digit9)
    return static_cast<char>('0' + (int(key) - int(Key::Digit0)));
  if (key >= Key::Keypad0 && key <= Key::Keypad9)
    return static_cast<char>('0' + (int(key) - int(Key::Keypad0)));
  if (key == Key::Minus || key == Key::KeypadMinus) return '-';
  // Shift and Period is the colon of many layouts, Semicolon's place that
  // of the others.
  if (key == Key::Period) return typed.shift ? ':' : '.';
  if (key == Key::KeypadPeriod) return '.';
  if (key == Key::Semicolon) return ':';
  // Zero ends the chain of branches in enterAddress, so such a key changes neither the address nor
  // the message.
  return 0;
}

}  // namespace

// The address comes by value because resume passes address_ itself: the copy is made before the
// member is assigned.
void VersusSetup::openAddressEntry(std::string address, int recentShown) {
  entering_ = true;
  message_.clear();
  address_ = std::move(address);
  recentShown_ = recentShown;
  // The key held as the panel opens (the turn key that opened it) types
  // nothing until it is let go.
  keyArmed_ = false;
  lastKey_ = platform::Key::Count;
}

// The words are looked up once and stored, and port is used for PortInUse alone. After an outcome
// of Join entering_ is still true, so the message appears on the panel with the address ready to
// change.
void VersusSetup::showMessage(SetupMessage message, int port) {
  switch (message) {
    case SetupMessage::PortInUse:
      message_ = withNumber(catalog_, PortInUse, port);
      break;
    case SetupMessage::UnknownHost:
      message_ = tr(UnknownHost);
      break;
    case SetupMessage::NoNetwork:
      message_ = tr(NoNetwork);
      break;
  }
  draw();
}

void VersusSetup::chooseRecent(int step) {
  if (recent_.empty()) return;
  const int count = static_cast<int>(recent_.size());
  // From a typed address, Down starts at the newest host and Up at the oldest. Otherwise it goes
  // round: with three hosts, Down from 2 gives (2 + 1 + 3) % 3 = 0 and Up from 0 gives 2.
  recentShown_ = recentShown_ < 0 ? (step > 0 ? 0 : count - 1) : (recentShown_ + step + count) % count;
  // Replaces whatever was in the field, a half typed address included.
  address_ = recent_[recentShown_];
  message_.clear();
}

// Keyboard keys work whichever device joined, while input and padBack are heeded for a pad alone:
// a keyboard half's turn keys are letters to be typed here.
VersusSetup::Outcome VersusSetup::enterAddress(TypedKey typed, const FrameInput& input, bool padBack,
                                               bool isPad) {
  using platform::Key;
  // A key types once, when it comes; one held as the panel opened (the
  // turn key that opened it) types nothing until it is let go.
  if (typed.key == Key::Count) keyArmed_ = true;
  // Holding a key types it once, and the same letter twice needs a frame without it between. Going
  // straight from one key to another types the second, as it differs from lastKey_.
  const bool newKey = keyArmed_ && typed.key != Key::Count && typed.key != lastKey_;
  // Kept up to date even when the key was not accepted, and after newKey has compared with the old
  // value.
  lastKey_ = typed.key;
  Outcome outcome = Outcome::Waiting;
  const auto join = [&] {
    // An address that fails the check stays in the field with the message below it. A valid one
    // leaves the panel open, for the caller to start the match or show why it could not.
    if (platform::validHostAddress(address_)) {
      outcome = Outcome::Join;
    } else {
      message_ = tr(BadAddress);
    }
  };
  // The outcome stays Waiting, so this goes back to the setup and not to the title.
  const auto leave = [&] {
    entering_ = false;
    message_.clear();
  };
  if (newKey) {
    if (typed.key == Key::Escape) {
      leave();
    } else if (typed.key == Key::Return || typed.key == Key::KeypadEnter) {
      join();
    } else if (typed.key == Key::Backspace || typed.key == Key::Delete) {
      // Unlike a typed character, this edits a recent host in place: with the index at -1 the
      // shortened address counts as typed, and further characters are added to it.
      if (!address_.empty()) address_.pop_back();
      recentShown_ = -1;
      message_.clear();
    } else if (typed.key == Key::Up) {
      chooseRecent(-1);
    } else if (typed.key == Key::Down) {
      chooseRecent(1);
    } else if (const char c = addressCharacter(typed)) {
      // Typing over a recent host starts a new address.
      if (recentShown_ >= 0) address_.clear();
      recentShown_ = -1;
      // At the full length further characters are dropped.
      if (address_.size() < platform::MaxHostAddressLength) address_ += c;
      message_.clear();
    }
  } else if (isPad && typed.key == Key::Count) {
    if (padBack) {
      leave();
    } else if (input.decidePressed()) {
      join();
    } else if (input.directionChanged() && input.direction == DirectionCode::Up) {
      chooseRecent(-1);
    } else if (input.directionChanged() && input.direction == DirectionCode::Down) {
      chooseRecent(1);
    }
  }
  if (outcome == Outcome::Waiting) draw();
  return outcome;
}

// Gives each text the room it has on the screen, so a caller can check that a language fits.
// Several y values are nominal: the texts of the value column all carry OpponentY, and the hint
// lines carry 0.
std::vector<OverlayText> VersusSetup::wordTexts(const Catalog& catalog) {
  namespace L = options_layout;
  std::vector<OverlayText> texts;
  const auto add = [&](std::string text, LetterStyle style, int x, int y, int left, int right) {
    texts.push_back({std::move(text), style, x, y, left, right});
  };
  const auto centred = [&](std::string text, LetterStyle style, int centre, int y, int left, int right) {
    // Measured before the text is moved away. A text too wide for its room starts left of its
    // area, so the overflow shows in x as well as at the right end.
    const int x = centre - lettersWidth(text, style) / 2;
    add(std::move(text), style, x, y, left, right);
  };
  for (const char* row : {HostRow, JoinRow, NeedsDesktopNote, NotBuiltNote, PersonRow, JoinText,
                          DeviceNames[0], DeviceNames[1]}) {
    add(catalog.tr(row), LetterStyle::Hint, SideValueX, OpponentY, SideValueX, L::ValueRight);
  }
  for (const char* format : {ComputerRow, DeviceNames[2]}) {
    // One digit is enough for both formats: 5 is the highest computer level, and a pad number is
    // measured with the same digit.
    add(withNumber(&catalog, format, 5), LetterStyle::Hint, SideValueX, OpponentY, SideValueX,
        L::ValueRight);
  }
  // Labels end before their values; the opponent's before its mark.
  for (const char* label : SideLabels) {
    add(catalog.tr(label), LetterStyle::Label, L::LabelX, FirstSideY, L::LabelX, SideValueX - 4);
  }
  add(catalog.tr(OpponentLabel), LetterStyle::Label, L::LabelX, OpponentY, L::LabelX, OpponentMarkX - 2);
  const int panelCentre = L::PanelX + L::PanelWidth / 2;
  centred(catalog.tr("VERSUS"), LetterStyle::Label, panelCentre, L::HeadingY, L::PanelX + 8,
          L::PanelX + L::PanelWidth - 8);
  for (const char* help : {OnlineHelp, ReadyHelp, AloneHelp, NobodyHelp}) {
    centred(catalog.tr(help), LetterStyle::Hint, panelCentre, L::HelpLineY, L::PanelX + 8,
            L::PanelX + L::PanelWidth - 8);
  }
  centred(startHint(catalog.tr(StartWord), catalog.tr(EntryBack)), LetterStyle::Hint,
          platform::ScreenWidth / 2, 0, 8, platform::ScreenWidth - 8);
  // 65535 is the highest UDP port and has the most digits a port can have.
  centred(withNumber(&catalog, PortInUse, 65535), LetterStyle::Hint, panelCentre, L::HelpLineY, L::PanelX + 8,
          L::PanelX + L::PanelWidth - 8);
  const int entryCentre = EntryX + EntryWidth / 2;
  // Leaves 12 px at each side, 108 to 532, the same width as the field that drawAddressPanel
  // fills.
  const int entryLeft = EntryX + 12, entryRight = EntryX + EntryWidth - 12;
  centred(catalog.tr(EntryHeading), LetterStyle::Label, entryCentre, EntryY + 14, entryLeft, entryRight);
  centred(catalog.tr(EntryPrompt), LetterStyle::Hint, entryCentre, EntryPromptY, entryLeft, entryRight);
  centred(catalog.tr(EntryRecent), LetterStyle::Hint, entryCentre, EntryRecentY, entryLeft, entryRight);
  for (const char* message : EntryMessages) {
    centred(catalog.tr(message), LetterStyle::Hint, entryCentre, EntryMessageY, entryLeft, entryRight);
  }
  centred(entryHint(catalog.tr(EntryJoin), catalog.tr(EntryBack)), LetterStyle::Hint,
          platform::ScreenWidth / 2, 0, 8, platform::ScreenWidth - 8);
  return texts;
}

// Drawn last by draw, over the finished setup, and it puts its own key hints on the hint line.
void VersusSetup::drawAddressPanel() {
  const int centre = EntryX + EntryWidth / 2;
  const int inner = EntryWidth - 24;
  drawFramedPanel(screen_, EntryX, EntryY, EntryWidth, EntryHeight);
  drawLettersCentred(screen_, centre, EntryY + 14, tr(EntryHeading), LetterStyle::Label);
  drawLettersCentred(screen_, centre, EntryPromptY, tr(EntryPrompt), LetterStyle::Hint);
  // The field, lit, with its end marked; a chosen recent host unmarked.
  fillPanel(screen_, EntryX + 12, EntryFieldY - 4, inner, 16, PanelColour::Highlight);
  // The trailing "_" shows that typing adds to the address; without it the next character replaces
  // the recent host.
  const std::string field = address_ + (recentShown_ < 0 ? "_" : "");
  drawLettersCentred(screen_, centre, EntryFieldY, fittedLetters(field, LetterStyle::Hint, inner - 8),
                     LetterStyle::Hint);
  if (!message_.empty()) {
    drawLettersCentred(screen_, centre, EntryMessageY,
                       fittedLetters(message_, LetterStyle::Hint, inner), LetterStyle::Label);
  }
  if (!recent_.empty()) {
    drawLettersCentred(screen_, centre, EntryRecentY, tr(EntryRecent), LetterStyle::Hint);
  }
  drawHintLine(screen_, entryHint(tr(EntryJoin), tr(EntryBack)));
}

void VersusSetup::draw() {
  // In the options screen's look: a framed panel over the title, gold
  // labels, the state of each side beside its label, the keys below.
  namespace L = options_layout;
  // Each draw starts from the title picture, which covers the last frame's texts, so nothing has
  // to be erased one by one.
  screen_.drawImage(TitleSlot, 0, 0);
  drawFramedPanel(screen_, L::PanelX, L::PanelY, L::PanelWidth, L::PanelHeight);
  drawLettersCentred(screen_, L::PanelX + L::PanelWidth / 2, L::HeadingY, tr("VERSUS"),
                     LetterStyle::Label);
  const int valueWidth = L::ValueRight - SideValueX;
  for (int s = 0; s < SideCount; ++s) {
    const int y = FirstSideY + SideGap * s;
    // Sides fill from the left, so joined_ both tells which sides are taken and names the next
    // free one: with one player in, side 0 shows its device and side 1 is lit.
    const bool joined = s < joined_;
    // The side the next press takes is lit (none under the address panel).
    if (s == joined_ && !entering_) {
      fillPanel(screen_, L::PanelX + 8, y - 3, L::PanelWidth - 16, L::RowPitch - 2,
                PanelColour::Highlight);
    }
    drawLetters(screen_, L::LabelX, y, tr(SideLabels[s]), LetterStyle::Label);
    const std::string shown = joined ? shownDeviceName(sides_[s]) : tr(JoinText);
    drawLetters(screen_, SideValueX, y, fittedLetters(shown, LetterStyle::Hint, valueWidth),
                LetterStyle::Hint);
  }
  // The opponent: chosen while one side alone has joined, the choice marked.
  const bool person = opponent_ == Opponent::Person || joined_ == SideCount;
  drawLetters(screen_, L::LabelX, OpponentY, tr(OpponentLabel), LetterStyle::Label);
  // The row is the value of Opponent, so OnlineHost, 2, puts the mark at 190 + 2 * 26 = 242, the
  // same height as onlineY below. Reordering the enum would part the mark from its text.
  const int markRow = person ? 0 : static_cast<int>(opponent_);
  drawLetters(screen_, OpponentMarkX, OpponentY + markRow * OpponentGap, ">", LetterStyle::Label);
  drawLetters(screen_, SideValueX, OpponentY, fittedLetters(tr(PersonRow), LetterStyle::Hint, valueWidth),
              LetterStyle::Hint);
  drawLetters(screen_, SideValueX, OpponentY + OpponentGap,
              fittedLetters(withNumber(catalog_, ComputerRow, computerLevel_), LetterStyle::Hint, valueWidth),
              LetterStyle::Hint);
  // Online play: two more rows for a player alone where the run has it;
  // where the build has none, a line says so (once a player is alone, who
  // would have chosen it).
  const int onlineY = OpponentY + 2 * OpponentGap;
  if (offer_ == OnlineOffer::Offered && joined_ == 1) {
    drawLetters(screen_, SideValueX, onlineY, fittedLetters(tr(HostRow), LetterStyle::Hint, valueWidth),
                LetterStyle::Hint);
    drawLetters(screen_, SideValueX, onlineY + OpponentGap,
                fittedLetters(tr(JoinRow), LetterStyle::Hint, valueWidth), LetterStyle::Hint);
  } else if ((offer_ == OnlineOffer::NeedsDesktop || offer_ == OnlineOffer::NotBuilt) && joined_ == 1) {
    const char* note = offer_ == OnlineOffer::NeedsDesktop ? NeedsDesktopNote : NotBuiltNote;
    drawLetters(screen_, SideValueX, onlineY, fittedLetters(tr(note), LetterStyle::Hint, valueWidth),
                LetterStyle::Hint);
  }
  fillPanel(screen_, L::PanelX + 8, L::HelpLineTop, L::PanelWidth - 16, 1, PanelColour::Frame);
  const bool online = joined_ == 1 && (opponent_ == Opponent::OnlineHost || opponent_ == Opponent::OnlineJoin);
  // The same condition that lets a decide press start an offline match in step, so the help offers
  // a start when one is possible. A lone player with PERSON chosen gets the help for choosing and
  // just the ESC hint.
  const bool ready = joined_ == SideCount || againstComputer();
  const char* help = ready          ? tr(ReadyHelp)
                     : online       ? tr(OnlineHelp)
                     : joined_ == 1 ? tr(AloneHelp)
                                    : tr(NobodyHelp);
  // A message of the address panel is the panel's.
  const std::string helpShown = message_.empty() || entering_ ? std::string(help) : message_;
  drawLettersCentred(screen_, L::PanelX + L::PanelWidth / 2, L::HelpLineY,
                     fittedLetters(helpShown, LetterStyle::Hint, L::PanelWidth - 16), LetterStyle::Hint);
  drawHintLine(screen_, ready || online ? startHint(tr(StartWord), tr(EntryBack))
                                        : std::string("ESC  ") + tr(EntryBack));
  if (entering_) drawAddressPanel();
}

}  // namespace pelundario
