#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/web/web_keys.h"

namespace pelundario::platform {

namespace {

constexpr size_t PixelBytes = 4;  // red, green, blue, alpha

// The standard mapping's buttons, and the joystick bits the desktop gives a
// mapped controller's buttons.
constexpr int StandardA = 0, StandardB = 1, StandardX = 2, StandardY = 3;
constexpr int StandardBack = 8, StandardStart = 9;
constexpr int StandardUp = 12, StandardDown = 13, StandardLeft = 14, StandardRight = 15;
constexpr uint32_t BitOfA = 1u << 2;      // "button 3": choose, turn counter-clockwise
constexpr uint32_t BitOfB = 1u << 1;      // "button 2": turn clockwise
constexpr uint32_t BitOfStart = 1u << 8;  // "button 9": pause
constexpr uint32_t AxisTop = 65535;       // of the joystick's 0..65535 scale
constexpr uint32_t AxisCentre = 32767;
constexpr int JoystickButtons = 32;  // bits of the button mask

// A Gamepad API axis (-1 .. 1) on the joystick's scale.
uint32_t axisValue(double axis) {
  const double clamped = std::clamp(axis, -1.0, 1.0);
  return static_cast<uint32_t>(std::lround((clamped + 1.0) * (AxisTop / 2.0)));
}

uint32_t axisOf(const EmscriptenGamepadEvent& pad, int axis) {
  return axis < pad.numAxes ? axisValue(pad.axis[axis]) : AxisCentre;
}

bool pressed(const EmscriptenGamepadEvent& pad, int button) {
  return button < pad.numButtons && pad.digitalButton[button] != 0;
}

// The D-pad counts as the stick pushed all the way; both ways at once as none.
uint32_t dpadAxis(const EmscriptenGamepadEvent& pad, int low, int high, uint32_t stick) {
  const bool lowHeld = pressed(pad, low), highHeld = pressed(pad, high);
  if (lowHeld == highHeld) return lowHeld ? AxisCentre : stick;
  return lowHeld ? 0 : AxisTop;
}

JoystickSample mappedSample(const EmscriptenGamepadEvent& pad) {
  JoystickSample sample;
  sample.x = dpadAxis(pad, StandardLeft, StandardRight, axisOf(pad, 0));
  sample.y = dpadAxis(pad, StandardUp, StandardDown, axisOf(pad, 1));
  if (pressed(pad, StandardA)) sample.buttons |= BitOfA;
  if (pressed(pad, StandardB)) sample.buttons |= BitOfB;
  if (pressed(pad, StandardStart)) sample.buttons |= BitOfStart;
  sample.back = pressed(pad, StandardBack);
  sample.xy = pressed(pad, StandardX) || pressed(pad, StandardY);
  sample.ok = true;
  return sample;
}

JoystickSample rawSample(const EmscriptenGamepadEvent& pad) {
  JoystickSample sample;
  sample.x = axisOf(pad, 0);
  sample.y = axisOf(pad, 1);
  for (int i = 0; i < std::min(pad.numButtons, JoystickButtons); ++i) {
    if (pressed(pad, i)) sample.buttons |= 1u << i;
  }
  sample.ok = true;
  return sample;
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* userData) {
  auto* platform = static_cast<WebPlatform*>(userData);
  const bool modified = event->ctrlKey || event->altKey || event->metaKey;
  return platform->keyboardEvent(event->key, event->code, eventType == EMSCRIPTEN_EVENT_KEYDOWN,
                                 event->ctrlKey != 0, modified);
}

// The canvas is the page's element "screen"; its pixels are a view of the
// module's memory, made anew whenever that memory has grown.
// clang-format off
EM_JS(void, putCanvasRows, (const uint8_t* rgba, int width, int height, int firstRow,
                            int rowCount), {
  const page = Module["page"];
  if (!page || !page.canvas) return;
  if (!page.context) page.context = page.canvas.getContext("2d", {alpha: false});
  if (!page.picture || page.picture.data.buffer !== HEAPU8.buffer || page.pictureAt !== rgba) {
    page.picture = new ImageData(
        new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    page.pictureAt = rgba;
  }
  page.context.putImageData(page.picture, 0, 0, 0, firstRow, width, rowCount);
  if (page.presented) page.presented();
});

// False when there is no page to ask.
EM_JS(int, requestPageFullscreen, (int on), {
  const page = Module["page"];
  if (!page || !page.setFullscreen) return 0;
  page.setFullscreen(on !== 0);
  return 1;
});

// A control of the page (a button, a link) has the keyboard focus: its keys
// are its own, as Enter on the fullscreen button.
EM_JS(int, pageControlFocused, (), {
  const focused = document.activeElement;
  if (!focused || focused === document.body || focused === document.documentElement) return 0;
  const page = Module["page"];
  return page && focused === page.canvas ? 0 : 1;
});

EM_JS(int, pageIsFullscreen, (), {
  return document.fullscreenElement ? 1 : 0;
});

EM_JS(void, showPageMessage, (const char* text), {
  const message = UTF8ToString(text);
  console.error("pelundario: " + message);
  const page = Module["page"];
  if (page && page.showMessage) page.showMessage(message);
});
// clang-format on

}  // namespace

WebPlatform::WebPlatform() : rgba_(static_cast<size_t>(ScreenWidth) * ScreenHeight * PixelBytes) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, onKey);
}

