// The seam between the game and the operating system. Everything the game
// needs of the machine is declared here and nothing more; sdl/ implements it
// for a real desktop, headless/ for tests, tools and replays. Game code
// includes this header, never SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelundario::platform {

// ---- Time ----------------------------------------------------------------

// A millisecond counter that only moves forward; it wraps like a 32-bit
// tick counter, and callers compare it wrap-safely.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t nowMs() = 0;  // ms
};

// ---- Input ---------------------------------------------------------------

// The keys the game reads, by their meaning in the active layout: every key
// a player can bind to an action (in the order of the settings file's key
// names), then the keys the shell keeps for itself.
enum class Key : uint8_t {
  Left,
  Right,
  Up,
  Down,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  KeypadPlus,
  KeypadMinus,
  KeypadPeriod,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  Comma,
  Period,
  Slash,
  Semicolon,
  Minus,
  Equals,
  F1,  // opens the options; never bound to an action
  F2,  // opens versus from the title; never bound either
  Count
};
constexpr int KeyCount = static_cast<int>(Key::Count);
constexpr int BindableKeyCount = static_cast<int>(Key::F1);  // Left .. Equals

// One joystick: axes on a 0..65535 scale, button i in bit i. A controller
// that SDL knows by its mapping reports its A, B and Start as the buttons the
// game reads of a plain stick (3, 2 and 9, counted from 1), its D-pad as
// padMask, its Back button as back and its X and Y as xy.
struct JoystickSample {
  uint32_t x = 32767;
  uint32_t y = 32767;
  uint32_t buttons = 0;
  bool ok = false;    // false: no joystick, or the read failed
  int padMask = 0;    // direction bits (1 left, 2 right, 4 up, 8 down) of a D-pad
  bool back = false;  // the Back button of a mapped controller
  bool xy = false;    // the X or Y button of a mapped controller: opens versus on the title

  bool operator==(const JoystickSample&) const = default;
};

// Every pad plugged in is open, each in a slot of its own that it keeps
// until it is pulled out; a new pad takes the lowest free slot.
constexpr int MaxPads = 4;

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  virtual bool keyHeld(Key key) = 0;  // held at this moment
  // The pad the one-player game reads: of those plugged in, the one opened
  // first. Also the look for pads plugged in or pulled out, so a sample
  // calls it before reading any slot.
  virtual JoystickSample readJoystick() = 0;
  // The pad in slot (0 .. MaxPads - 1) as the last readJoystick() found it;
  // ok false for an empty slot.
  virtual JoystickSample readJoystick(int slot) {
    return slot == firstPad() ? readJoystick() : JoystickSample{};
  }
  // The slot readJoystick() reads; -1 when no pad is plugged in.
  virtual int firstPad() { return 0; }
  // The slots whose pads were pulled out since the last call, one bit each.
  virtual uint32_t takeRemovedPads() { return 0; }
  // The name of the joystick readJoystick reads; empty when none.
  virtual std::string padName() { return {}; }
};

// ---- Picture -------------------------------------------------------------

constexpr int ScreenWidth = 640;   // px
constexpr int ScreenHeight = 360;  // px

// A plain 32-bit picture: 0x00RRGGBB per pixel, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// The window's client area, shown from a 640 x 360 back buffer.
class Display {
 public:
  virtual ~Display() = default;
  // Shows the whole back buffer (ScreenWidth x ScreenHeight pixels).
  virtual void present(const uint32_t* pixels) = 0;
  // The same, told that only rows firstRow .. firstRow + rowCount - 1 may
  // differ from the pixels presented last (rowCount 0: none does).
  virtual void presentRows(const uint32_t* pixels, int firstRow, int rowCount) {
    (void)firstRow;
    (void)rowCount;
    present(pixels);
  }

  // The window's size and mode, for the command line, the options screen
  // and the settings file. A window shows the back buffer at a whole-number
  // scale (each pixel n x n, never smoothed), centred on black. Without a
  // window these change nothing and report scale 1, windowed.

  // Sizes the window to scale x 640 x 360 (while fullscreen: the size it
  // goes back to); 0 asks for the largest scale that fits 85% of the usable
  // desktop. A scale larger
  // than the desktop holds becomes the largest it holds. False without a
  // window or for a scale below 0.
  virtual bool setWindowScale(int scale) {
    (void)scale;
    return false;
  }
  // The scale of the window when it is not fullscreen.
  virtual int windowScale() const { return 1; }
  // Desktop fullscreen on or off (F11 and Alt+Enter toggle it); fullscreen
  // draws at the largest scale the screen holds. False without a window.
  virtual bool setFullscreen(bool on) {
    (void)on;
    return false;
  }
  virtual bool fullscreen() const { return false; }
};

// Decodes a BMP file into 32-bit pixels. False for anything that is not a
// readable BMP of sane size; out is then left untouched.
bool decodeBmp(const std::string& path, Image& out);
// The same for a BMP file already in memory.
bool decodeBmp(const uint8_t* data, size_t size, Image& out);

