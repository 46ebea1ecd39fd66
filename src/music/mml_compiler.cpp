#include "music/mml_compiler.h"

#include <algorithm>

#include "music/channel.h"

namespace pelundario {

namespace {

constexpr int LastEntrySlot = 2040;  // bytes; its terminator is byte 2042
constexpr int WholeNote = 192;       // ticks

int semitoneOf(uint8_t letter) {
  switch (letter) {
    case 'c':
      return 0;
    case 'd':
      return 2;
    case 'e':
      return 4;
    case 'f':
      return 5;
    case 'g':
      return 7;
    case 'a':
      return 9;
    case 'b':
      return 11;
    default:
      return -1;
  }
}

bool isDigit(int b) {
  return b >= '0' && b <= '9';
}

// A parameter byte holds 0..255; longer lengths and tempos are clamped to fit.
uint8_t clampByte(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

MmlCompiler::MmlCompiler(uint8_t* program, int channel, const char* text, size_t length)
    : program_(program),
      channel_(channel),
      text_(reinterpret_cast<const uint8_t*>(text)),
      length_(text == nullptr ? 0 : length) {}

int MmlCompiler::peek() const {
  return position_ < length_ ? text_[position_] : -1;
}

bool MmlCompiler::takeIf(char c) {
  if (peek() != static_cast<uint8_t>(c)) return false;
  ++position_;
  return true;
}

bool MmlCompiler::readDigits(int maxDigits, int& value) {
  int count = 0;
  value = 0;
  while (count < maxDigits && isDigit(peek())) {
    value = value * 10 + (peek() - '0');
    ++position_;
    ++count;
  }
  return count > 0;
}

int MmlCompiler::readSigned() {
  bool negative = takeIf('-');
  if (takeIf('+')) negative = false;
  int value = 0;
  readDigits(2, value);
  return negative ? -value : value;
}

void MmlCompiler::emit(uint8_t op, int parameter) {
  program_[outputPosition_ + 1] = static_cast<uint8_t>(parameter);
  emitOpOnly(op);
}

// Entries whose parameter the sequencer never reads keep whatever byte the
// buffer held; this is deliberate, the program dump shows it.
void MmlCompiler::emitOpOnly(uint8_t op) {
  program_[outputPosition_] = op;
  program_[outputPosition_ + 2] = EndProgram;
  outputPosition_ += 2;
}

void MmlCompiler::compile() {
  while (position_ < length_) {
    const uint8_t command = text_[position_++];
    compileCommand(command);
    // Once the buffer is full every further entry overwrites the last slot.
    if (outputPosition_ > LastEntrySlot) outputPosition_ = LastEntrySlot;
  }
  program_[outputPosition_ + 2] = EndProgram;
}

void MmlCompiler::compileCommand(uint8_t command) {
  int n = 0;
  switch (command) {
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
    case 'a':
    case 'b':
    case 'r':
      compileNote(command);
      break;
    case 'o': {
      // Takes exactly one byte; at the very end of the text there is none.
      const int b = peek();
      if (b < 0) break;
      ++position_;
      if (isDigit(b)) {
        octaveBase_ = 12 * (b - '0');
      } else {
        octaveBase_ = b < '0' || b >= 128 ? 0 : 108;
      }
      break;
    }
    case '>':
      // After 'o8' or 'o9' the base is already above 84; '>' then lands on 84.
      octaveBase_ = std::min(octaveBase_ + 12, 84);
      break;
    case '<':
      octaveBase_ = std::max(octaveBase_ - 12, 0);
      break;
    case 'l':
      defaultLength_ = readDigits(2, n) ? WholeNote / std::max(n, 1) : 24;
      break;
    case '%':
      defaultLength_ = readDigits(2, n) ? std::max(n, 1) : 24;
      break;
    case 't':
      compileTempo();
      break;
    case 'v':
      emit(Volume, readDigits(2, n) ? std::min(n, 15) : 13);
      break;
    case 'p':
      emit(Pan, readDigits(2, n) ? std::clamp(n, 1, 15) : 8);
      break;
    case 'w':
      emit(Filter, readDigits(2, n) ? n : 84);
      break;
    case 'h':
      emit(AttackRate, readDigits(2, n) ? n : 99);
      break;
    case 'i':
      emit(DecayRate, readDigits(2, n) ? n : 0);
      break;
    case 'j':
      emit(SustainLevel, readDigits(2, n) ? n : 0);
      break;
    case '@':
      emit(Tone, readDigits(2, n) ? n : 0);
      break;
    case 'm':
      emit(VibratoDepth, readDigits(2, n) ? n : 0);
      break;
    case 'n':
      emit(VibratoDelay, readDigits(2, n) ? n : 0);
      break;
    case 'q': {
      const int b = peek();
      if (b >= '1' && b <= '9') {
        ++position_;
        emit(Gate, b - '0');
      } else {
        emit(Gate, 8);
      }
      break;
    }
    case 's':
      emit(Sweep, readSigned());
      break;
    case 'D':
      emit(Detune, readSigned());
      break;
    case '_':
      emit(Transpose, readSigned());
      break;
    case '(':
      emit(VolumeStep, 0);
      break;
    case ')':
      emit(VolumeStep, 1);
      break;
    case '[':
      emitOpOnly(LoopStart);
      break;
    case ']':
      emit(LoopEnd, readDigits(2, n) ? n : 2);
      break;
    case '/':
    case ':':
      emitOpOnly(LoopBreak);
      break;
    case 'L':
      emit(LoopPoint, 0);
      break;
    case '&':
      compileTie();
      break;
    case 'x':
      emitOpOnly(EndChannel);
      break;
    default:
      break;  // not a command: skipped
  }
}

void MmlCompiler::compileNote(uint8_t letter) {
  int first = letter == 'r' ? 0 : octaveBase_ + semitoneOf(letter);
  if (takeIf('+')) ++first;
  if (takeIf('-')) --first;
  // c- in octave 0 and r- would wrap to the EndProgram code; they rest instead.
  if (first < 0) first = Rest;

  const bool ticks = takeIf('%');
  int length = defaultLength_;
  int n = 0;
  if (readDigits(3, n)) {
    n = std::max(n, 1);
    length = ticks ? n : WholeNote / n;
  }
  if (takeIf('.')) {
    const int undotted = length;
    length += undotted / 2;
    if (takeIf('.')) length += undotted / 4;
  }
  emit(static_cast<uint8_t>(first), clampByte(length));
}

void MmlCompiler::compileTempo() {
  int beats = 0;
  if (!readDigits(3, beats)) {
    beats = 120;  // a bare 't' plays at 120 beats per minute
  } else if (beats < 15 && !(beats == 0 && channel_ != 0)) {
    beats = 15;  // 't0' on channels 1..7 stays 0: follow channel 0's tempo
  }
  emit(Tempo, clampByte(beats));
  if (!takeIf('.')) return;
  int tens = 0;
  if (!readDigits(1, tens)) return;
  int units = 0;
  readDigits(1, units);
  emit(TempoFraction, tens * 10 + units);
}

void MmlCompiler::compileTie() {
  if (outputPosition_ == 0) return;  // nothing to tie yet
  const int last = outputPosition_ - 2;
  program_[outputPosition_] = program_[last];
  program_[outputPosition_ + 1] = program_[last + 1];
  program_[last] = Tie;
  program_[last + 1] = 0;
  program_[outputPosition_ + 2] = EndProgram;
  outputPosition_ += 2;
}

}  // namespace pelundario
