/*
 * Reads a game's flow, input, match, board, ranking and effects and appends them to a single JSON
 * object in a fixed order. formatTraceLine puts a LineWriter over the caller's buffer and hands it
 * to writeBoard and writeVersus, so the write position is all they share and the order of calls is
 * the order of the text. Commas, quotes and brackets are part of the name strings and nothing
 * checks that they balance, so a new field must bring its own comma.
 */
#include "app/run/trace.h"

#include <charconv>
#include <cstring>

#include "app/game.h"
#include "app/run/shortest_double.h"

namespace pelundario {

namespace {

// Appends to a fixed buffer; whatever would overflow is cut off.
class LineWriter {
 public:
  LineWriter(char* buffer, size_t capacity)
      : begin_(buffer), pos_(buffer), end_(buffer + capacity) {}

  // Copies as much as there is room for: with 3 bytes left, "abcde" leaves "abc" and a full
  // buffer. No terminator is written, so length() alone tells where the text ends.
  void text(const char* s) {
    const size_t n = std::strlen(s);
    const size_t room = static_cast<size_t>(end_ - pos_);
    const size_t k = n < room ? n : room;
    std::memcpy(pos_, s, k);
    pos_ += k;
  }
  void character(char c) {
    if (pos_ < end_) *pos_++ = c;
  }
  // Unlike text, a number that does not fit is left out whole, as its first digits alone would
  // read as another value.
  void number(int64_t value) {
    const auto r = std::to_chars(pos_, end_, value);
    if (r.ec == std::errc()) pos_ = r.ptr;
  }
  // Shortest text that reads back to the same double.
  void real(double value) {
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(pos_, end_, value);
    if (r.ec == std::errc()) pos_ = r.ptr;
#else
    // nullptr means the text did not fit; the position then stays, as in the to_chars branch.
    char* end = writeShortestDouble(pos_, end_, value);
    if (end != nullptr) pos_ = end;
#endif
  }
  void key(const char* name, int64_t value) {
    text(name);
    number(value);
  }
  // The name brings the opening bracket and this adds the closing one: ",\"pivot\":[" with 2 and 5
  // gives ,"pivot":[2,5].
  void pair(const char* name, int64_t a, int64_t b) {
    text(name);
    number(a);
    character(',');
    number(b);
    character(']');
  }
  size_t length() const {
    return static_cast<size_t>(pos_ - begin_);
  }

 private:
  // begin_ <= pos_ <= end_ holds throughout: written text lies before pos_, free room from pos_ to
  // end_. The buffer belongs to the caller.
  char* begin_;
  char* pos_;
  char* end_;
};

// The order of the lists under "rank". Endless must stay first, because the loop that writes them
// leaves out the comma for that mode.
constexpr GameMode RankingModes[] = {GameMode::Endless, GameMode::TwoMinutes,
                                     GameMode::ScoreAttack};

// Cells follow each other row by row without separators, so a reader finds a cell at row *
// PlayfieldColumns + column only while every value is one digit.
void writeBoard(LineWriter& w, const Playfield& field) {
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      w.number(field.cellAt(column, row));
    }
  }
}

