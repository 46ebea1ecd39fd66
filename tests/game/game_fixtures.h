// Shared fixtures of the puzzle tests: boards from short text pictures, a
// sound fake that records what was started, and a rig that builds the
// whole puzzle on a back buffer nobody sees.
#pragma once

#include <string>
#include <vector>

#include "core/frame_input.h"
#include "core/game_state.h"
#include "game/match.h"
#include "game/playfield.h"
#include "game/puzzle.h"
#include "gfx/screen.h"
#include "input/input_state.h"
#include "music/sound_requests.h"
#include "platform/platform.h"
#include "support/edit_match.h"
#include "support/null_display.h"

namespace pelundario::testing {

// Records the requests in call order; effect ids as themselves and the
// sideways-move sound as 0.
class FakeSound : public SoundRequests {
 public:
  void playEffect(int id) override { events.push_back(id); }
  void playChannelText(int channel, const char* text) override {
    events.push_back(0);
    textChannel = channel;
    lastText = text;
  }
  void playSong(const uint8_t*, size_t) override {}
  void stopAllChannels() override {}
  bool isChannelPlaying(int channel) override { return channel == 2 && channel2Playing; }

  std::vector<int> events;
  int textChannel = -1;
  std::string lastText;
  bool channel2Playing = false;
};

using test::editMatch;
using test::NullDisplay;

// A board from rows of digits ('.' is Empty), the last row given being row
// 9; rows above the picture stay Empty.
inline void loadBoard(Playfield& field, std::vector<const char*> rows) {
  field.fillPlayfield(Empty);
  int row = PlayfieldRows - static_cast<int>(rows.size());
  for (const char* line : rows) {
    for (int column = 0; column < PlayfieldColumns && line[column] != '\0'; ++column) {
      const char c = line[column];
      field.setCell(column, row, static_cast<CellCode>(c == '.' ? 0 : c - '0'));
    }
    ++row;
  }
}

// The whole board, one line per row, '.' for Empty.
inline std::string boardPicture(const Playfield& field) {
  std::string out;
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      const CellCode code = field.cellAt(column, row);
      out += code == Empty ? '.' : static_cast<char>('0' + code);
    }
    out += '\n';
  }
  return out;
}

// The same form for an expected picture given like loadBoard's.
inline std::string fullPicture(std::vector<const char*> rows) {
  std::string out;
  for (int row = 0; row < PlayfieldRows - static_cast<int>(rows.size()); ++row) out += "........\n";
  for (const char* line : rows) {
    std::string padded(line);
    padded.resize(PlayfieldColumns, '.');
    out += padded + '\n';
  }
  return out;
}

// Everything a Puzzle needs, with the fakes above.
struct PuzzleRig {
  explicit PuzzleRig(GameMode mode = GameMode::Endless) {
    flow.selectedMode = static_cast<int32_t>(mode);
    flow.gameState = GameState::Playing;
    edit([&](MatchVariables& v) { v.mode = mode; });
  }
  GameRules rules() { return puzzle.rules(sound); }
  Match& match() { return puzzle.match(); }
  const MatchVariables& vars() { return puzzle.match().vars(); }
  template <class Change>
  void edit(Change change) {
    editMatch(match(), change);
  }
  Playfield& field() { return puzzle.playfield(); }
  FallingPair pair() { return puzzle.pair(sound); }
  // A pair under control at the given place, with its counters at rest.
  void placePair(int column, int row, int rotation, CellCode pivot = 1, CellCode satellite = 2) {
    edit([&](MatchVariables& p) {
      p.pairPhase = PairPhase::Control;
      p.pivotColumn = column;
      p.pivotRow = row;
      p.rotation = rotation;
      p.pivotKind = pivot;
      p.satelliteKind = satellite;
      p.lockCounter = 0;
    });
  }

  GameFlow flow;
  FakeSound sound;
  NullDisplay display;
  Screen screen{display};
  // One play frame with these held, sampled as the shell samples them.
  void playFrame(int directionMask = 0, int32_t buttons = 0) {
    RawInput raw;
    raw.keyboardMask = directionMask;
    raw.keyButtons = buttons;
    input = sampler.sampleInput(DirectionMode::FourWay, raw);
    playSoloFrame(puzzle, flow, screen, sound, input);
  }

  FrameInput input;  // this frame's input, set by the test or by playFrame
  InputState sampler;
  Puzzle puzzle;
};

}  // namespace pelundario::testing
