/*
 * Keeps the game's per-frame view of keys, mouse buttons, cursor, wheels, typed text, touches and
 * controllers. The window side feeds events in at any time through recordKey, recordMotion,
 * addChar, addWheel, recordTouch and notifyDeviceChange, which write pending state under mutexes
 * or atomics. Once a frame, update() turns that pending state into frame state in a fixed order:
 * keyboard (which also fills the mouse buttons), text, devices, the primary finger, the mouse,
 * then touches. The public Key, Mouse, Gamepad and Touch functions only read that frame state
 * through VoxilEngine::GetInput(), so their answers stay the same within one frame.
 */
#include "input/Input.hpp"

#include <algorithm>
#include <string>

#include "core/VoxilEngine.hpp"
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
constexpr KeyCode kTrackedKeys[kTrackedKeyCount] = {
    KeyCode::Cancel, KeyCode::Back, KeyCode::Tab, KeyCode::Clear, KeyCode::Return, KeyCode::Shift,
    KeyCode::Control, KeyCode::Menu, KeyCode::Pause, KeyCode::Escape, KeyCode::Space, KeyCode::Prior,
    KeyCode::Next, KeyCode::End, KeyCode::Home, KeyCode::Left, KeyCode::Up, KeyCode::Right,
    KeyCode::Down, KeyCode::Print, KeyCode::Insert, KeyCode::Delete, KeyCode::LShift,
    KeyCode::RShift, KeyCode::LControl, KeyCode::RControl, KeyCode::LMenu, KeyCode::RMenu,
    KeyCode::D0, KeyCode::D1, KeyCode::D2, KeyCode::D3, KeyCode::D4, KeyCode::D5, KeyCode::D6,
    KeyCode::D7, KeyCode::D8, KeyCode::D9, KeyCode::A, KeyCode::B, KeyCode::C, KeyCode::D,
    KeyCode::E, KeyCode::F, KeyCode::G, KeyCode::H, KeyCode::I, KeyCode::J, KeyCode::K,
    KeyCode::L, KeyCode::M, KeyCode::N, KeyCode::O, KeyCode::P, KeyCode::Q, KeyCode::R,
    KeyCode::S, KeyCode::T, KeyCode::U, KeyCode::V, KeyCode::W, KeyCode::X, KeyCode::Y,
    KeyCode::Z, KeyCode::Numpad0, KeyCode::Numpad1, KeyCode::Numpad2, KeyCode::Numpad3,
    KeyCode::Numpad4, KeyCode::Numpad5, KeyCode::Numpad6, KeyCode::Numpad7, KeyCode::Numpad8,
    KeyCode::Numpad9, KeyCode::Multiply, KeyCode::Add, KeyCode::Separator, KeyCode::Subtract,
    KeyCode::Decimal, KeyCode::Divide, KeyCode::NumLock, KeyCode::F1, KeyCode::F2, KeyCode::F3,
    KeyCode::F4, KeyCode::F5, KeyCode::F6, KeyCode::F7, KeyCode::F8, KeyCode::F9, KeyCode::F10,
    KeyCode::F11, KeyCode::F12, KeyCode::Oem1, KeyCode::OemPlus, KeyCode::OemComma,
    KeyCode::OemMinus, KeyCode::OemPeriod, KeyCode::Oem2, KeyCode::Oem3, KeyCode::Oem4,
    KeyCode::Oem5, KeyCode::Oem6, KeyCode::Oem7, KeyCode::Oem102};

// Side-specific modifier keys and the key that stands for either side.
struct SidedKey {
  KeyCode left, right, either;
};
// recordKey sets each either-side key to the OR of its two sides, so releasing LShift while RShift
// is held keeps Shift down.
constexpr SidedKey kSidedKeys[] = {{KeyCode::LShift, KeyCode::RShift, KeyCode::Shift},
                                   {KeyCode::LControl, KeyCode::RControl, KeyCode::Control},
                                   {KeyCode::LMenu, KeyCode::RMenu, KeyCode::Menu}};

// A KeyCode's value is its index into the key tables, so every code must be below their size.
constexpr std::size_t Index(KeyCode code) { return static_cast<std::size_t>(code); }

