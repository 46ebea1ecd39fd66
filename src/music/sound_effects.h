// The built-in sound effects by name: each one's id, the channel it sounds
// on and its MML text, in one table that the engine plays from and the game
// names its sounds by.
#pragma once

#include <optional>

namespace pelundario {

enum class SoundEffect : int {
  StomachFull = 1,
  PairSettled = 2,
  KickTurn = 3,
  Turn = 4,
  ChainMatch = 5,  // the third and every later step of a chain
  Match = 6,
  EndJingle = 7,
  LevelStep = 8,
  BlockedTurn = 9,
};

struct SoundEffectEntry {
  SoundEffect effect;
  const char* name;
  int channel;
  const char* text;  // MML
};

constexpr SoundEffectEntry SoundEffects[] = {
    {SoundEffect::StomachFull, "StomachFull", 5, "t120@2o3l16v13 i3r4c>c>c>c>cx"},
    {SoundEffect::PairSettled, "PairSettled", 4, "t120@76o3l16v13 i25gx"},
    {SoundEffect::KickTurn, "KickTurn", 7, "t120@84o6l48v32 h30i7cx"},
    {SoundEffect::Turn, "Turn", 7, "t120@82o6l32v14 h30i7cx"},
    {SoundEffect::ChainMatch, "ChainMatch", 6, "t120@0o5l4v14 s-80i5gx"},
    {SoundEffect::Match, "Match", 6, "t120@0o4l4v14 s-80i5gx"},
    {SoundEffect::EndJingle, "EndJingle", 0, "t120@2o4l16q7v14i30 cdefgab>cccccx"},
    {SoundEffect::LevelStep, "LevelStep", 5, "t120@2o6l16v13 i13f+24g+24f+24c+d+f+4<f+4x"},
    {SoundEffect::BlockedTurn, "BlockedTurn", 7, "t120@0o7l32v14 h30i47egcx"},
};
constexpr int FirstSoundEffect = 1;
constexpr int LastSoundEffect = 9;

// The table is indexed by id - 1, so its rows must stand in id order.
constexpr bool effectsInIdOrder() {
  int id = FirstSoundEffect;
  for (const SoundEffectEntry& entry : SoundEffects) {
    if (static_cast<int>(entry.effect) != id++) return false;
  }
  return id == LastSoundEffect + 1;
}
static_assert(effectsInIdOrder());

// The effect numbered id, or nothing for an id outside 1..9.
constexpr std::optional<SoundEffect> soundEffectOf(int id) {
  if (id < FirstSoundEffect || id > LastSoundEffect) return std::nullopt;
  return static_cast<SoundEffect>(id);
}
constexpr const SoundEffectEntry& soundEffectEntry(SoundEffect effect) {
  return SoundEffects[static_cast<int>(effect) - FirstSoundEffect];
}

// The sideways move is not a numbered effect but a channel text of its own,
// started the same way; logs write it as id 0.
struct ChannelSound {
  int channel;
  const char* text;  // MML
};
constexpr ChannelSound MoveSound{4, "t120@0o6l48v13 i30cgx"};
constexpr int MoveSoundLogId = 0;

// Where one versus board's effects sound: each effect's channel moved up by
// channelShift, panned to pan (1 left .. 15 right) by an MML "p" put before
// its text. The left board keeps the effects' own channels, the right one
// takes the four extra channels, so one board never cuts off the other's.
struct SoundPlace {
  int channelShift = 0;
  int pan = 8;

  bool operator==(const SoundPlace&) const = default;
};
constexpr SoundPlace LeftBoardSound{0, 4};
constexpr SoundPlace RightBoardSound{4, 12};
constexpr SoundPlace boardSoundPlace(int board) {
  return board == 0 ? LeftBoardSound : RightBoardSound;
}

}  // namespace pelundario
