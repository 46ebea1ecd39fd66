#include "app/game.h"

#include <cstdio>
#include <utility>

#include "app/controls.h"
#include "app/run/replay_input.h"
#include "platform/net_address.h"

namespace pelundario {

Game::Game(const PlatformServices& services, const GameFiles& files, GameSettings settings)
    : device_(services.input),
      display_(services.display),
      fileWriter_(services.fileWriter),
      dataFolder_(files.dataFolder),
      engine_(),
      audio_(engine_, services.soundDevice),
      effects_(audio_),
      screen_(services.display),
      frameClock_(services.clock),
      ranking_(screen_, services.fileWriter, services.messageBox, files.rankingFile),
      screens_(flow_, screen_, effects_, audio_, puzzle_, ranking_, songs_, *this, catalog_,
               files.dataFolder),
      attract_(flow_, screen_, audio_, songs_, catalog_, files.dataFolder),
      settings_(std::move(settings)),
      savedSettings_(settings_.settings),
      keyMap_(keyMapFor(settings_.settings.keys)),
      leftKeyMap_(keyMapFor(settings_.settings.leftKeys)),
      netLinks_(services.netLinks),
      clock_(services.clock),
      files_(files) {
  applyVolumes();
  chooseCatalog();
  // TRANSLATORS: the name of your language in its own words and capitals
  // (DEUTSCH, FRANÇAIS), as the options' language row shows it.
  static constexpr const char* OwnName = trNoop("ENGLISH");
  for (const std::string& code : languageChoices()) {
    if (code.empty() || code == "en") continue;
    for (const std::string& path : catalogPaths(dataFolder_, code)) {
      Catalog other;
      std::string error;
      if (!other.load(path, error)) continue;
      if (other.tr(OwnName) != OwnName) languageNames_.emplace_back(code, other.tr(OwnName));
      break;
    }
  }
  // Without a device the game runs silent; nothing more to do about it here.
  audio_.startAudio(AudioStart::InBackground);
}

Game::~Game() {
  online_.reset();
  closeOnlineLink();
  audio_.stopAudio();
}

void Game::offerOnline(OnlineOffer offer) {
  if (offer == OnlineOffer::Offered && netLinks_ == nullptr) offer = OnlineOffer::NotBuilt;
  screens_.versusSetup().setOnlineOffer(offer);
}

void Game::closeOnlineLink(uint32_t waitMs) {
  if (!ownLink_) return;
  ownLink_->close(waitMs);
  ownLink_.reset();
  joiningAddress_.clear();
  onlineDevice_ = {};
}

TypedKey Game::typedKeyNow() {
  using platform::Key;
  TypedKey typed;
  typed.shift = device_.keyHeld(Key::LeftShift) || device_.keyHeld(Key::RightShift);
  for (int k = 0; k < platform::KeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    if (key == Key::LeftShift || key == Key::RightShift || key == Key::LeftCtrl ||
        key == Key::RightCtrl || key == Key::LeftAlt || key == Key::RightAlt)
      continue;
    if (device_.keyHeld(key)) {
      typed.key = key;
      break;
    }
  }
  return typed;
}

void Game::openOnlineFromSetup(VersusSetup::Outcome ask) {
  VersusSetup& setup = screens_.versusSetup();
  if (netLinks_ == nullptr || setup.onlineOffer() != OnlineOffer::Offered) return;
  const bool hosting = ask == VersusSetup::Outcome::Host;
  std::string error;
  std::vector<std::string> lines;
  std::unique_ptr<NetTransport> link;
  const uint16_t settingsPort = static_cast<uint16_t>(settings_.settings.netPort);
  if (hosting) {
    link = netLinks_->host(settingsPort, error);
    if (!link) {
      std::fprintf(stderr, "pelundario: %s\n", error.c_str());
      setup.showMessage(VersusSetup::SetupMessage::PortInUse, settingsPort);
      return;
    }
    lines = hostWaitingLines(settingsPort, netLinks_->localAddresses());
  } else {
    std::string hostName;
    uint16_t port = 0;
    if (!platform::parseHostPort(setup.address(), settingsPort, hostName, port)) return;
    link = netLinks_->join(hostName, port, error);
    if (!link) {
      std::fprintf(stderr, "pelundario: %s\n", error.c_str());
      const bool unknown = error.rfind(UnknownHostError, 0) == 0;
      setup.showMessage(unknown ? VersusSetup::SetupMessage::UnknownHost
                                : VersusSetup::SetupMessage::NoNetwork);
      return;
    }
    lines.push_back(joinWaitingLine(hostName, port));
  }
  closeOnlineLink();
  ownLink_ = std::move(link);
  if (!startOnline(*ownLink_, hosting ? NetSide::Left : NetSide::Right, hosting, std::move(lines), "",
                   error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    closeOnlineLink(0);
    return;
  }
  screens_.setOnlineFromSetup();
  onlineDevice_ = setup.aloneDevice();
  if (!hosting) joiningAddress_ = setup.address();
}

bool Game::stopSound() {
  return audio_.stopAudio();
}

bool Game::openWindow() {
  windowOpen_ = true;
  return screen_.createSurface();
}

void Game::closeWindow() {
  if (!windowOpen_) return;
  windowOpen_ = false;
  // Before the loading frame the table holds no results of its own; saving
  // it then would overwrite the file's results with zeros. A modal box here
  // would keep a logout's SIGTERM waiting for a click, so a failure is told
  // on stderr.
  if (screens_.loaded()) ranking_.saveRanking(SaveFailureNotice::Stderr);
  // A mute toggled with M is remembered like the options screen's changes.
  if (settings_.settings != savedSettings_) saveSettings();
  screen_.releaseSurface();
  audio_.freeAllChannelTexts();
  songs_.freeSongs();
}

bool Game::frameTick() {
  return runFrame(nullptr, nullptr);
}

bool Game::frameTick(const RawInput& sample) {
  return runFrame(&sample, nullptr);
}

bool Game::frameTick(const RawInput& sample, const RawInput& second) {
  return runFrame(&sample, &second);
}

void Game::startVersus() {
  input2_ = InputState{};
  const uint32_t seed = versusSeed_ != 0 ? versusSeed_ : static_cast<uint32_t>(framesRun_);
  versusSeed_ = 0;
  screens_.startVersus(seed);
  computer_.reset();
  const int level = forcedComputer_ > 0 ? forcedComputer_ : setupComputer_;
  setupComputer_ = 0;
  if (level > 0) {
    // Seeded from the match, so the same match plays the same.
    computer_ = std::make_unique<ai::ComputerPlayer>(level, versus().seed() ^ 0x0c0ffeeU);
  }
}

bool Game::startOnline(NetTransport& link, NetSide side, bool hosting,
                       std::vector<std::string> lines, const std::string& record,
                       std::string& error) {
  online_ = std::make_unique<OnlineVersus>(link, side, settings_.settings.netInputDelay);
  if (!record.empty() && !online_->setRecording(record, files_, error)) {
    online_.reset();
    return false;
  }
  onlinePending_ = {&link, hosting, std::move(lines)};
  // The versus screen needs the pictures and the song: a game still
  // loading shows it after its loading frame.
  if (screens_.loaded()) beginOnline();
  return true;
}

void Game::beginOnline() {
  computer_.reset();
  input_ = InputState{};
  screens_.startOnline(*onlinePending_.link, *online_, onlinePending_.hosting,
                       std::move(onlinePending_.lines));
  onlinePending_ = {};
}

RawInput Game::computerSample() {
  const FrameInput pressed = computer_->nextInput(ai::versusView(versus(), 1));
  RawInput raw;
  raw.keyboardMask = pressed.directionMask;
  raw.keyButtons = pressed.buttons;
  return raw;
}

bool Game::runFrame(const RawInput* sample, const RawInput* second) {
  if (!frameClock_.advance()) return false;
  ++framesRun_;
  if (attract_.playing()) {
    // The player's own input goes on being sampled, so that the key that
    // ends the demo is no new press on the title that follows.
    const RawInput raw = sample != nullptr ? *sample : sampleNow();
    attract_.demoFrame(input_.sampleInput(DirectionMode::FourWay, raw));
    presentStep();
    return true;
  }
  FrameInput input = input_.frame();
  FrameInput input2 = input2_.frame();
  ShellInput shell;
  shellKey_ = platform::Key::Count;
  heldNothing_ = false;
  DeviceReadings devices;
  const bool everyDevice = flow_.gameState == GameState::VersusSetup;
  if (everyDevice && versusRun_) {
    // A versus run's lines hold two columns: here, the keyboard's halves.
    const bool given = sample != nullptr || replaying();
    RawInput left = given ? (sample != nullptr ? *sample : sampleNow()) : RawInput{};
    RawInput right = given ? (second != nullptr ? *second : sampleSecondNow()) : RawInput{};
    if (!given) {
      const DeviceReadings live = sampleDevices();
      left = live.leftKeys;
      right = live.rightKeys;
    }
    devices.leftKeys = left;
    devices.rightKeys = right;
    input = input_.sampleInput(DirectionMode::FourWay, left);
    input2 = input2_.sampleInput(DirectionMode::FourWay, right);
    shell = shellStep(left);
    heldNothing_ = !anythingHeld(devices);
  } else if (everyDevice) {
    const bool live = sample == nullptr && !replaying();
    devices = live ? sampleDevices() : replayedDevices(sample);
    // Given samples type their key, so the entry can be driven without a keyboard.
    const bool typing = screens_.versusSetup().enteringAddress();
    screens_.setTypedKey(!typing ? TypedKey{} : live ? typedKeyNow() : TypedKey{devices.rightKeys.firstKey});
    // The one-player sample goes on beside it, so that the title after it
    // knows what was held.
    RawInput raw = devices.rightKeys;
    if (devices.firstPad >= 0) raw.joystick = devices.pads[devices.firstPad];
    input = input_.sampleInput(DirectionMode::FourWay, raw);
    shell = shellStep(raw);
    heldNothing_ = !anythingHeld(devices);
  } else if (screens_.samplesInput() && !screens_.online()) {
    // (An online match samples its one player below, once: a second sample
    // of the same frame would lose every press of it.)
    // A match at the machine reads each player's own device; a replay, or
    // a caller that gives the samples, plays both columns as given.
    // Against the computer the one player plays with the device that joined
    // alone on the setup screen, or, in a match that skipped the setup
    // (--computer), with the one-player input.
    const bool aloneFromSetup = versusSides_[1].kind == PlayerDevice::Kind::None;
    const bool twoPlayers = screens_.inVersus() && sample == nullptr && !replaying() &&
                            (computer_ == nullptr || aloneFromSetup);
    RawInput raw2;
    RawInput raw;
    if (twoPlayers) {
      devices = sampleDevices();
      raw = rawInputOf(devices, versusSides_[0]);
      raw2 = rawInputOf(devices, versusSides_[1]);
    } else {
      raw = sample != nullptr ? *sample : sampleNow();
    }
    raw = withPendingPause(raw);
    input = input_.sampleInput(DirectionMode::FourWay, raw);
    shell = shellStep(raw);
    heldNothing_ = !input.holdsAnything() && raw.firstKey == platform::Key::Count &&
                   !raw.optionsHeld && !raw.muteHeld && !raw.backHeld && !raw.versusHeld;
    if (screens_.inVersus()) {
      RawInput secondRaw = twoPlayers ? raw2 : second != nullptr ? *second : sampleSecondNow();
      if (computer_) secondRaw = computerSample();
      input2 = input2_.sampleInput(DirectionMode::FourWay, secondRaw);
      heldNothing_ = heldNothing_ && !input2.holdsAnything();
    }
  }
  const GameState stateRun = flow_.gameState;
  if (screens_.online()) {
    // This window's player alone, at the one-player keys and pad, or with
    // the device that joined the setup screen; the other player's input
    // comes over the link.
    RawInput raw;
    if (onlineDevice_.kind != PlayerDevice::Kind::None && sample == nullptr) {
      const DeviceReadings readings = sampleDevices();
      raw = rawInputOf(readings, onlineDevice_);
      if (onlineDevice_.kind == PlayerDevice::Kind::Pad) raw.backHeld = raw.backHeld || raw.joystick.back;
    } else {
      raw = sample != nullptr ? *sample : sampleNow();
    }
    raw = withPendingPause(raw);
    // A join the host answered: its address heads the recent hosts.
    if (!joiningAddress_.empty() && ownLink_ && !ownLink_->waitingForPeer() && ownLink_->connected()) {
      rememberHost(settings_.settings.netRecent, joiningAddress_);
      joiningAddress_.clear();
    }
    input = input_.sampleInput(DirectionMode::FourWay, raw);
    shell = shellStep(raw);
    if (online_->quitSignalled()) quitRequested_ = true;
    screens_.onlineFrame(clock_.nowMs(), netInputOf(raw), input, shell.backPressed);
    if (!screens_.online()) {
      online_.reset();
      // The goodbye is on its way; a peer that is gone costs no wait.
      closeOnlineLink();
    }
    presentStep();
    return true;
  }
  screens_.stateStep(input, shell, input2, everyDevice ? &devices : nullptr);
  if (onlinePending_.link != nullptr && screens_.loaded()) beginOnline();
  // The loading frame of a versus run leads into the match, not the title.
  if (versusRun_ && !versusThroughSetup_ && stateRun == GameState::Loading &&
      flow_.gameState == GameState::Title) {
    startVersus();
  }
  // The setup screen's players asked for their match.
  if (screens_.takeVersusStart()) {
    const VersusSetup& setup = screens_.versusSetup();
    versusSides_ = setup.sides();
    setupComputer_ = setup.againstComputer() ? setup.computerLevel() : 0;
    // The level chosen is the next setup's; the file keeps it when the game closes.
    if (setup.againstComputer()) settings_.settings.computerLevel = setup.computerLevel();
    startVersus();
  }
  const VersusSetup::Outcome onlineAsk = screens_.takeOnlineAsk();
  if (onlineAsk != VersusSetup::Outcome::Waiting) openOnlineFromSetup(onlineAsk);
  presentStep();
  // After the present: a demo's silent lead-in draws its own title into the
  // back buffer, which its first play picture covers before it is shown.
  // The options screen over the title is no idle title: no demo starts there.
  attract_.afterFrame(screens_.options().isOpen() ? GameState::Loading : stateRun, input);
  return true;
}

int Game::framesAwaitingPress() const {
  // An online match runs every frame: the other side's packets come
  // whether or not anyone here presses anything.
  if (!heldNothing_ || replaying() || pausePending_ || attract_.playing() || online()) return 0;
  if (!screens_.waitsForPress()) return 0;
  return attract_.framesBeforeDemo();
}

ShellInput Game::shellStep(const RawInput& raw) {
  ShellInput shell;
  shell.firstKey = raw.firstKey;
  shell.optionsPressed = raw.optionsHeld && !optionsHeld_;
  shell.versusPressed =
      raw.versusHeld && !versusHeld_ && versusEntryAllowed_ && (versusRun_ || !replaying());
  versusHeld_ = raw.versusHeld;
  shell.backPressed = raw.backHeld && !backHeld_;
  // M mutes unless the player gave it to an action.
  const bool mutePressed =
      raw.muteHeld && !muteHeld_ && keyMap_.mask[static_cast<int>(platform::Key::M)] == 0 &&
      keyMap_.buttons[static_cast<int>(platform::Key::M)] == 0 && !screens_.options().capturing() &&
      !screens_.versusSetup().enteringAddress();  // an M typed into a host's name
  optionsHeld_ = raw.optionsHeld;
  muteHeld_ = raw.muteHeld;
  backHeld_ = raw.backHeld;
  if (raw.backHeld && flow_.gameState == GameState::Paused) {
    // Only the pause reads it; a pad's Back is recorded as the key it means there.
    shellKey_ = platform::Key::Backspace;
  } else if (raw.optionsHeld) {
    shellKey_ = platform::Key::F1;
  } else if (raw.versusHeld) {
    shellKey_ = platform::Key::F2;
  } else if (screens_.options().isOpen()) {
    shellKey_ = raw.firstKey;
  } else if (raw.muteHeld) {
    shellKey_ = platform::Key::M;
  }
  if (mutePressed) {
    settings_.settings.mute = !settings_.settings.mute;
    applyVolumes();
  }
  return shell;
}

void Game::windowLeft() {
  background_ = true;
  applyVolumes();
  pauseOnLeaving();
}

void Game::windowEntered() {
  background_ = false;
  applyVolumes();
}

void Game::padRemoved() {
  const uint32_t removed = device_.takeRemovedPads();
  if (removed == 0 || (removed & padsInUse_) != 0) pauseOnLeaving();
}

void Game::toggleFullscreen() {
  // From the display, not the settings: a window manager may have changed it.
  const bool on = !display_.fullscreen();
  if (display_.setFullscreen(on)) settings_.settings.fullscreen = on;
}

void Game::pauseOnLeaving() {
  if (flow_.gameState == GameState::Playing || flow_.gameState == GameState::VersusPlaying) {
    pausePending_ = true;
  }
}

RawInput Game::withPendingPause(RawInput raw) {
  if (!pausePending_) return raw;
  // The game ended or paused by itself in the meantime, or a replay plays
  // it: nothing to pause.
  if ((flow_.gameState != GameState::Playing && flow_.gameState != GameState::VersusPlaying) ||
      replaying()) {
    pausePending_ = false;
    return raw;
  }
  raw.joystick.buttons = 0;
  // A press is a change to exactly the pause value: with Escape still held
  // from the last sample, one released sample has to come first.
  if (input_.buttons == ButtonPause) {
    raw.keyButtons = 0;
    return raw;
  }
  raw.keyButtons = ButtonPause;
  pausePending_ = false;
  return raw;
}

// The settings' top volume must be the mixer's exact gain of 1.0, or the
// default sound would change.
static_assert(MaxVolume == AudioOutput::FullVolume);

void Game::applyVolumes() {
  const Settings& s = settings_.settings;
  const bool silent = s.mute || (background_ && s.muteInBackground);
  audio_.setVolumes(silent ? 0 : s.musicVolume, silent ? 0 : s.effectsVolume);
}

void Game::applySettings(const Settings& settings) {
  const Settings before = settings_.settings;
  settings_.settings = settings;
  keyMap_ = keyMapFor(settings.keys);
  leftKeyMap_ = keyMapFor(settings.leftKeys);
  applyVolumes();
  if (settings.windowScale != before.windowScale) display_.setWindowScale(settings.windowScale);
  if (settings.fullscreen != before.fullscreen) display_.setFullscreen(settings.fullscreen);
  if (settings.language != before.language) chooseCatalog();
}

std::string Game::languageName(const std::string& code) const {
  // Each language by its own name, English too.
  if (code == "en") return "ENGLISH";
  for (const auto& [known, name] : languageNames_) {
    if (known == code) return name;
  }
  return OptionsHost::languageName(code);
}

std::string Game::playerName() const {
  const std::string& name = settings_.settings.playerName;
  return name.empty() ? settings_.loginName : name;
}

void Game::chooseCatalog() {
  const std::string& language = settings_.settings.language;
  const std::vector<std::string> wanted =
      language.empty() ? settings_.locales : std::vector<std::string>{language};
  for (const std::string& candidate : languageCandidates(wanted)) {
    for (const std::string& path : catalogPaths(dataFolder_, candidate)) {
      std::string error;
      if (catalog_.load(path, error)) return;
      // A missing catalog is only a language we do not have; a damaged one
      // is worth a line.
      if (platform::pathExists(path))
        std::fprintf(stderr, "pelundario: %s; trying the next language\n", error.c_str());
    }
  }
  catalog_.clear();
}

void Game::saveSettings() {
  savedSettings_ = settings_.settings;
  if (settings_.file.empty()) return;
  std::string why;
  if (!saveSettingsFile(settings_.file, settings_.text, settings_.settings, fileWriter_, &why)) {
    std::fprintf(stderr, "pelundario: %s\n", why.c_str());
  }
}

RawInput Game::sampleNow() {
  if (replaying()) {
    return replayedSample(replay_->frame(framesRun_));
  }
  // Taken before the read, which may find that very pad gone: its removal
  // is told after the frame.
  padsInUse_ = padsReadBy(device_.firstPad());
  return readInputDevice(device_, keyMap_);
}

DeviceReadings Game::sampleDevices() {
  padsInUse_ = padsReadBy(device_.firstPad());
  return readDevices(device_, leftKeyMap_, keyMap_);
}

uint32_t Game::padsReadBy(int firstPad) const {
  const auto bit = [](int slot) { return slot >= 0 && slot < 32 ? 1u << slot : 0u; };
  if (!screens_.inVersus()) return bit(firstPad);
  uint32_t pads = 0;
  for (const PlayerDevice& side : versusSides_) {
    if (side.kind == PlayerDevice::Kind::Pad) pads |= bit(side.pad);
  }
  return pads;
}

DeviceReadings Game::replayedDevices(const RawInput* sample) {
  // A one-player replay knows one player's input: it plays the right half
  // of the keyboard, whose keys are the one-player game's.
  DeviceReadings devices;
  devices.rightKeys = sample != nullptr ? *sample : replayedSample(replay_->frame(framesRun_));
  devices.leftKeys.firstKey = devices.rightKeys.firstKey;
  return devices;
}

bool Game::anythingHeld(const DeviceReadings& devices) {
  const auto keys = [](const RawInput& raw) {
    return raw.keyboardMask != 0 || raw.keyButtons != 0 || raw.firstKey != platform::Key::Count ||
           raw.optionsHeld || raw.muteHeld || raw.versusHeld;
  };
  if (keys(devices.leftKeys) || keys(devices.rightKeys)) return true;
  for (const platform::JoystickSample& pad : devices.pads) {
    if (!pad.ok) continue;
    InputState probe;
    RawInput raw;
    raw.joystick = pad;
    if (probe.sampleInput(DirectionMode::FourWay, raw).holdsAnything() || pad.back || pad.xy) {
      return true;
    }
  }
  return false;
}

RawInput Game::sampleSecondNow() {
  if (!replaying()) return {};
  const ReplayFrame frame = replay_->frame(framesRun_);
  ReplayFrame second;
  second.directionMask = frame.directionMask2;
  second.buttons = frame.buttons2;
  return replayedSample(second);
}

void Game::presentStep() {
  if (!flow_.redrawPending) return;
  screen_.presentBackBuffer();
  flow_.redrawPending = false;
}

}  // namespace pelundario
