#include "input/Input.hpp"

#include <algorithm>
#include <string>

#include "core/Config.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Screen.hpp"
#include "platform/Pads.hpp"
#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"
#include "vxl/Input.hpp"
#include "vxl/Log.hpp"
#include "vxl/Window.hpp"
#include "window/MainWindow.hpp"

namespace vxl {
namespace {

// In the order anyPressed and activeKeys walk them.
constexpr std::uint8_t kTrackedKeys[kTrackedKeyCount] = {
    3,   8,   9,   12,  13,  16,  17,  18,  19,  27,  32,  33,  34,  35,  36,  37,  38,  39,
    40,  42,  45,  46,  160, 161, 162, 163, 164, 165, 48,  49,  50,  51,  52,  53,  54,  55,
    56,  57,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
    81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  96,  97,  98,  99,  100, 101, 102, 103,
    104, 105, 106, 107, 108, 109, 110, 111, 144, 112, 113, 114, 115, 116, 117, 118, 119, 120,
    121, 122, 123, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 226};

// Side-specific modifier keys and the key that stands for either side.
struct SidedKey {
  std::uint8_t left, right, either;
};
constexpr SidedKey kSidedKeys[] = {{160, 161, 16}, {162, 163, 17}, {164, 165, 18}};

// Between the window procedure and update(); process-wide like the window's messages.
std::atomic<std::int32_t> gWheel{0};
std::atomic<std::int32_t> gHorizontalWheel{0};
std::atomic<std::int32_t> gDeviceChanges{0};

std::int32_t AddStep(std::atomic<std::int32_t>& counter, std::int32_t step) {
  if (step != 1 && step != -1) return 1;
  return counter.fetch_add(step) + step;
}

Point Midpoint(const Point& a, const Point& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Where the window's client area starts on the screen.
Point ClientOrigin(const platform::WindowFacts& facts) {
  return {facts.cursorScreenX - facts.cursorX, facts.cursorScreenY - facts.cursorY};
}

}  // namespace

CInput::CInput() {
  gWheel = 0;
  gHorizontalWheel = 0;
  gDeviceChanges = 0;
}

CInput::~CInput() {
  if (m_gamepads.available || m_joysticks.available) platform::UiCalls::Call([] { platform::Pads::Stop(); });
}

bool CInput::init(NativeWindow) {
  const platform::WindowFacts facts = platform::GetVideo().snapshot();
  m_mouse.screen = m_mouse.previousScreen = {facts.cursorScreenX, facts.cursorScreenY};
  m_mouse.client = m_mouse.previousClient = m_mouse.between = {facts.cursorX, facts.cursorY};

  Log(LogLevel::Info, "Wintab が無いので、ペンタブは利用できません。");
  updateDevices(true);
  m_initialised = true;

  bool touch = false;
  platform::UiCalls::Call([&] { touch = platform::Pads::TouchDevices() > 0; });
  m_mouse.touchSupported = touch;
  Log(LogLevel::Info, touch ? "マルチタッチをサポートしています。" : "マルチタッチには対応していません。");

  m_saveScreenshot = VoxilEngine::GetConfig()->getBool("Window.bSaveScreenshot", false);
  return true;
}

void CInput::update() {
  const bool devicesChanged = gDeviceChanges.exchange(0) != 0;
  updateKeyboard();
  if (m_saveScreenshot && m_keyboard.current[0x2C] && !m_keyboard.previous[0x2C])
    VoxilEngine::GetScreen()->saveScreenshot(std::nullopt);
  {
    std::lock_guard lock(m_textMutex);
    m_frameText = std::move(m_pendingText);
    m_pendingText.clear();
  }
  updateDevices(devicesChanged);
  std::optional<std::uint32_t> primaryTouch;
  {
    std::lock_guard lock(m_mouse.touchMutex);
    primaryTouch = m_mouse.primaryTouch;
  }
  updateMouse(primaryTouch);
  if (primaryTouch) m_keyboard.current[1] = 1;  // a touch drives the left button
}

void CInput::updateKeyboard() {
  KeyboardState& k = m_keyboard;
  k.previous = k.current;
  k.current.fill(0);
  const bool focused = Window::Focused();
  {
    std::lock_guard lock(m_keyMutex);
    // Out of focus every key and button reads as up. A key that went down since the last frame
    // reads as down in this one even if it is up again already: a tap shorter than a frame is
    // seen, and read as released in the next.
    if (focused)
      for (std::size_t code = 0; code < k.current.size(); ++code) k.current[code] = m_keyTable[code] | m_wentDown[code];
    m_wentDown.fill(0);
  }
  k.activeKeyCount = 0;
  k.anyClicked = k.anyPressed = k.anyReleased = false;
  for (std::uint8_t code : kTrackedKeys) {
    const bool now = k.current[code], before = k.previous[code];
    if (!now && !before) continue;
    k.activeKeys[k.activeKeyCount++] = code;
    k.anyClicked |= now && !before;
    k.anyPressed |= now;
    k.anyReleased |= !now && before;
  }
}

void CInput::updateMouse(const std::optional<std::uint32_t>& primaryTouch) {
  MouseState& m = m_mouse;
  m.wheel = gWheel.exchange(0);
  m.horizontalWheel = gHorizontalWheel.exchange(0);
  m.previousScreen = m.screen;
  m.previousClient = m.client;
  std::vector<TouchPoint> before;
  before.swap(m.touches);

  if (primaryTouch) {
    std::lock_guard lock(m.touchMutex);
    for (const TouchInput& t : m.touchInput) {
      if (t.id == *primaryTouch) {
        m.screen = t.screen;
        m.client = t.client;
      }
      TouchPoint point{t.client, t.screen, std::nullopt, std::nullopt, t.id};
      for (const TouchPoint& old : before)
        if (old.id == t.id) {
          point.previousClient = old.client;
          point.previousScreen = old.screen;
        }
      m.touches.push_back(point);
    }
    m.between = Midpoint(m.previousClient, m.client);
    return;
  }

  const platform::WindowFacts facts = platform::GetVideo().snapshot();
  m.screen = {facts.cursorScreenX, facts.cursorScreenY};
  m.client = {facts.cursorX, facts.cursorY};
  // The older of the two latest points the cursor was seen at, when the newer is where it is.
  std::array<Point, 2> motion;
  int count = 0;
  {
    std::lock_guard lock(m_motionMutex);
    motion = m_motion;
    count = m_motionCount;
  }
  if (count == 2 && motion[1] == m.client && !(motion[0] == m.previousClient))
    m.between = motion[0];
  else
    m.between = Midpoint(m.previousClient, m.client);
}

// Controllers and joysticks share SDL's device slots: a device with a controller mapping is a
// controller, any other a joystick.
void CInput::updateDevices(bool devicesChanged) {
  if (!m_initialised) {
    bool started = false;
    platform::UiCalls::Call([&] { started = platform::Pads::Start(); });
    m_gamepads.available = m_joysticks.available = started;
    Log(LogLevel::Info, started ? "SDL GameController コントローラーを使用できます。"
                                : "SDL GameController コントローラーは使用できません。");
    Log(LogLevel::Info, started ? "ジョイスティックを使用できます。" : "ジョイスティックを使用できません。");
    devicesChanged = true;
  }
  if (!m_gamepads.available) return;
  if (devicesChanged) platform::UiCalls::Call([] { platform::Pads::Reopen(); });
  for (int i = 0; i < kGamepadSlots; ++i) {
    const platform::Pads::Reading r = platform::Pads::Read(i);
    GamepadState::Pad& pad = m_gamepads.pads[i];
    JoystickState::Stick& stick = m_joysticks.sticks[i];
    const bool padNow = r.connected && r.controller, stickNow = r.connected && !r.controller;
    const std::string index = std::to_string(i);
    if (padNow != pad.connected)
      Log(LogLevel::Info, "SDL GameController コントローラ [" + index + (padNow ? "] が接続されました。" : "] が切断されました。"));
    if (stickNow != stick.connected)
      Log(LogLevel::Info, stickNow ? "ジョイスティック [" + index + "] が接続されました。 (ボタン数: " +
                                         std::to_string(r.buttonCount) + ")"
                                   : "ジョイスティック [" + index + "] が切断されました。");
    const std::uint32_t buttonsBefore = pad.buttons;
    pad = {};
    stick = {};
    pad.previousButtons = buttonsBefore;
    pad.connected = padNow;
    stick.connected = stickNow;
    if (padNow) {
      pad.buttons = r.buttons;
      std::copy_n(r.axes.begin(), pad.axes.size(), pad.axes.begin());
    } else if (stickNow) {
      stick.buttonCount = r.buttonCount;
      stick.buttons = r.buttons;
      stick.axes = r.axes;
      stick.hat = r.hat;
    }
  }
}

void CInput::addChar(char16_t unit) {
  std::lock_guard lock(m_textMutex);
  m_pendingText.push_back(unit);
}

std::int32_t CInput::addWheel(std::int32_t step) { return AddStep(gWheel, step); }
std::int32_t CInput::addHorizontalWheel(std::int32_t step) { return AddStep(gHorizontalWheel, step); }
void CInput::notifyDeviceChange() { gDeviceChanges.fetch_add(1); }

void CInput::setVibration(int index, std::uint16_t left, std::uint16_t right) {
  if (m_gamepads.available) platform::Pads::Rumble(index, left, right);
}

void CInput::addTouches(const TouchRecord* records, std::size_t count) {
  const Point origin = ClientOrigin(platform::GetVideo().snapshot());
  std::lock_guard lock(m_mouse.touchMutex);
  m_mouse.touchInput.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const TouchRecord& r = records[i];
    const bool up = r.flags & TouchFlag::Up;
    if (!m_mouse.primaryTouch) {
      if (up) continue;
      m_mouse.primaryTouch = r.id;  // the first finger down drives the mouse; later records
      break;                        // (a second finger lifted, say) do not unseat it
    }
    if (up) m_mouse.primaryTouch.reset();
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Point screen(records[i].x / 100, records[i].y / 100);
    m_mouse.touchInput.push_back({{screen.x - origin.x, screen.y - origin.y}, screen, records[i].id});
  }
}

void CInput::recordTouch(std::uint32_t id, std::int32_t x100, std::int32_t y100, std::uint32_t flag) {
  // The window reports one finger at a time; the records carry every finger down, as a touch
  // message does, the lifted one with its up flag for this once.
  std::vector<TouchRecord> records;
  {
    std::lock_guard lock(m_mouse.touchMutex);
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const TouchRecord& r) { return r.id == id; });
    if (it == m_fingers.end()) it = m_fingers.insert(m_fingers.end(), TouchRecord{x100, y100, id, flag});
    *it = {x100, y100, id, flag};
    records = m_fingers;
    for (TouchRecord& r : m_fingers) r.flags = r.flags & TouchFlag::Up ? r.flags : TouchFlag::Move;
    std::erase_if(m_fingers, [](const TouchRecord& r) { return r.flags & TouchFlag::Up; });
  }
  addTouches(records.data(), records.size());
}

