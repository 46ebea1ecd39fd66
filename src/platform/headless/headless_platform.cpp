/*
 * Stands in for the window, clock and input devices with plain fields that the caller fills. Stop
 * signals only raise a static flag, which pollEvent() turns into Quit, so a run ends through the
 * same event as requestQuit(). The flag and the handlers belong to the whole process, so objects
 * that overlap share them and must be destroyed in reverse order of creation.
 */
#include "platform/headless/headless_platform.h"

#include <atomic>
#include <cstdio>

namespace pelundario::platform {

namespace {

// A signal handler can reach nothing but a static; this flag is the one
// deliberate exception to owning all state in objects.
std::atomic<bool> stopSignalled{false};
// Only a lock-free atomic may be touched from a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onStopSignal(int) {
  stopSignalled.store(true);
}

constexpr int CentredAxis = 32767;  // of 0..65535

struct MaskKey {
  int bit;
  Key key;
};
constexpr MaskKey MaskKeys[] = {{1, Key::Left}, {2, Key::Right}, {4, Key::Up}, {8, Key::Down}};

// What every headless platform shows before its first present; read only.
const uint32_t* blackFrame() {
  static const std::vector<uint32_t> black(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
  return black.data();
}

}  // namespace

HeadlessPlatform::HeadlessPlatform() : presented_(blackFrame()) {
  // Cleared before the handlers go in, so a signal caught for an earlier object does not stop this
  // one.
  stopSignalled.store(false);
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInt_);
  sigaction(SIGTERM, &action, &previousTerm_);
  // Under nohup a hang-up is meant to change nothing.
  sigaction(SIGHUP, nullptr, &previousHangUp_);
  if (previousHangUp_.sa_handler != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
}

HeadlessPlatform::~HeadlessPlatform() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGHUP, &previousHangUp_, nullptr);
}

void HeadlessPlatform::setInput(int directionMask, uint32_t buttons) {
  for (bool& held : keys_) held = false;
  // Mask 5, for example, is 1 + 4 and holds Left and Up. Keys set earlier through setKey() were
  // released by the loop above.
  for (const MaskKey& m : MaskKeys) keys_[static_cast<int>(m.key)] = (directionMask & m.bit) != 0;
  joysticks_[0] = JoystickSample{CentredAxis, CentredAxis, buttons, true};
}

void HeadlessPlatform::setKey(Key key, bool held) {
  const int index = static_cast<int>(key);
  if (index >= 0 && index < KeyCount) keys_[index] = held;
}

bool HeadlessPlatform::keyHeld(Key key) {
  const int index = static_cast<int>(key);
  return index >= 0 && index < KeyCount && keys_[index];
}

void HeadlessPlatform::present(const uint32_t* pixels) {
  // Only the pointer is kept, so the caller's buffer must outlive every use of presented().
  presented_ = pixels;
  ++presentCount_;
}

Event HeadlessPlatform::pollEvent() {
  // A signal and a requestQuit() pending together give a single Quit, as both flags are cleared
  // here.
  if (stopSignalled.exchange(false) || quitRequested_) {
    quitRequested_ = false;
    return Event::Quit;
  }
  if (!queued_.empty()) {
    const Event event = queued_.front();
    queued_.erase(queued_.begin());
    return event;
  }
  return Event::None;
}

Event HeadlessPlatform::waitEvent(uint32_t timeoutMs) {
  const Event event = pollEvent();
  // The clock moves only when nothing was pending; a returned event takes no virtual time.
  if (event == Event::None) advanceMs(timeoutMs);
  return event;
}

void HeadlessPlatform::show(const char* text) {
  lastMessage_ = text;
  std::fprintf(stderr, "%s\n", text);
}

}  // namespace pelundario::platform
