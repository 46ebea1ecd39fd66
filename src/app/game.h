// Every object of one running game, built in the start-up order (input
// state, sound engine and audio output, drawing surface, game flow, puzzle,
// ranking, songs, screens) and torn down in reverse. The windowed and the
// headless runs both drive a Game; only the platform behind it differs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "app/screens/attract_mode.h"
#include "app/catalog.h"
#include "app/effect_log.h"
#include "app/frame_clock.h"
#include "app/screens/game_screens.h"
#include "app/screens/options_screen.h"
#include "app/run/replay.h"
#include "app/settings.h"
#include "app/song_texts.h"
#include "core/game_state.h"
#include "game/puzzle.h"
#include "gfx/screen.h"
#include "input/input_state.h"
#include "music/sound_engine.h"
#include "platform/platform.h"
#include "ranking/ranking_table.h"
#include "synth/audio_output.h"

namespace pelundario {

// What the game needs of the platform. soundDevice nullptr means no device:
// sound is then rendered in lock-step by the caller.
struct PlatformServices {
  platform::Clock& clock;
  platform::InputDevice& input;
  platform::Display& display;
  platform::MessageBox& messageBox;
  platform::FileWriter& fileWriter;
  platform::SoundDevice* soundDevice = nullptr;
  // The links the versus setup screen opens for online play; nullptr: the
  // run has none (the browser, a build without ENet, headless runs).
  NetLinks* netLinks = nullptr;
};

// Where one game's files are. The defaults are the working folder's img/,
// bgm/ and ranking.dat, by the same relative names as always.
struct GameFiles {
  std::string dataFolder;  // "": the working folder
  std::string rankingFile = "ranking.dat";
};

// The player's settings for one run and the file they are kept in.
struct GameSettings {
  Settings settings;
  std::string file;   // "": the run writes no settings
  SettingsFile text;  // the file as read; rewritten from here
  // The languages the system asks for (the locale, the browser's list),
  // used while the settings name none. A headless run has none, so it
  // speaks English on every machine unless its settings say otherwise.
  std::vector<std::string> locales;
  // The name results are kept under while the settings name no player.
  std::string loginName;
};

class Game final : public OptionsHost {
 public:
  // Builds the input state and the sound engine and starts the audio, so
  // that silence streams before the window exists; the settings' keys and
  // volumes are in force from the first frame.
  explicit Game(const PlatformServices& services, const GameFiles& files = {},
                GameSettings settings = {});
  // Stops the audio: after the window is gone, before the input state.
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The window exists: set up the drawing surface.
  bool openWindow();
  // The window is being destroyed: save the ranking (and the settings, when
  // M changed them since they were last written), release the surface, free
  // the channel texts and the song texts. Runs once.
  void closeWindow();
  // Closes the sound device ahead of the destructor. False when the device
  // is stuck in its open: the caller then ends the process without
  // destroying the game (AudioOutput::stopAudio).
  bool stopSound();