// Between the window procedure and update(); process-wide like the window's messages.
std::atomic<std::int32_t> gWheel{0};
std::atomic<std::int32_t> gHorizontalWheel{0};
// Only whether this is nonzero matters: update() reads and zeroes it in one exchange.
std::atomic<std::int32_t> gDeviceChanges{0};

// Only single steps of +1 or -1 are added; any other step leaves the counter alone and answers 1.
// Otherwise it answers the new total: a counter at 2 given -1 becomes and returns 1.
std::int32_t AddStep(std::atomic<std::int32_t>& counter, std::int32_t step) {
  if (step != 1 && step != -1) return 1;
  return counter.fetch_add(step) + step;
}

// Integer division truncates toward zero: (1, 3) and (2, -4) give (1, 0).
Point Midpoint(const Point& a, const Point& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Where the window's client area starts on the screen.
Point ClientOrigin(const platform::WindowFacts& facts) {
  // The cursor's screen position minus its client position: screen (500, 300) with client (20, 40)
  // gives an origin of (480, 260).
  return {facts.cursorScreenX - facts.cursorX, facts.cursorScreenY - facts.cursorY};
}

}  // namespace

// The wheel and device counters are process-wide, so each new input starts them at zero.
CInput::CInput() {
  gWheel = 0;
  gHorizontalWheel = 0;
  gDeviceChanges = 0;
}

CInput::~CInput() {
  // Pads were started on the UI thread, so they are stopped there too, and only when starting
  // succeeded.
  if (m_gamepads.available || m_joysticks.available) platform::UiCalls::Call([] { platform::Pads::Stop(); });
}

bool CInput::init(NativeWindow) {
  const platform::WindowFacts facts = platform::GetVideo().snapshot();
  // Previous and current positions start equal, so the first frame does not see a jump from the
  // origin.
  m_mouse.screen = m_mouse.previousScreen = {facts.cursorScreenX, facts.cursorScreenY};
  m_mouse.client = m_mouse.previousClient = m_mouse.between = {facts.cursorX, facts.cursorY};

  Log(LogLevel::Info, "Wintab が無いので、ペンタブは利用できません。");
  // This runs while m_initialised is still false, which makes updateDevices start the pads;
  // setting the flag first would skip that.
  updateDevices(true);
  m_initialised = true;

  bool touch = false;
  platform::UiCalls::Call([&] { touch = platform::Pads::TouchDevices() > 0; });
  m_touch.supported = touch;
  Log(LogLevel::Info, touch ? "マルチタッチをサポートしています。" : "マルチタッチには対応していません。");
  return true;
}

void CInput::update() {
  // A change reported after this exchange is seen in the next frame rather than lost.
  const bool devicesChanged = gDeviceChanges.exchange(0) != 0;
  updateKeyboard();
  {
    std::lock_guard lock(m_textMutex);
    m_frameText = std::move(m_pendingText);
    // After the move the pending string is cleared explicitly so the next frame starts empty.
    m_pendingText.clear();
    m_frameStrokes.swap(m_pendingStrokes);
    m_pendingStrokes.clear();
    if (!Window::Focused()) m_frameStrokes.clear();  // as the keys: nothing reaches an unfocused game
  }
  updateDevices(devicesChanged);
  std::optional<TouchRecord> primaryFinger;
  {
    std::lock_guard lock(m_touch.mutex);
    for (const TouchRecord& finger : m_touch.fingers)
      if (m_touch.primary && finger.id == *m_touch.primary) primaryFinger = finger;
    if (m_touch.primary && !primaryFinger) primaryFinger = TouchRecord{m_mouse.client, *m_touch.primary};
  }
  // The mouse comes after the keyboard because updateKeyboard fills m_mouse.buttons, to which a
  // touching finger then adds the left button.
  updateMouse(primaryFinger);
  updateTouches();
}

