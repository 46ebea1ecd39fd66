#include "app/screens/game_screens.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "app/data_paths.h"
#include "app/screens/key_hints.h"
#include "app/screens/overlay_texts.h"
#include "app/screens/screen_texts.h"
#include "game/versus_screen.h"
#include "gfx/font_text.h"

namespace pelundario {

namespace {

// "マスク作ってます" in the game's Shift-JIS text: eight characters, 16 bytes.
constexpr char LoadingText[] = "\x83\x7d\x83\x58\x83\x4e\x8d\xec\x82\xc1\x82\xc4\x82\xdc\x82\xb7";

struct ImageFile {
  int slot;
  const char* path;
  bool keyed;
};
constexpr ImageFile ImageFiles[] = {
    {FontSlot, "img\\kirobast.bmp", false},     {BackgroundSlot, "img\\gamebg.bmp", false},
    {PieceSlot, "img\\parts.bmp", true},        {StomachSlot, "img\\stomach.bmp", true},
    {ColourSlot, "img\\color.bmp", true},       {TitleSlot, "img\\title.bmp", false},
    {VersusBackgroundSlot, "img\\versusbg.bmp", false},
    {VersusPartsSlot, "img\\versus.bmp", true},
    {HintSlot, "img\\hints.bmp", true},
};

constexpr int JingleChannel = soundEffectEntry(SoundEffect::EndJingle).channel;

}  // namespace

GameScreens::GameScreens(GameFlow& flow, Screen& screen, SoundRequests& sound, AudioOutput& audio,
                         Puzzle& puzzle, RankingTable& ranking, SongTexts& songs,
                         OptionsHost& options, const Catalog& catalog, std::string dataFolder)
    : flow_(flow),
      screen_(screen),
      sound_(sound),
      audio_(audio),
      puzzle_(puzzle),
      ranking_(ranking),
      songs_(songs),
      options_(screen, options),
      versusSetup_(screen, &catalog),
      catalog_(catalog),
      dataFolder_(std::move(dataFolder)) {}

bool GameScreens::entering() {
  if (!flow_.stateEntered) return false;
  flow_.stateEntered = false;
  return true;
}

bool GameScreens::samplesInput() const {
  switch (flow_.gameState) {
    case GameState::Title:
    case GameState::Playing:
    case GameState::GameOver:
    case GameState::Finish:
    case GameState::Ranking:
    case GameState::Paused:
    case GameState::VersusSetup:
    case GameState::VersusCountIn:
    case GameState::VersusPlaying:
    case GameState::VersusRoundOver:
    case GameState::VersusMatchOver:
    case GameState::VersusPaused:
      return true;
    case GameState::Loading:
    case GameState::GameStart:
    case GameState::BoardReset:
      return false;
  }
  return false;
}

bool GameScreens::waitsForPress() const {
  // Of the states that read input, all but the play only wait for a press;
  // a versus match runs on by itself.
  if (flow_.stateEntered || !samplesInput() || flow_.gameState == GameState::Playing ||
      inVersus()) {
    return false;
  }
  return flow_.gameState != GameState::Title || !options_.isOpen();
}

void GameScreens::followLanguage() {
  if (loaded_ && pictureGeneration_ != catalog_.generation()) {
    pictureGeneration_ = catalog_.generation();
    const bool english = catalog_.empty();
    screen_.loadImage(TitleSlot, dataFile(dataFolder_, english ? TitlePicture : TitleBasePicture),
                      false, KeyGreen);
    screen_.loadImage(BackgroundSlot,
                      dataFile(dataFolder_, english ? PlayPicture : PlayBasePicture), false,
                      KeyGreen);
    screen_.loadImage(StomachSlot,
                      dataFile(dataFolder_, english ? StomachPicture : StomachBasePicture), true,
                      KeyGreen);
  }
  // Made again only when the language or the level changed: the title and
  // the play screen draw every frame, and a frame allocates nothing.
  const int level = options_.host().settings().startLevel;
  if (textsGeneration_ != catalog_.generation() || titleTextsLevel_ != level) {
    titleTexts_ = titleTexts(catalog_, level);
    playTexts_ = playTexts(catalog_);
    versusWords_ = {tr("WIN"),
                    tr("LOSE"),
                    tr("DRAW"),
                    catalog_.trFormat("SCORE:%d"),
                    catalog_.trFormat("STONES:%d"),
                    tr("PAUSE")};
    textsGeneration_ = catalog_.generation();
    titleTextsLevel_ = level;
  }
}

void GameScreens::stateStep(const FrameInput& input, const ShellInput& shell,
                            const FrameInput& second, const DeviceReadings* devices) {
  followLanguage();
  switch (flow_.gameState) {
    case GameState::Loading:
      loading();
      break;
    case GameState::Title:
      title(input, shell);
      break;
    case GameState::GameStart:
      gameStart();
      break;
    case GameState::BoardReset:
      boardReset();
      break;
    case GameState::Playing:
      playing(input);
      break;
    case GameState::GameOver:
      endScreen("* GAME  OVER *", input);
      break;
    case GameState::Finish:
      endScreen("* FINISH! *", input);
      break;
    case GameState::Ranking:
      ranking(input);
      break;
    case GameState::Paused:
      paused(input, shell);
      break;
    case GameState::VersusSetup:
      versusSetup(devices);
      break;
    case GameState::VersusCountIn:
    case GameState::VersusPlaying:
    case GameState::VersusRoundOver:
    case GameState::VersusMatchOver:
    case GameState::VersusPaused:
      versusFrame(input, second);
      break;
  }
  const GameState state = flow_.gameState;
  if (state == GameState::BoardReset || state == GameState::Playing || state == GameState::Paused)
    followEndlessMusic();
}

void GameScreens::followEndlessMusic() {
  if (flow_.mode() != GameMode::Endless) return;
  // A request sounds from the next sample the mixer renders: the part
  // starts on the block boundary nearest a bar line, within half a block.
  const int part = EndlessParts[endlessPart_];
  const double bar = partBar_;
  const double next = double(audio_.renderedFrames() - partStart_) + platform::BlockFrames / 2.0;
  const double bars = bar > 0 ? std::floor(next / bar) : 0;
  if (bar > 0 && bars <= partBars_) return;  // no bar line since the last frame
  // Frames that run late at once (after a paused window dozed) find a bar
  // line passed long ago: the music waits for the next one.
  const bool late = bar > 0 && next - bars * bar > 2.0 * platform::BlockFrames;
  partBars_ = bars;
  if (late) return;
  // Between the steps too, no part plays more than a few passes running.
  int intro = 0, loop = 0;
  if (bar > 0 && songs_.formBars(part, intro, loop) && bars >= intro + PassesPerPart * loop)
    nextPartDue_ = true;
  if (!nextPartDue_) return;
  nextPartDue_ = false;
  for (size_t k = 1; k < EndlessParts.size(); ++k) {
    const size_t following = (endlessPart_ + k) % EndlessParts.size();
    const int song = EndlessParts[following];
    if (!songs_.present(song)) continue;
    sound_.playSongPart(songs_.data(song), songs_.length(song));
    startPart(following);
    return;
  }
}

void GameScreens::startPart(size_t part) {
  endlessPart_ = part;
  partStart_ = audio_.renderedFrames();
  partBar_ = songs_.barSamples(EndlessParts[part]);
  partBars_ = 0;
}

void GameScreens::loading() {
  if (!entering()) return;
  screen_.drawSystemText(0, 0, LoadingText);
  flow_.redrawPending = true;
  // Load results are deliberately not checked: an empty slot simply draws nothing.
  for (const ImageFile& f : ImageFiles) {
    // The pictures with words take the language's form.
    const char* path = f.path;
    if (f.slot == TitleSlot) path = catalog_.empty() ? TitlePicture : TitleBasePicture;
    if (f.slot == BackgroundSlot) path = catalog_.empty() ? PlayPicture : PlayBasePicture;
    if (f.slot == StomachSlot) path = catalog_.empty() ? StomachPicture : StomachBasePicture;
    screen_.loadImage(f.slot, dataFile(dataFolder_, path), f.keyed, KeyGreen);
  }
  pictureGeneration_ = catalog_.generation();
  audio_.newAllChannelTexts();
  songs_.loadSongs(dataFolder_);
  ranking_.loadRanking();
  loaded_ = true;
  flow_.setGameState(GameState::Title);
}

void GameScreens::title(const FrameInput& input, const ShellInput& shell) {
  // Back from the versus setup the title song is still playing on.
  if (entering() && !std::exchange(titleSongPlaying_, false)) {
    sound_.stopAllChannels();
    sound_.playSong(songs_.data(TitleSong), songs_.length(TitleSong));
  }
  flow_.redrawPending = true;
  // The options screen lies over the title, which stands still meanwhile:
  // its song plays on and its menu row waits unchanged.
  if (options_.isOpen()) {
    options_.step(input, shell);
    // The frame that leaves it shows the title again; its input is used up.
    if (!options_.isOpen()) drawTitle();
    return;
  }
  if (shell.optionsPressed) {
    options_.open();
    return;
  }
  // Versus has a key of its own rather than a menu row: the menu stays as it is.
  if (shell.versusPressed || std::exchange(versusAtStart_, false)) {
    flow_.setGameState(GameState::VersusSetup);
    return;
  }
  drawTitle();
  if (input.previousDirection == DirectionCode::None) {
    if (input.direction == DirectionCode::Down && flow_.selectedMode < MenuLastRow) {
      ++flow_.selectedMode;
    } else if (input.direction == DirectionCode::Up && flow_.selectedMode > 0) {
      --flow_.selectedMode;
    }
  }
  if (input.decidePressed()) {
    flow_.setGameState(GameState::GameStart);
    if (flow_.selectedMode == MenuLastRow) flow_.setGameState(GameState::Ranking);
  }
}

void GameScreens::drawTitle() {
  // English is the picture's own; another language writes its words over
  // the picture that has none.
  screen_.drawImage(TitleSlot, 0, 0);
  drawOverlayTexts(screen_, titleTexts_);
  // Keys rebound show in the bottom line; another language's line is its own.
  const KeyBindings& keys = options_.host().settings().keys;
  keyHints_.update(keys);
  if (catalog_.empty()) {
    keyHints_.drawOnTitle(screen_);
  } else {
    // Made again only when the keys or the language changed.
    if (translatedHintKeys_ != keys || translatedHintGeneration_ != catalog_.generation()) {
      translatedHint_ = hintLine(titleHintItems(keys, catalog_));
      translatedHintKeys_ = keys;
      translatedHintGeneration_ = catalog_.generation();
    }
    drawHintLine(screen_, translatedHint_);
  }
  // The cursor shows the row before this frame's input.
  screen_.drawTile(PieceSlot, MenuCursorX, MenuCursorTop + MenuRowHeight * flow_.selectedMode,
                   MenuCursorSize, MenuCursorSize, MenuCursorTile);
}

void GameScreens::gameStart() {
  if (!entering()) return;
  puzzle_.resetScore();
  sound_.stopAllChannels();
  const int song = SongTexts::songForMode(flow_.mode());
  sound_.playSong(songs_.data(song), songs_.length(song));
  startPart(0);
  nextPartDue_ = false;
  flow_.setGameState(GameState::BoardReset);
}

void GameScreens::boardReset() {
  if (!entering()) return;
  puzzle_.resetGame(flow_.mode(), options_.host().settings().startLevel);
  flow_.setGameState(GameState::Playing);
}

void GameScreens::playing(const FrameInput& input) {
  // Nothing happens on entry, so a game resumed from the pause carries on unchanged.
  entering();
  const int32_t multiplier = puzzle_.match().vars().scoreMultiplier;
  playSoloFrame(puzzle_, flow_, screen_, sound_, input);
  // The words of the background in another language; nothing the frame
  // draws lies under them.
  drawOverlayTexts(screen_, playTexts_);
  keyHints_.update(options_.host().settings().keys);
  // The keys' column is the same in every language's picture.
  keyHints_.drawOnPlay(screen_);
  // Each level step of the endless game raises the multiplier; the music
  // answers it on its next bar line.
  if (flow_.mode() == GameMode::Endless && puzzle_.match().vars().scoreMultiplier > multiplier)
    nextPartDue_ = true;
}

void GameScreens::paused(const FrameInput& input, const ShellInput& shell) {
  if (entering()) {
    quitAsked_ = false;
    screen_.drawText(FontSlot, SoloLayout.pauseText.x, SoloLayout.pauseText.y, "PAUSE");
    flow_.redrawPending = true;
  }
  if (!quitAsked_) {
    if (shell.backPressed) {
      askToQuit();
    } else if (input.pausePressed()) {
      flow_.setGameState(GameState::Playing);
    }
    return;
  }
  if (input.pressed(ButtonDecide) || input.pressed(ButtonSecond)) {
    // Abandoned: no result is entered, and the title keeps its row.
    quitAsked_ = false;
    flow_.setGameState(GameState::Title);
  } else if (input.pausePressed() || input.pressed(ButtonTurn) || shell.backPressed) {
    quitAsked_ = false;
    screen_.drawImage(KeptSlot, 0, 0);
    flow_.redrawPending = true;
  }
}

void GameScreens::askToQuit() {
  quitAsked_ = true;
  // The pause picture comes back as it was when the player says no.
  screen_.keepBackBuffer(KeptSlot);
  const KeyBindings& keys = options_.host().settings().keys;
  drawFramedPanel(screen_, QuitPanel.x, QuitPanel.y, QuitPanelWidth, QuitPanelHeight);
  const int centre = QuitPanel.x + QuitPanelWidth / 2;
  drawLettersCentred(screen_, centre, QuitPanel.y + 14, tr("QUIT THIS GAME?"), LetterStyle::Label);
  const std::string answers = actionKeys(keys, Action::TurnCounterClockwise, false) + " " +
                              tr("YES") + "    " + actionKeys(keys, Action::Pause, false) + " " +
                              tr("NO");
  drawLettersCentred(screen_, centre, QuitPanel.y + 40,
                     fittedLetters(answers, LetterStyle::Hint, QuitPanelWidth - 16),
                     LetterStyle::Hint);
  flow_.redrawPending = true;
}

void GameScreens::endScreen(const char* text, const FrameInput& input) {
  if (entering()) {
    sound_.stopAllChannels();
    sound_.playEffect(SoundEffect::EndJingle);
    screen_.drawText(FontSlot, SoloLayout.endText.x, SoloLayout.endText.y, text);
    const GameMode mode = puzzle_.match().vars().mode;
    const MatchVariables& match = puzzle_.match().vars();
    const Settings& settings = options_.host().settings();
    // Only an endless game has levels to start at.
    const ResultNote note{options_.host().playerName(),
                          mode == GameMode::Endless ? settings.startLevel : 1,
                          platform::todayDate()};
    bool entered = false;
    if (flow_.gameState == GameState::GameOver) {
      // An overflowed timed game enters nothing.
      if (mode == GameMode::Endless)
        entered = ranking_.insertResult(GameMode::Endless, match.score, note);
    } else if (mode == GameMode::TwoMinutes) {
      entered = ranking_.insertResult(GameMode::TwoMinutes, match.score, note);
    } else if (mode == GameMode::ScoreAttack) {
      entered = ranking_.insertResult(GameMode::ScoreAttack, match.clockSeconds, note);
    }
    // The record is told with the name it is kept under. Without a name (a
    // headless run reads no settings, a browser has no login) the end screen
    // stays the picture it always was, so every replay's screenshot does; a
    // table kept only in memory (a demo's) holds no records to tell of.
    if (entered && !note.name.empty() && ranking_.keepsResults()) {
      drawScreenTexts(screen_, newRecordTexts(catalog_, note.name));
    }
    flow_.redrawPending = true;
  }
  // A press while the jingle sounds is used up without effect.
  if (input.decidePressed() && !sound_.isChannelPlaying(JingleChannel)) {
    flow_.setGameState(GameState::Title);
  }
}

void GameScreens::versusSetup(const DeviceReadings* devices) {
  const DeviceReadings none;
  const DeviceReadings& readings = devices != nullptr ? *devices : none;
  flow_.redrawPending = true;
  if (entering()) {
    versusSetup_.setRecentHosts(options_.host().settings().netRecent);
    if (std::exchange(resumeSetup_, false)) {
      // The online match stopped every channel: the setup's song again.
      sound_.playSong(songs_.data(TitleSong), songs_.length(TitleSong));
      versusSetup_.resume(readings);
    } else {
      versusSetup_.open(readings, options_.host().settings().computerLevel);
    }
    return;
  }
  switch (const VersusSetup::Outcome outcome = versusSetup_.step(readings, typed_)) {
    case VersusSetup::Outcome::Waiting:
      break;
    case VersusSetup::Outcome::Back:
      // Back on the title's row the player left it from.
      titleSongPlaying_ = true;
      flow_.setGameState(GameState::Title);
      break;
    case VersusSetup::Outcome::Start:
      // The shell gives the match its players' devices and starts it.
      versusStartAsked_ = true;
      break;
    case VersusSetup::Outcome::Host:
    case VersusSetup::Outcome::Join:
      // The shell opens the link, or tells the setup why it could not.
      onlineAsked_ = outcome;
      break;
  }
}

void GameScreens::ranking(const FrameInput& input) {
  if (entering()) {
    rankingPage_ = 0;
    drawRankingPage();
  }
  // Left and Right turn the pages, round and round.
  if (input.previousDirection == DirectionCode::None) {
    int turn = 0;
    if (input.direction == DirectionCode::Right) turn = 1;
    if (input.direction == DirectionCode::Left) turn = RankingPageCount - 1;
    if (turn != 0) {
      rankingPage_ = (rankingPage_ + turn) % RankingPageCount;
      drawRankingPage();
    }
  }
  if (input.decidePressed()) flow_.setGameState(GameState::Title);
}

void GameScreens::drawRankingPage() {
  screen_.clearBackBuffer();
  if (rankingPage_ == 0) {
    ranking_.drawRankingTable();
  } else {
    drawNamesPage(static_cast<GameMode>(rankingPage_ - 1));
  }
  flow_.redrawPending = true;
}

void GameScreens::drawNamesPage(GameMode mode) {
  drawScreenTexts(screen_, namesPageTexts(catalog_, ranking_, mode));
}

void GameScreens::startVersus(uint32_t seed) {
  versus_.start(seed);
  startVersusSong();
  flow_.setGameState(GameState::VersusCountIn);
}

void GameScreens::startVersusSong() {
  sound_.stopAllChannels();
  sound_.playSong(songs_.data(VersusSong), songs_.length(VersusSong));
}

void GameScreens::playBoardSounds(int side, const PlayEvents& events) {
  // Each board sounds towards its own side, on channels of its own, so a
  // chain on one board never cuts off the other's sounds.
  BoardSound board(sound_, boardSoundPlace(side));
  events.playOn(board);
}

void GameScreens::versusFrame(const FrameInput& left, const FrameInput& right) {
  entering();
  // The one-player rule that a turn is silent while channel 2 plays does not
  // hold here: the versus song carries its harmony on channel 2.
  const VersusEvents events = versus_.step({left, right}, false);
  for (int side = 0; side < VersusPlayers; ++side) playBoardSounds(side, events.boards[side]);
  if (events.roundEnded != RoundResult::None) {
    sound_.stopAllChannels();
    sound_.playEffect(SoundEffect::EndJingle);
  }
  if (events.countInStarted) startVersusSong();
  drawVersus(screen_, versus_, versusWords_);
  flow_.redrawPending = true;

  GameState next = versusStateOf(versus_);
  // Once its labels have stood a moment and the jingle is over, either
  // player's decide leaves for the title, on the row it was left on.
  if (next == GameState::VersusMatchOver && flow_.gameState == GameState::VersusMatchOver &&
      versus_.phaseTimer() == 0 && (left.decidePressed() || right.decidePressed()) &&
      !sound_.isChannelPlaying(JingleChannel)) {
    next = GameState::Title;
  }
  if (next != flow_.gameState) flow_.setGameState(next);
}

GameState versusStateOf(const VersusMatch& match) {
  switch (match.phase()) {
    case VersusPhase::CountIn:
      return GameState::VersusCountIn;
    case VersusPhase::Playing:
      return match.paused() ? GameState::VersusPaused : GameState::VersusPlaying;
    case VersusPhase::RoundOver:
      return GameState::VersusRoundOver;
    case VersusPhase::MatchOver:
      return GameState::VersusMatchOver;
  }
  return GameState::VersusPlaying;
}

}  // namespace pelundario
