#pragma once
// Keyboard, mouse, wheel, text and touch state per frame (slot 20). The UI thread records what
// the window receives; update() turns it into the frame's state on the main thread, so every
// test within one frame sees the same values.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "vxl/Geometry.hpp"
#include "vxl/Input.hpp"
#include "vxl/String.hpp"

namespace vxl {

using NativeWindow = void*;

// The keys anyPressed and friends look at: every constant's key but the mouse buttons and the
// print-screen key, with the print key.
inline constexpr std::size_t kTrackedKeyCount = 105;

// Key snapshot of this frame and the previous one; 1 down, 0 up, indexed by virtual-key code.
// The mouse buttons are in MouseState.
struct KeyboardState {
  std::array<std::uint8_t, 256> current{};
  std::array<std::uint8_t, 256> previous{};
  std::array<KeyCode, kTrackedKeyCount> activeKeys{};  // tracked keys down now or before
  std::size_t activeKeyCount = 0;
  bool anyClicked = false;
  bool anyPressed = false;
  bool anyReleased = false;
};

// The bit of a mouse button in MouseState::buttons; 0 for a key that is no mouse button.
constexpr std::uint8_t ButtonBit(KeyCode code) {
  switch (code) {
    case KeyCode::LButton: return 0x01;
    case KeyCode::RButton: return 0x02;
    case KeyCode::MButton: return 0x04;
    case KeyCode::XButton1: return 0x08;
    case KeyCode::XButton2: return 0x10;
    default: return 0;
  }
}

// One thing the keyboard did between two frames: a key that went down, or a character typed
// (control characters included). A frame's strokes keep the order the window received them in,
// which the frame's key table and text alone do not.
struct KeyStroke {
  KeyCode key = KeyCode::Unknown;  // Unknown for a typed character
  char16_t unit = 0;               // the character, for a typed one
};
inline constexpr std::size_t kMaxKeyStrokesPerFrame = 1024;  // a stalled game keeps no more

// How one finger changed, as the window reports it.
enum class TouchPhase : std::uint8_t { Down, Move, Up };

// A finger as the window reports it, in client pixels.
struct TouchRecord {
  Point client;
  std::uint32_t id = 0;
  TouchPhase phase = TouchPhase::Move;
};

// A touch point of this frame, with where the same touch was in the previous frame.
struct TouchPoint {
  Point client;
  std::optional<Point> previousClient;
  std::uint32_t id = 0;
};

// The fingers on a touch screen. `fingers` and `primary` are handed over by the window thread
// under `mutex`; `points` is the frame's copy.
struct TouchState {
  std::mutex mutex;
  std::vector<TouchRecord> fingers;     // the latest report, every finger in it
  std::optional<std::uint32_t> primary;  // the finger that drives the mouse and its left button
  std::vector<TouchPoint> points;
  bool supported = false;
};

struct MouseState {
  Point client;
  Point screen;
  Point previousClient;
  Point previousScreen;
  Point between;  // a point the cursor passed between the previous frame and this one
  std::int32_t wheel = 0;            // steps toward the user
  std::int32_t horizontalWheel = 0;  // steps to the right
  std::uint8_t buttons = 0;          // ButtonBit()s down in this frame
  std::uint8_t previousButtons = 0;  // and in the frame before
};

// Game controllers (SDL's game-controller mapping, four slots).
inline constexpr int kGamepadSlots = 4;
struct GamepadState {
  bool available = false;  // the controller subsystem could be started
  struct Pad {
    bool connected = false;
    std::uint32_t buttons = 0;               // bit n: SDL_CONTROLLER_BUTTON n
    std::uint32_t previousButtons = 0;       // the buttons of the frame before
    std::array<std::int16_t, 6> axes{};      // left x/y, right x/y, triggers
  };
  std::array<Pad, kGamepadSlots> pads{};
};

// Joysticks without a controller mapping, four slots.
struct JoystickState {
  bool available = false;
  struct Stick {
    bool connected = false;
    std::int32_t buttonCount = 0;
    std::uint32_t buttons = 0;               // first 32 buttons
    std::array<std::int16_t, 8> axes{};
    std::uint8_t hat = 0;
  };
  std::array<Stick, kGamepadSlots> sticks{};
};

// Pen tablets are not supported on this platform; the block stays zero.
struct PenState {
  bool available = false;
  double pressure = 0.0;
  double azimuth = 0.0;
  double altitude = 0.0;
};

class IVoxilInput {
 public:
  virtual ~IVoxilInput() = default;
  virtual bool init(NativeWindow window) = 0;
  virtual void update() = 0;  // main thread, once per frame
  virtual const KeyboardState& getKeyboardState() const = 0;
  virtual void addChar(char16_t unit) = 0;  // UI thread
  virtual String getChars() const = 0;      // the text typed before this frame
  virtual const std::vector<KeyStroke>& getKeyStrokes() const = 0;  // keys and text of this frame, in order
  virtual std::int32_t addWheel(std::int32_t step) = 0;            // UI thread
  virtual std::int32_t addHorizontalWheel(std::int32_t step) = 0;  // UI thread
  virtual void notifyDeviceChange() = 0;                           // UI thread
  virtual MouseState& getMouseState() = 0;
  virtual const PenState& getPenState() const = 0;
  virtual const GamepadState& getGamepadState() const = 0;
  virtual void setVibration(int index, std::uint16_t left, std::uint16_t right) = 0;
  virtual const JoystickState& getJoystickState() const = 0;
  virtual void addTouches(const TouchRecord* records, std::size_t count) = 0;  // UI thread
  virtual const TouchState& getTouchState() const = 0;

