#include "app/song_texts.h"

#include <cstdio>

#include "app/data_paths.h"
#include "music/song_splitter.h"
#include "platform/platform.h"

namespace pelundario {

namespace {

constexpr const char* SongFiles[SongCount] = {
    "bgm\\main.mml", "bgm\\twomin.mml", "bgm\\scoreatk.mml", "bgm\\title.mml", "bgm\\versus.mml",
};

}  // namespace

void SongTexts::loadSongs(const std::string& dataFolder) {
  for (int i = 0; i < SongCount; ++i) {
    std::vector<uint8_t> bytes;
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
  for (std::vector<uint8_t>& text : texts_) std::vector<uint8_t>().swap(text);
}

bool SongTexts::present(int index) const {
  return index >= 0 && index < SongCount && !texts_[index].empty();
}

const uint8_t* SongTexts::data(int index) const {
  return present(index) ? texts_[index].data() : nullptr;
}

size_t SongTexts::length(int index) const {
  return present(index) ? texts_[index].size() : 0;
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