// The plain system-font text output: draws text (the game's Shift-JIS
// bytes) into a ScreenWidth x ScreenHeight pixel buffer at (x, y), black on
// white like a default device context.
void drawSystemText(uint32_t* pixels, int x, int y, const char* text);

// ---- Events --------------------------------------------------------------

enum class Event : uint8_t {
  None,        // nothing pending
  Quit,        // the window was closed, Ctrl+Q, or SIGINT / SIGTERM
  Repaint,     // the system lost the window's picture; present it again
  Press,       // a key or a joystick button went down, whatever it is bound to
  Left,        // the window lost the keyboard focus or was minimised
  Entered,     // the window has the keyboard focus again
  PadRemoved,  // a pad was pulled out (InputDevice::takeRemovedPads says which)
  Fullscreen,  // F11 or Alt+Enter: fullscreen on or off
  Other        // handled inside the platform layer
};

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Takes the next event already queued; never blocks and never asks the
  // system for new ones.
  virtual Event pollEvent() = 0;
  // Asks the system for what happened since it was last asked (and queues
  // it for pollEvent). A few system calls: once per frame is plenty.
  virtual void pumpEvents() {}
  // Asks the system, then blocks at most timeoutMs until an event arrives.
  virtual Event waitEvent(uint32_t timeoutMs) = 0;

  // Sleeps until the system has something for the window (an event on its
  // connection, a signal) or timeoutMs pass, without taking it in: frames
  // run after the sleep still read the input as it was before. True when
  // something came; the next waitEvent then takes it. Only a source whose
  // inputSleepLimitMs is above 0 is asked to sleep.
  virtual bool sleepUntilInput(uint32_t timeoutMs) {
    (void)timeoutMs;
    return true;
  }
  // The longest of those sleeps. Every change of what the game reads (a
  // key, the focus, the window) ends one, and the system still hears from
  // the game this often. 0 when some input could change unheard (no window
  // connection to sleep on, a joystick that is read rather than heard):
  // then every frame asks.
  virtual uint32_t inputSleepLimitMs() { return 0; }
};

// ---- Sound ---------------------------------------------------------------

constexpr int SampleRate = 44100;            // frames per second
constexpr int BlockFrames = 1500;            // stereo frames per block
constexpr int BlockBytes = BlockFrames * 4;  // 16-bit stereo

// What a sound device plays: asked for one block at a time, on the device's
// own thread, the moment the device needs it.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  // Fills one block of BlockFrames frames (left sample first).
  virtual void renderBlock(int16_t* block) = 0;
};

// A sound device that plays 16-bit stereo 44100 Hz from a thread of its own,
// taking each block from its source just in time, so that a block is mixed
// at most one block's time before it starts to play. While open it keeps
// asking at the playback rate, also when the hardware has gone away (it
// then plays into nothing), so that music time never stops.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Opens the default output and starts asking source for blocks. False
  // when there is no device; source is then never called.
  virtual bool open(BlockSource& source) = 0;
  // Stops asking (a block being rendered is finished first), drops what is
  // still to play and releases the device. Idempotent.
  virtual void close() = 0;
};

// ---- Files and messages ----------------------------------------------------

// The game names its files as "img\parts.bmp"; this gives the local form.
std::string nativePath(const std::string& gamePath);
// The folder that holds path: "." for a bare name, "/" for a file in the root.
std::string folderOf(const std::string& path);

// What a bounded read found.
enum class ReadResult : uint8_t {
  Ok,
  CannotOpen,      // missing, or no permission
  NotRegularFile,  // a directory, FIFO, device or socket: never read
  TooLarge,        // more than the caller's bound
  ReadError
};

// Whether a file longer than the bound is refused or read as its first bytes.
enum class Overlong : uint8_t { Refuse, KeepPrefix };

// Reads a regular file of at most maxBytes bytes whole. Anything else is
// refused without waiting on it (a FIFO or device never blocks the caller);
// a longer file is TooLarge, or with KeepPrefix its first maxBytes bytes.
// out is changed only on Ok.
ReadResult readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                    Overlong overlong = Overlong::Refuse);

// Reads a regular file of at most maxBytes bytes as readFile does, but hands
// it to take a piece at a time (64 KiB at most), so no more than a piece is
// held here. take returns false to stop early (the result is then Ok). A file
// that grows past the bound while it is read is TooLarge, after some pieces.
ReadResult readFileInPieces(const std::string& path, size_t maxBytes,
                            const std::function<bool(const uint8_t* data, size_t size)>& take);

// Opens a regular file of at most maxBytes bytes for reading, refusing
// anything else without waiting on it, as readFile does. On Ok, fd is open
// (the caller closes it) and size is the file's stated size.
ReadResult openRegularFile(const std::string& path, size_t maxBytes, int& fd, uint64_t& size);
// Reads exactly count bytes at offset of an open file; false on a short read.
bool readFileAt(int fd, uint8_t* to, size_t count, uint64_t offset);