void CInput::updateKeyboard() {
  KeyboardState& k = m_keyboard;
  // The old frame becomes the previous one before the new one is built, which is what clicked and
  // released compare.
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
  // The mouse buttons go to the mouse's own state.
  m_mouse.previousButtons = m_mouse.buttons;
  m_mouse.buttons = 0;
  // Codes 0 to 7 that have a button bit are moved into the mouse's buttons and zeroed in the key
  // table, so the any* flags and activeKeys see keyboard keys only.
  for (std::size_t code = 0; code < 8; ++code)
    if (const std::uint8_t bit = ButtonBit(static_cast<KeyCode>(code)); bit && k.current[code]) {
      m_mouse.buttons |= bit;
      k.current[code] = 0;
    }
  k.activeKeyCount = 0;
  k.anyClicked = k.anyPressed = k.anyReleased = false;
  // A tracked key is listed when it is down now or was down in the previous frame, in kTrackedKeys
  // order; a key released this frame is listed once more.
  for (KeyCode code : kTrackedKeys) {
    const bool now = k.current[Index(code)], before = k.previous[Index(code)];
    if (!now && !before) continue;
    k.activeKeys[k.activeKeyCount++] = code;
    k.anyClicked |= now && !before;
    k.anyPressed |= now;
    k.anyReleased |= !now && before;
  }
}

void CInput::updateMouse(const std::optional<TouchRecord>& primaryFinger) {
  MouseState& m = m_mouse;
  // The wheel steps gathered since the last frame are taken and zeroed in one step, so none is
  // counted twice.
  m.wheel = gWheel.exchange(0);
  m.horizontalWheel = gHorizontalWheel.exchange(0);
  m.previousScreen = m.screen;
  m.previousClient = m.client;
  const platform::WindowFacts facts = platform::GetVideo().snapshot();

  // The window's cursor facts and recorded motion are ignored while a finger drives the mouse.
  if (primaryFinger) {  // a touch drives the cursor and the left button
    const Point origin = ClientOrigin(facts);
    m.client = primaryFinger->client;
    m.screen = {m.client.x + origin.x, m.client.y + origin.y};
    m.buttons |= ButtonBit(KeyCode::LButton);
    m.between = Midpoint(m.previousClient, m.client);
    return;
  }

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
  // When the two latest motion points end at the current position, the point before it is used:
  // previous (0, 0), motion (8, 8) then (10, 10) and the cursor at (10, 10) gives (8, 8). If
  // motion[0] were (0, 0) the midpoint (5, 5) would be used.
  if (count == 2 && motion[1] == m.client && !(motion[0] == m.previousClient))
    m.between = motion[0];
  else
    m.between = Midpoint(m.previousClient, m.client);
}

void CInput::updateTouches() {
  std::vector<TouchPoint> before;
  // Last frame's points are kept aside to find each finger's previous position; the list is
  // rebuilt from scratch.
  before.swap(m_touch.points);
  std::lock_guard lock(m_touch.mutex);
  if (!m_touch.primary) return;  // as before: touches count while a finger drives the mouse
  for (const TouchRecord& finger : m_touch.fingers) {
    // A finger absent last frame keeps no previous position, which Touch::Get reports as a new
    // touch.
    TouchPoint point{finger.client, std::nullopt, finger.id};
    for (const TouchPoint& old : before)
      if (old.id == finger.id) point.previousClient = old.client;
    m_touch.points.push_back(point);
  }
}

