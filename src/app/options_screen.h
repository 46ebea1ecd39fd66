// The options screen, opened from the title: window scale, fullscreen, the
// two volumes, muting in the background, the keys of every action, the
// gamepad in use, reset, back and quit, one row each on a panel of the
// game's font over the title picture. Every change is in force at once;
// leaving saves the settings and hands the title back as it was.
#pragma once

#include <string>

#include "app/settings.h"
#include "core/frame_input.h"
#include "gfx/screen.h"
#include "platform/platform.h"

namespace pelundario {

// What the shell reads beside the game's sample, with its edges.
struct ShellInput {
  platform::Key firstKey = platform::Key::Count;  // the first key held; Count: none
  bool optionsPressed = false;                    // F1 or a controller's Back went down
  bool versusPressed = false;                     // F2 or a controller's X or Y went down
};

// What the options screen changes outside itself.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  virtual const Settings& settings() const = 0;
  // The settings take effect at once (keys, volumes, window).
  virtual void applySettings(const Settings& settings) = 0;
  // The screen is being left: keep the settings.
  virtual void saveSettings() = 0;
  virtual void quit() = 0;
  virtual std::string padName() = 0;  // empty: none connected
  // The name results are kept under: the settings' one, or a default.
  virtual std::string playerName() const { return settings().playerName; }
};

class OptionsScreen {
 public:
  enum Row : int {
    WindowScaleRow,
    FullscreenRow,
    MusicRow,
    EffectsRow,
    BackgroundMuteRow,
    FirstKeyRow,  // one row per Action, in Action order
    GamepadRow = FirstKeyRow + ActionCount,
    ResetRow,
    BackRow,
    QuitRow,
    RowCount
  };

  OptionsScreen(Screen& screen, OptionsHost& host) : screen_(screen), host_(host) {}

  bool isOpen() const { return open_; }
  // Opens on the first row and draws.
  void open();
  // One frame while open: reads the input, changes what it asks for and
  // draws. Closes (saving) on the Back row, Quit, Escape, F1, or a
  // controller's Back, Start or B.
  void step(const FrameInput& input, const ShellInput& shell);

  int row() const { return row_; }
  OptionsHost& host() const { return host_; }
  bool capturing() const { return capture_ != Capture::Off; }

 private:
  enum class Capture { Off, WaitRelease, WaitKey };

  void captureStep(const FrameInput& input, const ShellInput& shell);
  void change(int step);
  void confirm();
  void close();
  void draw();
  std::string valueText(int row);

  Screen& screen_;
  OptionsHost& host_;
  bool open_ = false;
  int row_ = 0;
  int slot_ = 0;  // which of an action's two keys a key row points at
  Capture capture_ = Capture::Off;
};

}  // namespace pelundario