  // Runs one frame when one is due: this frame's input sample (from the
  // replay while one is fed, else from the device), the state step, then the
  // present step. True when a frame ran.
  bool frameTick();
  // The same with this frame's sample given, as a replay gives it.
  bool frameTick(const RawInput& sample);
  // The same with both players' samples given, the left player's first;
  // the second is read only in a versus match.
  bool frameTick(const RawInput& sample, const RawInput& second);
  // A versus run (--versus, a versus replay): the loading frame leads
  // straight into a versus match, and a recording or a trace of the run
  // holds both players. Set before the first frame.
  // throughSetup: the title goes on to the setup screen first, where the
  // two players are the keyboard's halves (a replay's two columns).
  void setVersusRun(bool on, bool throughSetup = false) {
    versusRun_ = on;
    versusThroughSetup_ = on && throughSetup;
    if (versusThroughSetup_) screens_.openVersusAtStart();
  }
  bool versusRun() const { return versusRun_; }
  // The seed the next versus match is dealt from, once (a versus replay's
  // "seed" line, an online match's); 0: the frame it starts on, as always.
  void setVersusSeed(uint32_t seed) { versusSeed_ = seed; }
  // Starts a versus match now with two joined sides, the left player's
  // input being the first sample of each frame. Its pairs follow from the
  // frame it starts on, so a replay of the run deals them again.
  void startVersus();
  // The computer at level 1..5 plays the right side of every versus match
  // from now on, whatever the setup screen chose (--computer); 0: the setup
  // screen decides. The computer's presses are that side's samples, so a
  // recording holds them like a person's and replays without it.
  void setComputerOpponent(int level) { forcedComputer_ = level; }
  // An online match in this window over link, its player on side, from
  // the next frame: the wait for the other player (hosting: waiting on
  // the link; lines: where this side is reached), the match, then the
  // title. record: the confirmed frames' versus replay ("": none); false
  // with a message when it cannot be made. The link stays the caller's.
  bool startOnline(NetTransport& link, NetSide side, bool hosting, std::vector<std::string> lines,
                   const std::string& record, std::string& error);
  // What the versus setup screen says of online play (Unsaid until told).
  // Offered needs the services' links; without them it is NotBuilt. A
  // match hosted or joined there plays with the device that joined, over a
  // link this game opens and closes.
  void offerOnline(OnlineOffer offer);
  // Says goodbye on the link the setup screen opened and frees it, waiting
  // up to waitMs for the other side to hear it; nothing without one.
  void closeOnlineLink(uint32_t waitMs = 300);
  // An online match is on (waiting, playing or showing its end).
  bool online() const { return screens_.online() || onlinePending_.link != nullptr; }
  // Leaves the online match, if one is on, telling the other side.
  void leaveOnline() { screens_.leaveOnline(); }
  // Writes the online match's recording, if one was asked for; false with
  // a message.
  bool finishOnline(std::string& error) { return online_ == nullptr || online_->finish(error); }
  const OnlineVersus* onlineMatch() const { return online_.get(); }
  // The level of the computer playing the match under way; 0: a person.
  int computerOpponent() const { return computer_ ? computer_->level() : 0; }
  // Frames take their samples from the replay while it lasts; after its last
  // frame the device takes over. nullptr: the device only.
  // A versus replay's seed deals the match its loading frame leads into.
  void feedReplay(const Replay* replay) {
    replay_ = replay;
    if (replay != nullptr && replay->versus() && !replay->throughSetup()) setVersusSeed(replay->seed());
  }
  void presentStep();
  // The player left the window (it lost the focus or was minimised), or
  // the joystick in use was pulled out: a game in play pauses as if Escape
  // were pressed in the next frame that samples, so a recording of the run
  // replays the pause too. Nothing is paused on any other screen, nor while
  // a replay drives the input. With mute in background set, the sound goes
  // while the window is left and comes back when it is entered again.
  void windowLeft();
  void windowEntered();
  // The platform's removed slots are asked here: only the pad the game
  // reads pauses it (a platform that cannot tell which pauses it always).
  void padRemoved();
  // The one way a game pauses because the player left it, whatever the
  // shell saw (the focus, a minimised window, a hidden page, a pad pulled
  // out): a game in play pauses with the next frame that samples, as if
  // Escape were pressed then, so a recording replays the pause as it was.
  void pauseOnLeaving();
  // A pause asked for by pauseOnLeaving that no frame has taken yet.
  bool pausePending() const { return pausePending_; }
  // F11 or Alt+Enter: the display goes fullscreen or back, and the settings
  // (the options screen's row, the file written at the end) follow it.
  void toggleFullscreen();
  // The title, once loaded, goes on to the versus setup screen at once.
  void openVersusAtStart() { screens_.openVersusAtStart(); }
  // Whether F2 or a pad's X or Y open versus from the title: not while a
  // replay or a one-player recording runs, whose lines hold one player.
  void allowVersusEntry(bool allowed) { versusEntryAllowed_ = allowed; }
  // The player chose to quit on the options screen.
  bool quitRequested() const { return quitRequested_; }
  // The key the shell read in the last frame (F1, M, or the key the options
  // screen took), for a recording; Count when none mattered.
  platform::Key shellKey() const { return shellKey_; }

  // OptionsHost
  const Settings& settings() const override { return settings_.settings; }
  void applySettings(const Settings& settings) override;
  void saveSettings() override;
  void quit() override { quitRequested_ = true; }
  std::string padName() override { return device_.padName(); }
  std::string playerName() const override;
  std::string languageName(const std::string& code) const override;

  const Catalog& catalog() const override { return catalog_; }
  uint64_t framesRun() const { return framesRun_; }
  uint32_t msUntilNextFrame() { return frameClock_.msUntilNextFrame(); }
  // How many of the next frames only wait for a press, as long as nothing
  // is held: run late and back to back they read, show and sound just as
  // they would on time. 0 when the next frame may do more.
  int framesAwaitingPress() const;

  GameFlow& flow() { return flow_; }
  InputState& input() { return input_; }
  Screen& screen() { return screen_; }
  AudioOutput& audio() { return audio_; }
  EffectLog& effects() { return effects_; }
  Puzzle& puzzle() { return puzzle_; }
  RankingTable& ranking() { return ranking_; }
  SongTexts& songs() { return songs_; }
  const GameScreens& screens() const { return screens_; }
  // Off unless the shell turns it on: only a windowed run at the keyboard.
  AttractMode& attract() { return attract_; }
  const AttractMode& attract() const { return attract_; }
  const GameFlow& flow() const { return flow_; }
  const InputState& input() const { return input_; }
  // The right player's sampling state in a versus match.
  const InputState& secondInput() const { return input2_; }
  const VersusMatch& versus() const { return screens_.versus(); }
  const Screen& screen() const { return screen_; }
  const EffectLog& effects() const { return effects_; }
  const RankingTable& ranking() const { return ranking_; }

