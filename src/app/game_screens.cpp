/*
 * Steps the game's state machine, from loading through title, play and pause to the end screens
 * and the ranking table. stateStep picks one handler by flow_.gameState; a handler moves on by
 * calling setGameState, and the new state's handler runs at the next step. One-time work such as
 * starting a song or entering a result sits behind entering(), while input is read on each step of
 * the states that wait for a press. The handlers share the flow, input, screen, sound, puzzle and
 * ranking objects they were constructed with.
 */
#include "app/game_screens.h"

#include <utility>

#include "app/data_paths.h"

namespace pelundario {

namespace {

// "マスク作ってます" in the game's Shift-JIS text: eight characters, 16 bytes.
constexpr char LoadingText[] = "\x83\x7d\x83\x58\x83\x4e\x8d\xec\x82\xc1\x82\xc4\x82\xdc\x82\xb7";

// One bitmap to load: its target slot, its path below the data folder, and whether it is loaded
// with the key colour.
struct ImageFile {
  int slot;
  const char* path;
  bool keyed;
};
constexpr ImageFile ImageFiles[] = {
    {FontSlot, "img\\kirobast.bmp", false}, {BackgroundSlot, "img\\gamebg.bmp", false},
    {PieceSlot, "img\\parts.bmp", true},    {StomachSlot, "img\\stomach.bmp", true},
    {ColourSlot, "img\\color.bmp", true},   {TitleSlot, "img\\title.bmp", false},
};

constexpr int JingleChannel = 0;  // effect 7 plays here
constexpr int EndingJingle = 7;

}  // namespace

// All but the data folder are kept as references, so those objects must outlive this one.
GameScreens::GameScreens(GameFlow& flow, InputState& input, Screen& screen, SoundRequests& sound,
                         AudioOutput& audio, Puzzle& puzzle, RankingTable& ranking,
                         SongTexts& songs, std::string dataFolder)
    : flow_(flow),
      input_(input),
      screen_(screen),
      sound_(sound),
      audio_(audio),
      puzzle_(puzzle),
      ranking_(ranking),
      songs_(songs),
      dataFolder_(std::move(dataFolder)) {}

// Reads and clears the entry flag in one go, so a second call in the same state gives false. Call
// it once per step and keep the answer.
bool GameScreens::entering() {
  if (!flow_.stateEntered) return false;
  flow_.stateEntered = false;
  return true;
}

void GameScreens::stateStep() {
  switch (flow_.gameState) {
    case GameState::Loading:
      loading();
      break;
    case GameState::Title:
      title();
      break;
    case GameState::GameStart:
      gameStart();
      break;
    case GameState::BoardReset:
      boardReset();
      break;
    case GameState::Playing:
      playing();
      break;
    case GameState::GameOver:
      endScreen("* GAME  OVER *");
      break;
    case GameState::Finish:
      endScreen("* FINISH! *");
      break;
    case GameState::Ranking:
      ranking();
      break;
    case GameState::Paused:
      paused();
      break;
  }
}

void GameScreens::loading() {
  if (!entering()) return;
  screen_.drawSystemText(0, 0, LoadingText);
  flow_.redrawPending = true;
  // Load results are deliberately not checked: an empty slot simply draws nothing.
  for (const ImageFile& f : ImageFiles) {
    screen_.loadImage(f.slot, dataFile(dataFolder_, f.path), f.keyed, KeyGreen);
  }
  audio_.newAllChannelTexts();
  songs_.loadSongs(dataFolder_);
  ranking_.loadRanking();
  // Set only after the images, texts, songs and ranking have been through their loads.
  loaded_ = true;
  flow_.setGameState(GameState::Title);
}

void GameScreens::title() {
  if (entering()) {
    // Stop first, then play: the other way round would silence the new song.
    sound_.stopAllChannels();
    sound_.playSong(songs_.data(TitleSong), songs_.length(TitleSong));
  }
  flow_.redrawPending = true;
  screen_.drawImage(TitleSlot, 0, 0);
  // The cursor shows the row before this frame's input.
  screen_.drawTile(PieceSlot, MenuCursorX, MenuCursorTop + MenuRowHeight * flow_.selectedMode,
                   MenuCursorSize, MenuCursorSize, MenuCursorTile);
  input_.sampleInput(DirectionMode::FourWay);
  // The cursor moves only when the previous direction was none, so holding Down moves it one row,
  // not one per frame. The bounds stop it at row 0 and MenuLastRow without wrapping.
  if (input_.previousDirection == DirectionCode::None) {
    if (input_.direction == DirectionCode::Down && flow_.selectedMode < MenuLastRow) {
      ++flow_.selectedMode;
    } else if (input_.direction == DirectionCode::Up && flow_.selectedMode > 0) {
      --flow_.selectedMode;
    }
  }
  if (input_.decidePressed()) {
    flow_.setGameState(GameState::GameStart);
    // The last row is the ranking table, not a game mode, so this replaces the GameStart set just
    // above.
    if (flow_.selectedMode == MenuLastRow) flow_.setGameState(GameState::Ranking);
  }
}

void GameScreens::gameStart() {
  if (!entering()) return;
  // The score is cleared here and the board in the BoardReset state that follows; resuming from
  // pause passes through neither.
  puzzle_.resetScore();
  sound_.stopAllChannels();
  const int song = SongTexts::songForMode(flow_.selectedMode);
  sound_.playSong(songs_.data(song), songs_.length(song));
  flow_.setGameState(GameState::BoardReset);
}

void GameScreens::boardReset() {
  if (!entering()) return;
  puzzle_.resetGame();
  flow_.setGameState(GameState::Playing);
}

void GameScreens::playing() {
  // Nothing happens on entry, so a game resumed from the pause carries on unchanged.
  entering();
  puzzle_.playFrame();
}

void GameScreens::paused() {
  if (entering()) {
    screen_.drawText(FontSlot, PauseTextPosition.x, PauseTextPosition.y, "PAUSE");
    flow_.redrawPending = true;
  }
  input_.sampleInput(DirectionMode::FourWay);
  // Returns straight to Playing, so board and score stay as they were.
  if (input_.pausePressed()) flow_.setGameState(GameState::Playing);
}

void GameScreens::endScreen(const char* text) {
  if (entering()) {
    sound_.stopAllChannels();
    sound_.playEffect(EndingJingle);
    screen_.drawText(FontSlot, EndTextPosition.x, EndTextPosition.y, text);
    // Results are entered inside the entry block, so a game counts once however long the screen
    // stays up.
    const int32_t mode = flow_.selectedMode;
    if (flow_.gameState == GameState::GameOver) {
      // An overflowed timed game enters nothing.
      if (mode == static_cast<int32_t>(GameMode::Endless)) {
        ranking_.insertResult(GameMode::Endless, puzzle_.rules().score);
      }
    } else if (mode == static_cast<int32_t>(GameMode::TwoMinutes)) {
      ranking_.insertResult(GameMode::TwoMinutes, puzzle_.rules().score);
    } else if (mode == static_cast<int32_t>(GameMode::ScoreAttack)) {
      // This mode is ranked by the clock's seconds, not by the score.
      ranking_.insertResult(GameMode::ScoreAttack, puzzle_.rules().clockSeconds);
    }
    flow_.redrawPending = true;
  }
  input_.sampleInput(DirectionMode::FourWay);
  // A press while the jingle sounds is used up without effect.
  if (input_.decidePressed() && !sound_.isChannelPlaying(JingleChannel)) {
    flow_.setGameState(GameState::Title);
  }
}

void GameScreens::ranking() {
  if (entering()) {
    // The table is drawn once, on entry, so what the last screen left must be cleared first.
    screen_.clearBackBuffer();
    ranking_.drawRankingTable();
    flow_.redrawPending = true;
  }
  input_.sampleInput(DirectionMode::FourWay);
  if (input_.decidePressed()) flow_.setGameState(GameState::Title);
}

}  // namespace pelundario
