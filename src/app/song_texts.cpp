/*
 * Each song is one byte buffer, and an empty buffer is what marks a song as absent. Loading fills
 * the buffers, every accessor first asks present(), and the two header readers search the raw text
 * for their key on each call, so nothing parsed is kept that could go stale after a reload or a
 * free.
 */
#include "app/song_texts.h"

#include <algorithm>
#include <cstdio>

#include "app/data_paths.h"
#include "music/song_splitter.h"
#include "platform/platform.h"

namespace pelundario {

namespace {

// In the order of SongIndex, since the enum value picks the file.
constexpr const char* SongFiles[SongCount] = {
    "bgm\\main.mml",     "bgm\\twomin.mml",   "bgm\\scoreatk.mml", "bgm\\title.mml",
    "bgm\\versus.mml",   "bgm\\endless2.mml", "bgm\\endless3.mml",
};

}  // namespace

void SongTexts::loadSongs(const std::string& dataFolder) {
  for (int i = 0; i < SongCount; ++i) {
    std::vector<uint8_t> bytes;
    // Cleared before the read, so that a reload that fails leaves the song absent instead of
    // keeping the old text.
    texts_[i].clear();
    const std::string path = dataFile(dataFolder, SongFiles[i]);
    const platform::ReadResult read = platform::readFile(path, bytes, MaxSongFileBytes);
    if (read == platform::ReadResult::Ok) {
      texts_[i] = std::move(bytes);
    } else if (read != platform::ReadResult::CannotOpen) {
      // A missing song is silent by design; one the game refused is worth a word.
      std::fprintf(stderr, "pelundario: %s\n",
                   platform::describeRead(read, path, MaxSongFileBytes).c_str());
    }
  }
}

void SongTexts::freeSongs() {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  for (std::vector<uint8_t>& text : texts_) std::vector<uint8_t>().swap(text);
}

bool SongTexts::present(int index) const {
  // The range check comes first, so an index outside the table counts as an absent song.
  return index >= 0 && index < SongCount && !texts_[index].empty();
}

const uint8_t* SongTexts::data(int index) const {
  return present(index) ? texts_[index].data() : nullptr;
}

size_t SongTexts::length(int index) const {
  return present(index) ? texts_[index].size() : 0;
}

double SongTexts::barSamples(int index) const {
  if (!present(index)) return 0;
  // The leading line break ties the key to the start of a line; sizeof less 1 leaves the
  // terminating zero out of the search.
  static constexpr char Key[] = "\n# Tempo:";
  const std::vector<uint8_t>& text = texts_[index];
  const auto at = std::search(text.begin(), text.end(), Key, Key + sizeof Key - 1);
  if (at == text.end()) return 0;
  // The digits after the key, up to the line's end.
  double bpm = 0;
  auto p = at + sizeof Key - 1;
  while (p != text.end() && *p == ' ') ++p;
  // Stops at the first character that is no digit, so 120.5 reads as 120; the bound on bpm ends an
  // overlong number.
  for (; p != text.end() && *p >= '0' && *p <= '9' && bpm < 1000; ++p) bpm = bpm * 10 + (*p - '0');
  // Four beats of 60 / bpm seconds make 240 / bpm: at 120 bpm a bar is two seconds of samples.
  return bpm > 0 ? platform::SampleRate * 240.0 / bpm : 0;
}

// Bar counts are summed per part: "intro 4 |: verse 16, chorus 16 :|" gives intro 4 and loop 32.
// After a false return both may hold partial sums.
bool SongTexts::formBars(int index, int& intro, int& loop) const {
  intro = loop = 0;
  if (!present(index)) return false;
  static constexpr char Key[] = "\n# Form (bars):";
  const std::vector<uint8_t>& text = texts_[index];
  const auto at = std::search(text.begin(), text.end(), Key, Key + sizeof Key - 1);
  if (at == text.end()) return false;
  // Numbers before "|:" count for the intro, between "|:" and ":|" for the loop.
  int* part = &intro;
  bool closed = false;
  // -1 means no number is pending, which keeps a written 0 apart from none.
  int number = -1;
  for (auto p = at + sizeof Key - 1; p != text.end() && *p != '\r' && !closed; ++p) {
    if (*p >= '0' && *p <= '9') {
      number = (number < 0 ? 0 : number) * 10 + (*p - '0');
      if (number > 100000) return false;
      continue;
    }
    // A number is added at the first character after it, before that character may switch the
    // part.
    if (number >= 0) *part += number;
    number = -1;
    if (*p == '|' && p + 1 != text.end() && p[1] == ':') part = &loop;
    // A ":|" closes only a loop that was opened.
    if (*p == ':' && p + 1 != text.end() && p[1] == '|') closed = part == &loop;
  }
  return closed && loop > 0;
}

int SongTexts::songForMode(GameMode mode) {
  switch (mode) {
    case GameMode::TwoMinutes:
      return TwoMinutesSong;
    case GameMode::ScoreAttack:
      return ScoreAttackSong;
    case GameMode::Endless:
      return MainSong;
  }
  return MainSong;
}

}  // namespace pelundario
