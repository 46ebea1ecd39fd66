// Turns one channel's MML text into its ChannelProgram: a single pass over
// the text that writes two-byte entries and keeps the program terminated
// by 255 after every entry. Every byte sequence is a valid text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelundario {

class MmlCompiler {
 public:
  // program must hold ProgramSize bytes; channel decides the meaning of 't0'.
  MmlCompiler(uint8_t* program, int channel, const char* text, size_t length);

  void compile();

 private:
  int peek() const;  // next byte, or -1 at the end of the text
  bool takeIf(char c);
  bool readDigits(int maxDigits, int& value);
  int readSigned();
  void emit(uint8_t op, int parameter);
  void emitOpOnly(uint8_t op);
  void compileCommand(uint8_t command);
  void compileNote(uint8_t letter);
  void compileTempo();
  void compileTie();

  uint8_t* program_;
  int channel_;
  const uint8_t* text_;
  size_t length_;
  size_t position_ = 0;  // read position in the text
  int octaveBase_ = 48;
  int defaultLength_ = 24;  // ticks
  int outputPosition_ = 0;
};

}  // namespace pelundario