// One line for a failed read, naming the file ("img/title.bmp is not a
// regular file"), without a trailing newline.
std::string describeRead(ReadResult result, const std::string& path, size_t maxBytes);

// Creates or truncates a file and writes data to it (outputs such as
// screenshots and sound files; the ranking uses FileWriter). False on failure.
bool writeFile(const std::string& path, const uint8_t* data, size_t size);

// Removes an output file that could not be finished (a full disk), so no
// empty or cut file is left looking like a result. Only a regular file is
// removed: a device or FIFO named as the output stays.
void removeUnfinishedFile(const std::string& path);

// True when a file could be written at path now: an existing file that can
// be opened for writing, or a missing one in a folder that takes new files.
// Leaves nothing behind and changes no existing file.
bool canCreateFile(const std::string& path);

// What creating one directory came to.
enum class DirectoryMade : uint8_t {
  Created,
  AlreadyThere,  // a directory, or some other file, of that name exists
  Failed         // its parent is missing, or it may not be created
};

// The steps of an atomic file replacement and of making the folder for it,
// as a seam so tests can make any step fail.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Writes data under a fresh temporary name beside path, flushes it to disk
  // and renames it over path. False when any step fails; path is then
  // unchanged.
  virtual bool replaceFile(const std::string& path, const uint8_t* data, size_t size);
  // Creates the one directory path names (its parent must exist), with the
  // permissions the umask leaves; the ranking's folders are made this way,
  // one level at a time.
  virtual DirectoryMade createDirectory(const std::string& path);
  // Makes folder and any missing folders above it, private to the user
  // (0700), as a first save into a fresh per-user folder needs. True when
  // the folder exists afterwards.
  virtual bool createFolders(const std::string& folder);

 protected:
  // Creates a new file with an unpredictable name beside path (never through
  // a link planted there), names it in tempPath and writes data to it.
  virtual bool writeTemporary(const std::string& path, const uint8_t* data, size_t size,
                              std::string& tempPath);
  virtual bool renameOver(const std::string& tempPath, const std::string& path);
  virtual void removeTemporary(const std::string& tempPath);
};

// Removes the temporaries that replaceFile left beside path when the process
// was killed during a write. Only for callers that hold path's FileLock, so
// no live writer loses its file, or, without a lock, with minAgeSeconds: then
// only temporaries unchanged for that long go.
void removeStaleTemporaries(const std::string& path, uint32_t minAgeSeconds = 0);

// The file path names once every link on the way is followed (at most 40),
// whether that file exists or not; path itself when it is no link.
std::string linkTarget(const std::string& path);

// What taking a FileLock came to.
enum class LockState : uint8_t {
  Locked,
  Unavailable,  // no lock file to be had (a read-only folder, a link in its place)
  Busy,         // another holder kept it for the whole wait
  Interrupted   // a quit signal (SIGINT, SIGTERM, SIGHUP) came while waiting
};

// An exclusive advisory lock on "<path>.lock", held from construction to
// destruction, that serialises read-merge-write cycles of several processes.
// Waits at most waitMs for another holder, polling, so a copy of the game
// that keeps the lock (or any process that takes it) never freezes this
// one. A quit signal ends the wait at once and is passed on to the handler
// it would have reached. locked() is false in every state but Locked:
// callers go on unlocked only when the lock is Unavailable.
class FileLock {
 public:
  static constexpr uint32_t DefaultWaitMs = 3000;  // ms
  explicit FileLock(const std::string& path, uint32_t waitMs = DefaultWaitMs);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return state_ == LockState::Locked; }
  LockState state() const { return state_; }

 private:
  int fd_ = -1;
  LockState state_ = LockState::Unavailable;
};

// ---- Where things are ------------------------------------------------------

// The folder that holds the running executable, without a trailing "/";
// empty when the system does not say.
std::string executableFolder();
// The working directory as an absolute path; empty when it cannot be named.
std::string workingFolder();
// An environment variable; empty when unset.
std::string environmentValue(const char* name);
// The user's home folder: $HOME, else the account's entry; empty if neither.
std::string homeFolder();
// The first word of the account's full name, else the login name; empty
// when the system names neither (the browser).
std::string loginName();
// Today as "YYYY-MM-DD" in local time. SOURCE_DATE_EPOCH (seconds, UTC),
// when set, stands for now, so scripted runs write the same files each time.
std::string todayDate();
// The languages the user asks for, most wanted first, as the locale names
// them ("de_DE.UTF-8", "pt_BR"): LC_ALL, else LC_MESSAGES, else LANG (and
// LANGUAGE's list before them, as gettext reads it); the browser's
// navigator.languages.
std::vector<std::string> preferredLanguages();
// True when path names a folder (following links).
bool isFolder(const std::string& path);
// True when something, of any kind, is at path.
bool pathExists(const std::string& path);
// True when a and b both exist and are one file (links followed).
bool sameFile(const std::string& a, const std::string& b);

// A modal message with one OK button (stderr when there is no window).
class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual void show(const char* text) = 0;
};

}  // namespace pelundario::platform
