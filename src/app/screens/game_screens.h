// The code of every game state: what each does on its first frame and on
// every frame, what it draws, and which state follows. The frame clock runs
// one stateStep per frame; the play frame itself belongs to the puzzle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/catalog.h"
#include "app/run/online_versus.h"
#include "app/screens/key_hints.h"
#include "app/screens/options_screen.h"
#include "app/screens/overlay_texts.h"
#include "app/song_texts.h"
#include "app/screens/versus_setup.h"
#include "core/frame_input.h"
#include "core/game_state.h"
#include "game/puzzle.h"
#include "game/versus_match.h"
#include "game/versus_screen.h"
#include "gfx/screen.h"
#include "music/sound_requests.h"
#include "ranking/ranking_table.h"
#include "synth/audio_output.h"

namespace pelundario {

constexpr int MenuCursorX = 48;      // px
constexpr int MenuCursorTop = 176;   // px, row 0
constexpr int MenuRowHeight = 32;    // px
constexpr int MenuCursorTile = 1;    // tile of the piece sheet
constexpr int MenuCursorSize = 32;   // px, a piece tile
constexpr int MenuLastRow = 3;       // the ranking screen
constexpr int RankingPageCount = 4;  // the table, then one page per mode
// The pause's question whether to quit, over the well above "PAUSE".
constexpr ScreenPoint QuitPanel{76, 112};
constexpr int QuitPanelWidth = 240, QuitPanelHeight = 72;  // px

// The state a versus match's phase shows in: the count-in, the play or its
// pause, the round's labels, the match's end.
GameState versusStateOf(const VersusMatch& match);

class GameScreens {
 public:
  GameScreens(GameFlow& flow, Screen& screen, SoundRequests& sound, AudioOutput& audio,
              Puzzle& puzzle, RankingTable& ranking, SongTexts& songs, OptionsHost& options,
              const Catalog& catalog, std::string dataFolder = {});

  // True when the current state reads input this frame: the shell then
  // samples once before the step. Loading and the two start states do not,
  // so a button held through them is no new press in the first play frame.
  bool samplesInput() const;
  // Dispatches one frame to the current state with this frame's input. A
  // state value that names no state does nothing. The shell's keys open the
  // options screen from the title.
  // second: the right player's input, read in the versus states only; the
  // versus setup reads every device on its own: devices holds them
  // (nullptr in any other state).
  void stateStep(const FrameInput& input, const ShellInput& shell = {},
                 const FrameInput& second = {}, const DeviceReadings* devices = nullptr);
  // A versus match begins with two joined sides, its pairs fixed by seed:
  // the count-in of its first round runs from the next frame.
  void startVersus(uint32_t seed);
  bool inVersus() const { return isVersusState(flow_.gameState); }
  // An online match over link, this window's player on side: the versus
  // screen waits for the other player (waiting: the lines that say where
  // this side is reached), then shows the match as this side runs it. The
  // match ends with a message when it ended early, then the title follows.
  // The link stays the caller's; the match is the caller's too.
  void startOnline(NetTransport& link, OnlineVersus& online, bool hosting, std::vector<std::string> waiting);
  // The online match just started came from the versus setup: when it
  // ends, the setup comes back as it was left instead of the title.
  void setOnlineFromSetup() { onlineFromSetup_ = true; }
  // One frame of it: this player's sample and its presses; back: the
  // player asked to leave.
  void onlineFrame(uint32_t nowMs, NetInput sample, const FrameInput& input, bool back);
  // An online match is shown (waiting, playing or ending).
  bool online() const { return online_ != nullptr; }
  // Leaves the online match, if one is on: the other side is told.
  void leaveOnline();
  const VersusMatch& versus() const { return versus_; }
  // True once after the setup screen's players have asked for the match.
  bool takeVersusStart() { return std::exchange(versusStartAsked_, false); }
  // Once after the setup screen's player alone asked to host (Host) or to
  // join (Join) an online match; Waiting otherwise. The setup stays on
  // screen until the shell starts the match or tells it why not.
  VersusSetup::Outcome takeOnlineAsk() {
    return std::exchange(onlineAsked_, VersusSetup::Outcome::Waiting);
  }
  VersusSetup& versusSetup() { return versusSetup_; }
  // The key typed this frame, for the setup's address entry.
  void setTypedKey(TypedKey typed) { typed_ = typed; }
  // True when, with nothing held, the next frame only waits for a press:
  // past its entry, on the title (options shut), the end screens, the
  // ranking and the pause. Such a frame redraws what is shown already.
  bool waitsForPress() const;
  const OptionsScreen& options() const { return options_; }
  const VersusSetup& versusSetup() const { return versusSetup_; }
  // The first title goes on to the versus setup as if F2 were pressed.
  void openVersusAtStart() { versusAtStart_ = true; }
  // The pause asks whether to quit the game.
  bool quitAsked() const { return quitAsked_; }
  // True once the loading frame has read the data files and the ranking.
  bool loaded() const { return loaded_; }
  // The ranking screen's page: 0 the table of all modes, 1 + mode a
  // mode's names page.
  int rankingPage() const { return rankingPage_; }