WebPlatform::~WebPlatform() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, nullptr);
}

double WebPlatform::preciseNowMs() {
  return emscripten_get_now();
}

double WebPlatform::runningMs() const {
  const double now = preciseNowMs();
  return (hidden_ ? std::min(now, hiddenSinceMs_) : now) - hiddenTotalMs_;
}

uint32_t WebPlatform::nowMs() {
  // Wraps like the desktop's 32-bit tick counter.
  return static_cast<uint32_t>(static_cast<uint64_t>(runningMs()));
}

void WebPlatform::setHidden(bool hidden, uint32_t graceMs) {
  if (hidden == hidden_) return;
  const double now = preciseNowMs();
  if (hidden) {
    hiddenSinceMs_ = now + graceMs;
  } else {
    hiddenTotalMs_ += std::max(0.0, now - hiddenSinceMs_);
  }
  hidden_ = hidden;
}

bool WebPlatform::keyEvent(const char* key, const char* code, bool down) {
  const auto sameCode = [&](const HeldKey& h) { return std::strcmp(h.code.data(), code) == 0; };
  if (!down) {
    // The release belongs to whatever that physical key meant when it went
    // down, even if a modifier or the layout has changed its name since.
    for (HeldKey& h : held_) {
      if (h.key != Key::Count && sameCode(h)) {
        h = HeldKey{};
        return true;
      }
    }
    return webKeyFor(key, code) != Key::Count;
  }
  const Key meant = webKeyFor(key, code);
  if (meant == Key::Count) return false;
  for (const HeldKey& h : held_) {
    if (h.key != Key::Count && sameCode(h)) return true;  // a repeat
  }
  for (HeldKey& h : held_) {
    if (h.key == Key::Count) {
      std::snprintf(h.code.data(), h.code.size(), "%s", code);
      h.key = meant;
      break;
    }
  }
  return true;
}

bool WebPlatform::keyboardEvent(const char* key, const char* code, bool down, bool ctrl,
                                bool modified) {
  // Ctrl+Q quits wherever the focus is, as the desktop's does.
  if (down && ctrl && webKeyFor(key, code) == Key::Q) {
    quitKey_ = true;
    return true;
  }
  if (down && pageControlFocused()) return false;
  if (down && !tabForGame_ && std::strcmp(key, "Tab") == 0) return false;
  const bool used = keyEvent(key, code, down);
  // The game's keys would otherwise scroll the page; with a modifier the
  // browser's own shortcut goes first.
  return used && !modified;
}

bool WebPlatform::takeQuitKey() {
  const bool asked = quitKey_;
  quitKey_ = false;
  return asked;
}

void WebPlatform::setTouchHeld(const TouchSample& held) {
  touchLatched_.mask |= held.mask & ~touchHeld_.mask;
  touchLatched_.buttons |= held.buttons & ~touchHeld_.buttons;
  touchLatched_.options = touchLatched_.options || (held.options && !touchHeld_.options);
  touchHeld_ = held;
}