// Controllers and joysticks share SDL's device slots: a device with a controller mapping is a
// controller, any other a joystick.
void CInput::updateDevices(bool devicesChanged) {
  // The first call starts the pads on the UI thread; gamepads and joysticks both depend on that
  // one start, and a reopen is forced so the slots are read fresh.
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
  // The devices are reopened only after a change was reported, not every frame.
  if (devicesChanged) platform::UiCalls::Call([] { platform::Pads::Reopen(); });
  for (int i = 0; i < kGamepadSlots; ++i) {
    const platform::Pads::Reading r = platform::Pads::Read(i);
    GamepadState::Pad& pad = m_gamepads.pads[i];
    JoystickState::Stick& stick = m_joysticks.sticks[i];
    // Each slot's reading makes it either a gamepad or a joystick, never both.
    const bool padNow = r.connected && r.controller, stickNow = r.connected && !r.controller;
    const std::string index = std::to_string(i);
    if (padNow != pad.connected)
      Log(LogLevel::Info, "SDL GameController コントローラ [" + index + (padNow ? "] が接続されました。" : "] が切断されました。"));
    if (stickNow != stick.connected)
      Log(LogLevel::Info, stickNow ? "ジョイスティック [" + index + "] が接続されました。 (ボタン数: " +
                                         std::to_string(r.buttonCount) + ")"
                                   : "ジョイスティック [" + index + "] が切断されました。");
    // The pad's buttons survive the reset as previousButtons so Gamepad::Button can see clicks; a
    // joystick keeps no previous buttons.
    const std::uint32_t buttonsBefore = pad.buttons;
    pad = {};
    stick = {};
    pad.previousButtons = buttonsBefore;
    pad.connected = padNow;
    stick.connected = stickNow;
    if (padNow) {
      pad.buttons = r.buttons;
      // The pad takes only as many axes as it holds; a joystick takes the whole axis set.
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
  // Text always grows, but strokes stop at kMaxKeyStrokesPerFrame until the next update.
  if (m_pendingStrokes.size() < kMaxKeyStrokesPerFrame) m_pendingStrokes.push_back({KeyCode::Unknown, unit});
}

std::int32_t CInput::addWheel(std::int32_t step) { return AddStep(gWheel, step); }
std::int32_t CInput::addHorizontalWheel(std::int32_t step) { return AddStep(gHorizontalWheel, step); }
void CInput::notifyDeviceChange() { gDeviceChanges.fetch_add(1); }

void CInput::setVibration(int index, std::uint16_t left, std::uint16_t right) {
  // The index is not checked here; Gamepad::SetVibration checks it before calling.
  if (m_gamepads.available) platform::Pads::Rumble(index, left, right);
}

void CInput::addTouches(const TouchRecord* records, std::size_t count) {
  std::lock_guard lock(m_touch.mutex);
  // The finger list is replaced by the latest records, not merged with the earlier ones.
  m_touch.fingers.assign(records, records + count);
  for (std::size_t i = 0; i < count; ++i) {
    const TouchRecord& r = records[i];
    const bool up = r.phase == TouchPhase::Up;
    // The first record that is not lifted becomes the primary finger when none is set, and the
    // loop stops there.
    if (!m_touch.primary) {
      if (up) continue;
      m_touch.primary = r.id;  // the first finger down drives the mouse; later records
      break;                   // (a second finger lifted, say) do not unseat it
    }
    if (up) m_touch.primary.reset();
  }
}

void CInput::recordTouch(const TouchRecord& finger) {
  // The window reports one finger at a time; the records carry every finger down, as a touch
  // message does, the lifted one with its up phase for this once.
  std::vector<TouchRecord> records;
  {
    std::lock_guard lock(m_touch.mutex);
    // m_fingers persists between calls and holds every finger still down.
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const TouchRecord& r) { return r.id == finger.id; });
    if (it == m_fingers.end()) it = m_fingers.insert(m_fingers.end(), finger);
    *it = finger;
    records = m_fingers;
    // After the records are copied, fingers still down report Move from now on and lifted ones are
    // dropped. Finger 1 down, then finger 2 down, gives the records {1 Move, 2 Down}.
    for (TouchRecord& r : m_fingers)
      if (r.phase != TouchPhase::Up) r.phase = TouchPhase::Move;
    std::erase_if(m_fingers, [](const TouchRecord& r) { return r.phase == TouchPhase::Up; });
  }
  // Called after the block releases the lock, as addTouches locks the same mutex.
  addTouches(records.data(), records.size());
}