 private:
  bool runFrame(const RawInput* sample, const RawInput* second);
  RawInput sampleNow();
  // Every device on its own, for the screens that tell the players apart.
  DeviceReadings sampleDevices();
  DeviceReadings replayedDevices(const RawInput* sample);
  static bool anythingHeld(const DeviceReadings& devices);
  // The pad slots a sample reads, one bit each; firstPad is the one-player's.
  uint32_t padsReadBy(int firstPad) const;
  // The right player's sample: the replay's second values while one is fed.
  RawInput sampleSecondNow();
  // The computer opponent's presses for this frame, from the match as the
  // last frame left it.
  RawInput computerSample();
  bool replaying() const { return replay_ != nullptr && framesRun_ <= replay_->length(); }
  RawInput withPendingPause(RawInput raw);
  // The shell's part of a sample: the options key's edge and the mute toggle.
  ShellInput shellStep(const RawInput& raw);
  void applyVolumes();
  // Loads the catalog of the settings' language, else of the locale's.
  void chooseCatalog();
  // The key typed at the keyboard now, for the setup's address entry.
  TypedKey typedKeyNow();
  // The setup screen's player alone asked to host or join: opens the link
  // and starts the match, or tells the setup why not.
  void openOnlineFromSetup(VersusSetup::Outcome ask);

  platform::InputDevice& device_;
  platform::Display& display_;
  platform::FileWriter& fileWriter_;
  std::string dataFolder_;
  const Replay* replay_ = nullptr;
  InputState input_;
  InputState input2_;
  SoundEngine engine_;
  AudioOutput audio_;
  EffectLog effects_;
  Screen screen_;
  GameFlow flow_;
  FrameClock frameClock_;
  Puzzle puzzle_;
  RankingTable ranking_;
  SongTexts songs_;
  Catalog catalog_;  // before the screens that draw its texts
  // Each built language's own name, read from its catalog once.
  std::vector<std::pair<std::string, std::string>> languageNames_;
  GameScreens screens_;
  AttractMode attract_;
  uint64_t framesRun_ = 0;
  bool windowOpen_ = false;
  GameSettings settings_;
  Settings savedSettings_;  // as the file was last read or written
  KeyMap keyMap_;
  KeyMap leftKeyMap_;          // the left player's in versus
  bool background_ = false;    // another window has the focus
  bool pausePending_ = false;  // until the Escape of windowLeft or padRemoved is sampled
  bool quitRequested_ = false;
  bool versusRun_ = false;
  bool versusThroughSetup_ = false;
  uint32_t versusSeed_ = 0;
  int forcedComputer_ = 0;
  int setupComputer_ = 0;  // the setup screen's choice for its match
  std::unique_ptr<OnlineVersus> online_;  // the online match, while one is shown
  struct PendingOnline {
    NetTransport* link = nullptr;
    bool hosting = false;
    std::vector<std::string> lines;
  };
  PendingOnline onlinePending_;  // asked for before the game had loaded
  NetLinks* netLinks_ = nullptr;
  std::unique_ptr<NetTransport> ownLink_;  // opened from the setup screen
  std::string joiningAddress_;  // as typed, until the host answers and it becomes a recent host
  // The device of the setup's player alone, in an online match it started;
  // None: the one-player keys and pad (the command line's match).
  PlayerDevice onlineDevice_;
  void beginOnline();
  platform::Clock& clock_;
  GameFiles files_;
  std::unique_ptr<ai::ComputerPlayer> computer_;  // the right side of this match, if any
  bool optionsHeld_ = false;                      // in the last sample
  bool muteHeld_ = false;                         // in the last sample
  bool backHeld_ = false;                         // in the last sample
  bool versusHeld_ = false;                       // in the last sample
  bool versusEntryAllowed_ = true;
  bool heldNothing_ = false;  // the last frame sampled, and found no key, button or stick held
  uint32_t padsInUse_ = 0;    // the slots the last sample read, as they were before it
  // Who plays which side of a versus match: the setup screen's choice; a
  // versus run without it plays the keyboard's halves.
  std::array<PlayerDevice, 2> versusSides_{
      {{PlayerDevice::Kind::LeftKeys, 0}, {PlayerDevice::Kind::RightKeys, 0}}};
  platform::Key shellKey_ = platform::Key::Count;
};

}  // namespace pelundario