  // What the window procedure records for the key table (UI thread).
  virtual void recordKey(KeyCode code, bool down) = 0;  // keys and mouse buttons alike
  virtual void releaseAllKeys() = 0;
  virtual void recordMotion(const Point& client) = 0;
  // One finger's event: the current set of touches goes to addTouches().
  virtual void recordTouch(const TouchRecord& finger) = 0;
};

class CInput final : public IVoxilInput {
 public:
  CInput();
  ~CInput() override;
  bool init(NativeWindow window) override;
  void update() override;
  const KeyboardState& getKeyboardState() const override { return m_keyboard; }
  void addChar(char16_t unit) override;
  String getChars() const override { return m_frameText; }
  const std::vector<KeyStroke>& getKeyStrokes() const override { return m_frameStrokes; }
  std::int32_t addWheel(std::int32_t step) override;
  std::int32_t addHorizontalWheel(std::int32_t step) override;
  void notifyDeviceChange() override;
  MouseState& getMouseState() override { return m_mouse; }
  const PenState& getPenState() const override { return m_pen; }
  const GamepadState& getGamepadState() const override { return m_gamepads; }
  void setVibration(int index, std::uint16_t left, std::uint16_t right) override;
  const JoystickState& getJoystickState() const override { return m_joysticks; }
  void addTouches(const TouchRecord* records, std::size_t count) override;
  const TouchState& getTouchState() const override { return m_touch; }

  void recordKey(KeyCode code, bool down) override;
  void releaseAllKeys() override;
  void recordMotion(const Point& client) override;
  void recordTouch(const TouchRecord& finger) override;

 private:
  void updateKeyboard();
  void updateMouse(const std::optional<TouchRecord>& primaryFinger);
  void updateTouches();
  void updateDevices(bool devicesChanged);

  KeyboardState m_keyboard;
  MouseState m_mouse;
  TouchState m_touch;
  PenState m_pen;
  GamepadState m_gamepads;
  JoystickState m_joysticks;
  bool m_initialised = false;

  // Written by the UI thread, copied by update().
  std::mutex m_keyMutex;
  std::array<std::uint8_t, 256> m_keyTable{};  // by virtual-key code, mouse buttons included
  std::array<std::uint8_t, 256> m_wentDown{};  // went down since the last update()
  std::mutex m_textMutex;
  String m_pendingText;
  String m_frameText;
  std::vector<KeyStroke> m_pendingStrokes;  // under m_textMutex
  std::vector<KeyStroke> m_frameStrokes;
  std::mutex m_motionMutex;
  std::array<Point, 2> m_motion{};  // the two latest cursor positions seen, newest last
  int m_motionCount = 0;
  std::vector<TouchRecord> m_fingers;  // fingers down now, under the touch state's mutex
};

std::unique_ptr<IVoxilInput> CreateInput();

}  // namespace vxl