void CInput::recordKey(KeyCode code, bool down) {
  // Only key presses make strokes; releases and mouse buttons do not.
  if (down && !ButtonBit(code)) {
    std::lock_guard lock(m_textMutex);
    if (m_pendingStrokes.size() < kMaxKeyStrokesPerFrame) m_pendingStrokes.push_back({code, 0});
  }
  std::lock_guard lock(m_keyMutex);
  m_keyTable[Index(code)] = down;
  // wentDown stays set until updateKeyboard clears it, so a press survives a release that comes
  // before the next frame.
  m_wentDown[Index(code)] |= down;
  for (const SidedKey& key : kSidedKeys)
    if (code == key.left || code == key.right) {
      // The either-side key is down while either side is down.
      m_keyTable[Index(key.either)] = m_keyTable[Index(key.left)] | m_keyTable[Index(key.right)];
      m_wentDown[Index(key.either)] |= down;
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
  // The count stops at 2; updateMouse uses the pair only once both points are filled.
  m_motionCount = std::min(m_motionCount + 1, 2);
}

std::unique_ptr<IVoxilInput> CreateInput() { return std::make_unique<CInput>(); }

// ---- The public key and mouse API ----

namespace {

// Down in this frame and in the previous one, from the mouse's buttons or the key table.
std::pair<bool, bool> NowAndBefore(std::uint8_t code) {
  IVoxilInput* input = VoxilEngine::GetInput();
  // Mouse buttons are read from the mouse state, as updateKeyboard zeroed them in the key table.
  if (const std::uint8_t bit = ButtonBit(static_cast<KeyCode>(code))) {
    const MouseState& m = input->getMouseState();
    return {(m.buttons & bit) != 0, (m.previousButtons & bit) != 0};
  }
  const KeyboardState& k = input->getKeyboardState();
  return {k.current[code] != 0, k.previous[code] != 0};
}
}  // namespace

bool Key::pressed() const { return NowAndBefore(m_code).first; }
bool Key::clicked() const {
  const auto [now, before] = NowAndBefore(m_code);
  return now && !before;
}
bool Key::released() const {
  const auto [now, before] = NowAndBefore(m_code);
  return !now && before;
}

namespace Mouse {
Point Pos() { return VoxilEngine::GetInput()->getMouseState().client; }
Point Delta() {
  const MouseState& m = VoxilEngine::GetInput()->getMouseState();
  // The movement since the previous frame, in client pixels.
  return {m.client.x - m.previousClient.x, m.client.y - m.previousClient.y};
}
// The component counts steps toward the user; games read a wheel turned up as positive.
std::int32_t Wheel() { return -VoxilEngine::GetInput()->getMouseState().wheel; }
// The horizontal wheel is passed on without changing its sign.
std::int32_t WheelH() { return VoxilEngine::GetInput()->getMouseState().horizontalWheel; }
void SetPos(const Point& client) {
  // Nothing happens when there is no window.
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
  // A NaN fails the comparison and gives 0.
  if (!(value > 0.0)) return 0;  // NaN too
  // Values above 1 are clamped and rounded: 0.5 gives 32768, and 2.0 gives 65535.
  return static_cast<std::uint16_t>(std::min(value, 1.0) * 65535.0 + 0.5);
}
}  // namespace

bool IsConnected(std::int32_t index) { return PadAt(index) != nullptr; }

PadButton Button(std::int32_t index, std::int32_t button) {
  const GamepadState::Pad* pad = PadAt(index);
  if (!pad || button < 0 || button >= kButtonCount) return {};
  // Buttons 0 to 14 are bits of the pad's button mask.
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
  // A disconnected pad or an index out of range does nothing.
  if (!PadAt(index)) return;
  VoxilEngine::GetInput()->setVibration(index, MotorStrength(left), MotorStrength(right));
}
}  // namespace Gamepad

namespace Touch {
const std::vector<TouchPoint>& Points() { return VoxilEngine::GetInput()->getTouchState().points; }
std::int32_t Count() { return static_cast<std::int32_t>(Points().size()); }

TouchInfo Get(std::int32_t i) {
  const std::vector<TouchPoint>& touches = Points();
  if (i < 0 || static_cast<std::size_t>(i) >= touches.size()) return {};
  const TouchPoint& t = touches[static_cast<std::size_t>(i)];
  // A touch with no previous position reports its current one and is marked new.
  return {t.id, t.client, t.previousClient.value_or(t.client), !t.previousClient.has_value()};
}
}  // namespace Touch

}  // namespace vxl