void CInput::recordKey(std::uint8_t code, bool down) {
  std::lock_guard lock(m_keyMutex);
  m_keyTable[code] = down;
  m_wentDown[code] |= down;
  for (const SidedKey& key : kSidedKeys)
    if (code == key.left || code == key.right) {
      m_keyTable[key.either] = m_keyTable[key.left] | m_keyTable[key.right];
      m_wentDown[key.either] |= down;
    }
}

void CInput::releaseAllKeys() {
  std::lock_guard lock(m_keyMutex);
  m_keyTable.fill(0);
  m_wentDown.fill(0);  // focus went elsewhere: a tap just before reads as nothing
}

void CInput::recordMotion(const Point& client) {
  std::lock_guard lock(m_motionMutex);
  m_motion[0] = m_motion[1];
  m_motion[1] = client;
  m_motionCount = std::min(m_motionCount + 1, 2);
}

std::unique_ptr<IVoxilInput> CreateInput() { return std::make_unique<CInput>(); }

// ---- The public key and mouse API ----

namespace {
const KeyboardState& Keys() { return VoxilEngine::GetInput()->getKeyboardState(); }
}  // namespace

bool Key::pressed() const { return Keys().current[m_code]; }
bool Key::clicked() const { return Keys().current[m_code] && !Keys().previous[m_code]; }
bool Key::released() const { return !Keys().current[m_code] && Keys().previous[m_code]; }