// The match and each side of a versus run, after the one-player fields.
void writeVersus(LineWriter& w, const Game& game) {
  const VersusMatch& match = game.versus();
  w.key(",\"versus\":{\"phase\":", static_cast<int32_t>(match.phase()));
  w.key(",\"timer\":", match.phaseTimer());
  w.key(",\"round\":", match.round());
  w.key(",\"paused\":", match.paused() ? 1 : 0);
  w.key(",\"result\":", static_cast<int32_t>(match.lastResult()));
  w.text("},\"players\":[");
  // Indexed by side like match.board(side), so each player's input stands beside that player's own
  // board.
  const InputState* inputs[VersusPlayers] = {&game.input(), &game.secondInput()};
  for (int side = 0; side < VersusPlayers; ++side) {
    const VersusBoard& b = match.board(side);
    const MatchVariables& v = b.puzzle.match().vars();
    if (side > 0) w.character(',');
    w.key("{\"dir\":", static_cast<int32_t>(inputs[side]->direction));
    w.key(",\"btn\":", inputs[side]->buttons);
    w.key(",\"score\":", v.score);
    w.key(",\"stones\":", b.waitingStones);
    w.key(",\"rounds\":", b.roundsWon);
    w.key(",\"sent\":", b.stonesSent);
    w.key(",\"eat\":", v.eatCount);
    // The pair phase of this side's puzzle; "phase" in the "versus" object above is the match's.
    w.key(",\"phase\":", static_cast<int32_t>(v.pairPhase));
    w.pair(",\"pivot\":[", v.pivotColumn, v.pivotRow);
    w.key(",\"rot\":", v.rotation);
    w.pair(",\"kinds\":[", v.pivotKind, v.satelliteKind);
    w.pair(",\"next\":[", v.nextPivotKind, v.nextSatelliteKind);
    w.key(",\"chain\":", v.chainCount);
    w.text(",\"board\":\"");
    writeBoard(w, b.puzzle.playfield());
    w.text("\"}");
  }
  w.character(']');
}

}  // namespace

size_t formatTraceLine(Game& game, uint64_t frame, char (&out)[TraceLineCapacity]) {
  LineWriter w(out, TraceLineCapacity);
  const GameFlow& flow = game.flow();
  const InputState& input = game.input();
  const MatchVariables& match = game.puzzle().match().vars();
  Playfield& field = game.puzzle().playfield();

  w.text("{\"frame\":");
  w.number(static_cast<int64_t>(frame));
  w.key(",\"state\":", static_cast<int32_t>(flow.gameState));
  w.key(",\"mode\":", flow.selectedMode);
  w.key(",\"dir\":", static_cast<int32_t>(input.direction));
  w.key(",\"btn\":", input.buttons);
  w.key(",\"score\":", match.score);
  w.key(",\"eat\":", match.eatCount);
  w.key(",\"clock\":", match.clockSeconds);
  w.key(",\"fis\":", match.frameInSecond);
  w.key(",\"phase\":", static_cast<int32_t>(match.pairPhase));
  w.key(",\"timer\":", match.phaseTimer);
  w.pair(",\"pivot\":[", match.pivotColumn, match.pivotRow);
  w.key(",\"rot\":", match.rotation);
  w.pair(",\"kinds\":[", match.pivotKind, match.satelliteKind);
  w.pair(",\"next\":[", match.nextPivotKind, match.nextSatelliteKind);
  w.key(",\"lock\":", match.lockCounter);
  w.key(",\"chain\":", match.chainCount);
  w.text(",\"fall\":");
  // Written to read back exactly, so doubles that differ only in the last bit still give different
  // lines.
  w.real(match.fallAccumulator);
  w.text(",\"speed\":");
  w.real(match.fallSpeed);
  w.key(",\"kindCount\":", match.kindCount);
  w.key(",\"mult\":", match.scoreMultiplier);
  w.text(",\"stomach\":[");
  w.number(match.stomachFill);
  w.character(',');
  w.number(match.stomachThreshold);
  w.character(',');
  w.number(match.stomachIncrement);
  w.text("],\"board\":\"");
  writeBoard(w, field);
  w.text("\",\"rank\":[");
  for (GameMode mode : RankingModes) {
    if (mode != GameMode::Endless) w.character(',');
    w.character('[');
    const auto& entries = game.ranking().entries(mode);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) w.character(',');
      w.number(entries[i]);
    }
    w.character(']');
  }
  // With no effects the list is still written, as an empty "fx":[].
  w.text("],\"fx\":[");
  const EffectLog& effects = game.effects();
  for (int i = 0; i < effects.count(); ++i) {
    if (i > 0) w.character(',');
    w.number(effects.entry(i));
  }
  w.character(']');
  // A match opened from the title of any run has its players too; a
  // one-player game never reaches these states, so its lines stay as they are.
  if (game.versusRun() || isVersusState(game.flow().gameState)) writeVersus(w, game);
  w.text("}\n");
  return w.length();
}

}  // namespace pelundario