 private:
  // True once per state: lowers stateEntered on the state's first frame.
  bool entering();
  // After a change of language: the pictures with words and the words
  // written over them.
  void followLanguage();
  void loading();
  void title(const FrameInput& input, const ShellInput& shell);
  void drawTitle();
  void gameStart();
  void boardReset();
  void playing(const FrameInput& input);
  void paused(const FrameInput& input, const ShellInput& shell);
  void askToQuit();
  void endScreen(const char* text, const FrameInput& input);
  void ranking(const FrameInput& input);
  void versusSetup(const DeviceReadings* devices);
  void versusFrame(const FrameInput& left, const FrameInput& right);
  // One board's sounds of a versus frame, in their order.
  void playBoardSounds(int side, const PlayEvents& events);
  void startVersusSong();
  void drawOnline();
  void endOnline();
  void drawRankingPage();
  void drawNamesPage(GameMode mode);
  // The text drawn in the player's language.
  const char* tr(const char* english) const { return catalog_.tr(english); }
  // The endless game's music: once a level step has asked for it, or the
  // part has played its passes, starts the next part on the first bar line
  // that comes.
  void followEndlessMusic();
  // Passes of its loop an endless part plays before the next one takes
  // over, when no level step has come first.
  static constexpr int PassesPerPart = 2;
  // Notes that the music plays part `part` from the mixer's next sample.
  void startPart(size_t part);

  GameFlow& flow_;
  Screen& screen_;
  SoundRequests& sound_;
  AudioOutput& audio_;
  Puzzle& puzzle_;
  RankingTable& ranking_;
  SongTexts& songs_;
  OptionsScreen options_;
  VersusSetup versusSetup_;
  VersusMatch versus_;
  NetTransport* onlineLink_ = nullptr;
  OnlineVersus* online_ = nullptr;
  std::vector<std::string> onlineWaiting_;  // where this side is reached
  std::string onlineMessage_;               // why the match ended, while it shows
  bool onlineStarted_ = false;              // the link is up and the hello sent
  bool onlineHosting_ = false;
  uint32_t onlineSinceMs_ = 0;              // the wait's start
  int onlineEndFrames_ = 0;                 // frames the message has stood
  bool onlineFromSetup_ = false;
  bool resumeSetup_ = false;  // the setup is entered again after its online match
  const Catalog& catalog_;
  KeyHints keyHints_;
  std::string dataFolder_;  // "": the working folder
  bool loaded_ = false;
  bool versusAtStart_ = false;
  bool versusStartAsked_ = false;
  VersusSetup::Outcome onlineAsked_ = VersusSetup::Outcome::Waiting;
  TypedKey typed_;
  bool titleSongPlaying_ = false;  // the title is entered from a screen that kept its song
  bool quitAsked_ = false;  // the pause shows "QUIT THIS GAME?"
  int rankingPage_ = 0;
  std::vector<OverlayText> titleTexts_;
  std::vector<OverlayText> playTexts_;
  VersusWords versusWords_;
  std::string translatedHint_;  // the title's key line in another language
  KeyBindings translatedHintKeys_{};
  uint32_t translatedHintGeneration_ = UINT32_MAX;
  uint32_t textsGeneration_ = UINT32_MAX;
  uint32_t pictureGeneration_ = 0;
  int titleTextsLevel_ = 0;
  size_t endlessPart_ = 0;    // index into EndlessParts
  uint64_t partStart_ = 0;    // the mixer's sample at which the part started
  double partBar_ = 0;        // samples of one of its bars; 0: no tempo known
  double partBars_ = 0;       // its bar lines passed, counted at the last frame
  bool nextPartDue_ = false;  // a level step has come and its bar line not yet
};

}  // namespace pelundario