bool WebPlatform::queueTouchSteps(const TouchSample* steps, int count) {
  if (count < 0 || touchStepsCount_ + count > TouchStepSlots) return false;
  for (int i = 0; i < count; ++i) {
    touchSteps_[(touchStepsFirst_ + touchStepsCount_) % TouchStepSlots] = steps[i];
    ++touchStepsCount_;
  }
  return true;
}

TouchSample WebPlatform::nextTouchSample() {
  if (touchStepsCount_ > 0) {
    const TouchSample step = touchSteps_[touchStepsFirst_];
    touchStepsFirst_ = (touchStepsFirst_ + 1) % TouchStepSlots;
    --touchStepsCount_;
    return step;
  }
  TouchSample sample = touchHeld_;
  sample.mask |= touchLatched_.mask;
  sample.buttons |= touchLatched_.buttons;
  sample.options = sample.options || touchLatched_.options;
  touchLatched_ = TouchSample{};
  return sample;
}

void WebPlatform::releaseAllKeys() {
  held_.fill(HeldKey{});
}

bool WebPlatform::keyHeld(Key key) {
  if (key == Key::Count) return false;
  return std::any_of(held_.begin(), held_.end(), [key](const HeldKey& h) { return h.key == key; });
}

JoystickSample WebPlatform::readJoystick() {
  JoystickSample sample = readGamepad();
  const TouchSample touch = nextTouchSample();
  if (!touch.any()) return sample;
  sample.ok = true;  // with the stick centred when no pad is there
  sample.padMask |= touch.mask;
  sample.buttons |= touch.buttons;
  sample.back = sample.back || touch.options;
  return sample;
}

JoystickSample WebPlatform::readGamepad() {
  padName_[0] = '\0';
  firstPad_ = -1;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return JoystickSample{};
  const int count = std::min(emscripten_get_num_gamepads(), MaxPads);
  EmscriptenGamepadEvent pad;
  for (int i = 0; i < count; ++i) {
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
      continue;
    }
    std::snprintf(padName_.data(), padName_.size(), "%s", pad.id);
    firstPad_ = i;
    return std::strcmp(pad.mapping, "standard") == 0 ? mappedSample(pad) : rawSample(pad);
  }
  return JoystickSample{};
}

JoystickSample WebPlatform::readJoystick(int slot) {
  // The browser keeps a pad's index while it stays connected: the index is the slot.
  EmscriptenGamepadEvent pad;
  if (slot < 0 || slot >= std::min(emscripten_get_num_gamepads(), MaxPads) ||
      emscripten_get_gamepad_status(slot, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) {
    return JoystickSample{};
  }
  return std::strcmp(pad.mapping, "standard") == 0 ? mappedSample(pad) : rawSample(pad);
}

std::string WebPlatform::padName() {
  return padName_.data();
}

void WebPlatform::present(const uint32_t* pixels) {
  presentRows(pixels, 0, ScreenHeight);
}

void WebPlatform::presentRows(const uint32_t* pixels, int firstRow, int rowCount) {
  firstRow = std::clamp(firstRow, 0, ScreenHeight);
  rowCount = std::clamp(rowCount, 0, ScreenHeight - firstRow);
  if (rowCount == 0) return;
  // 0x00RRGGBB to the canvas's bytes red, green, blue, alpha: one
  // little-endian word 0xAABBGGRR.
  auto* out = reinterpret_cast<uint32_t*>(rgba_.data());
  const size_t begin = static_cast<size_t>(firstRow) * ScreenWidth;
  const size_t end = begin + static_cast<size_t>(rowCount) * ScreenWidth;
  for (size_t i = begin; i < end; ++i) {
    const uint32_t p = pixels[i];
    out[i] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
  putCanvasRows(rgba_.data(), ScreenWidth, ScreenHeight, firstRow, rowCount);
}

bool WebPlatform::setFullscreen(bool on) {
  return requestPageFullscreen(on ? 1 : 0) != 0;
}

bool WebPlatform::fullscreen() const {
  return pageIsFullscreen() != 0;
}

void WebPlatform::show(const char* text) {
  showPageMessage(text);
}

}  // namespace pelundario::platform
