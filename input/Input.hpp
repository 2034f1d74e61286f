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
#include "vxl/String.hpp"

namespace vxl {

using NativeWindow = void*;

// The keys anyPressed and friends look at: every constant's key but the mouse buttons and the
// print-screen key, with the print key.
inline constexpr std::size_t kTrackedKeyCount = 105;

// Key snapshot of this frame and the previous one; 1 down, 0 up, indexed by virtual-key code.
struct KeyboardState {
  std::array<std::uint8_t, 256> current{};
  std::array<std::uint8_t, 256> previous{};
  std::array<std::uint8_t, kTrackedKeyCount> activeKeys{};  // tracked codes down now or before
  std::size_t activeKeyCount = 0;
  bool anyClicked = false;
  bool anyPressed = false;
  bool anyReleased = false;
};

// A touch as the window reports it: hundredths of a screen pixel, flags of the kinds below.
struct TouchRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t id = 0;
  std::uint32_t flags = 0;
};
namespace TouchFlag {
inline constexpr std::uint32_t Move = 0x1;
inline constexpr std::uint32_t Down = 0x2;
inline constexpr std::uint32_t Up = 0x4;
}  // namespace TouchFlag

// A touch point handed over by the window, in pixels.
struct TouchInput {
  Point client;
  Point screen;
  std::uint32_t id = 0;
};

// A touch point of this frame, with where the same touch was in the previous frame.
struct TouchPoint {
  Point client;
  Point screen;
  std::optional<Point> previousClient;
  std::optional<Point> previousScreen;
  std::uint32_t id = 0;
};

struct MouseState {
  Point client;
  Point screen;
  Point previousClient;
  Point previousScreen;
  Point between;  // a point the cursor passed between the previous frame and this one
  std::int32_t wheel = 0;            // steps toward the user
  std::int32_t horizontalWheel = 0;  // steps to the right
  std::optional<std::uint32_t> primaryTouch;  // the touch that drives the mouse
  std::vector<TouchInput> touchInput;         // under touchMutex
  std::vector<TouchPoint> touches;
  std::mutex touchMutex;
  bool touchSupported = false;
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
  virtual std::int32_t addWheel(std::int32_t step) = 0;            // UI thread
  virtual std::int32_t addHorizontalWheel(std::int32_t step) = 0;  // UI thread
  virtual void notifyDeviceChange() = 0;                           // UI thread
  virtual MouseState& getMouseState() = 0;
  virtual const PenState& getPenState() const = 0;
  virtual const GamepadState& getGamepadState() const = 0;
  virtual void setVibration(int index, std::uint16_t left, std::uint16_t right) = 0;
  virtual const JoystickState& getJoystickState() const = 0;
  virtual void addTouches(const TouchRecord* records, std::size_t count) = 0;  // UI thread
  virtual const std::vector<TouchPoint>& getTouches() const = 0;

  // What the window procedure records for the key table (UI thread).
  virtual void recordKey(std::uint8_t code, bool down) = 0;
  virtual void releaseAllKeys() = 0;
  virtual void recordMotion(const Point& client) = 0;
  // One finger's event: the current set of touches goes to addTouches().
  virtual void recordTouch(std::uint32_t id, std::int32_t x100, std::int32_t y100, std::uint32_t flag) = 0;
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
  std::int32_t addWheel(std::int32_t step) override;
  std::int32_t addHorizontalWheel(std::int32_t step) override;
  void notifyDeviceChange() override;
  MouseState& getMouseState() override { return m_mouse; }
  const PenState& getPenState() const override { return m_pen; }
  const GamepadState& getGamepadState() const override { return m_gamepads; }
  void setVibration(int index, std::uint16_t left, std::uint16_t right) override;
  const JoystickState& getJoystickState() const override { return m_joysticks; }
  void addTouches(const TouchRecord* records, std::size_t count) override;
  const std::vector<TouchPoint>& getTouches() const override { return m_mouse.touches; }

  void recordKey(std::uint8_t code, bool down) override;
  void releaseAllKeys() override;
  void recordMotion(const Point& client) override;
  void recordTouch(std::uint32_t id, std::int32_t x100, std::int32_t y100, std::uint32_t flag) override;

 private:
  void updateKeyboard();
  void updateMouse(const std::optional<std::uint32_t>& primaryTouch);
  void updateDevices(bool devicesChanged);

  KeyboardState m_keyboard;
  MouseState m_mouse;
  PenState m_pen;
  GamepadState m_gamepads;
  JoystickState m_joysticks;
  bool m_saveScreenshot = false;
  bool m_initialised = false;

  // Written by the UI thread, copied by update().
  std::mutex m_keyMutex;
  std::array<std::uint8_t, 256> m_keyTable{};
  std::array<std::uint8_t, 256> m_wentDown{};  // went down since the last update()
  std::mutex m_textMutex;
  String m_pendingText;
  String m_frameText;
  std::mutex m_motionMutex;
  std::array<Point, 2> m_motion{};  // the two latest cursor positions seen, newest last
  int m_motionCount = 0;
  std::vector<TouchRecord> m_fingers;  // fingers down now, under the mouse state's touchMutex
};

std::unique_ptr<IVoxilInput> CreateInput();

}  // namespace vxl