namespace Mouse {
Point Pos() { return VoxilEngine::GetInput()->getMouseState().client; }
Point Delta() {
  const MouseState& m = VoxilEngine::GetInput()->getMouseState();
  return {m.client.x - m.previousClient.x, m.client.y - m.previousClient.y};
}
// The component counts steps toward the user; games read a wheel turned up as positive.
std::int32_t Wheel() { return -VoxilEngine::GetInput()->getMouseState().wheel; }
std::int32_t WheelH() { return VoxilEngine::GetInput()->getMouseState().horizontalWheel; }
void SetPos(const Point& client) {
  if (IVoxilWindow* window = VoxilEngine::GetWindow()) window->setCursorPos(client);
}
}  // namespace Mouse

inline namespace Input {
String GetChars() { return VoxilEngine::GetInput()->getChars(); }
}  // namespace Input

namespace Gamepad {
namespace {
constexpr std::int32_t kButtonCount = 15;
constexpr std::int32_t kAxisCount = 6;

const GamepadState::Pad* PadAt(std::int32_t index) {
  if (index < 0 || index >= kGamepadSlots) return nullptr;
  const GamepadState::Pad& pad = VoxilEngine::GetInput()->getGamepadState().pads[static_cast<std::size_t>(index)];
  return pad.connected ? &pad : nullptr;
}

std::uint16_t MotorStrength(double value) {
  if (!(value > 0.0)) return 0;  // NaN too
  return static_cast<std::uint16_t>(std::min(value, 1.0) * 65535.0 + 0.5);
}
}  // namespace

bool IsConnected(std::int32_t index) { return PadAt(index) != nullptr; }

PadButton Button(std::int32_t index, std::int32_t button) {
  const GamepadState::Pad* pad = PadAt(index);
  if (!pad || button < 0 || button >= kButtonCount) return {};
  const std::uint32_t bit = 1u << button;
  return {(pad->buttons & bit) != 0, (pad->previousButtons & bit) != 0};
}

double Axis(std::int32_t index, std::int32_t axis) {
  const GamepadState::Pad* pad = PadAt(index);
  if (!pad || axis < 0 || axis >= kAxisCount) return 0.0;
  // -32768 ... 32767: the negative end is one step longer.
  return std::clamp(pad->axes[static_cast<std::size_t>(axis)] / 32767.0, -1.0, 1.0);
}

void SetVibration(std::int32_t index, double left, double right) {
  if (!PadAt(index)) return;
  VoxilEngine::GetInput()->setVibration(index, MotorStrength(left), MotorStrength(right));
}
}  // namespace Gamepad

namespace Touch {
std::int32_t Count() { return static_cast<std::int32_t>(VoxilEngine::GetInput()->getTouches().size()); }

TouchInfo Get(std::int32_t i) {
  const std::vector<TouchPoint>& touches = VoxilEngine::GetInput()->getTouches();
  if (i < 0 || static_cast<std::size_t>(i) >= touches.size()) return {};
  const TouchPoint& t = touches[static_cast<std::size_t>(i)];
  return {t.id, t.client, t.previousClient.value_or(t.client), !t.previousClient.has_value()};
}
}  // namespace Touch

}  // namespace vxl
