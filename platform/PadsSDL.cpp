/*
 * Keeps up to four SDL game controllers or plain joysticks in a table of slots guarded by one
 * mutex. Start brings up SDL's controller subsystem; Reopen closes every slot and refills them
 * from SDL's device list, and Read and Rumble take the same lock to query the slots. gAnyOpen
 * mirrors whether any slot holds a joystick, so it can be checked without the lock.
 */
#include <SDL.h>

#include <array>
#include <atomic>
#include <mutex>

#include "platform/Pads.hpp"

namespace vxl::platform::Pads {
namespace {

struct Slot {
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;
};

std::mutex gMutex;  // the slots: opened on the UI thread, read on the main thread
std::array<Slot, kSlots> gSlots;
bool gStarted = false;
std::atomic<bool> gAnyOpen{false};  // read every frame without the lock

void CloseAll() {
  for (Slot& slot : gSlots) {
    // A controller owns its joystick, so only the controller is closed; a plain joystick is closed
    // directly.
    if (slot.controller) SDL_GameControllerClose(slot.controller);
    else if (slot.joystick) SDL_JoystickClose(slot.joystick);
    slot = {};
  }
  gAnyOpen = false;
}

}  // namespace

bool Start() {
  if (gStarted) return true;
  gStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return gStarted;
}

void Stop() {
  std::lock_guard lock(gMutex);
  if (!gStarted) return;
  CloseAll();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gStarted = false;
}

void Reopen() {
  std::lock_guard lock(gMutex);
  if (!gStarted) return;
  CloseAll();
  const int count = SDL_NumJoysticks();
  // The slot advances with every device index, so a device that fails to open leaves its slot
  // empty; with six devices, indices 0..3 fill slots 0..3 and the rest are left out.
  for (int i = 0, slot = 0; i < count && slot < kSlots; ++i, ++slot) {
    if (SDL_IsGameController(i)) gSlots[slot].controller = SDL_GameControllerOpen(i);
    if (gSlots[slot].controller) gSlots[slot].joystick = SDL_GameControllerGetJoystick(gSlots[slot].controller);
    else gSlots[slot].joystick = SDL_JoystickOpen(i);
    if (gSlots[slot].joystick) gAnyOpen = true;
  }
}

bool AnyOpen() { return gAnyOpen.load(std::memory_order_relaxed); }

Reading Read(int slot) {
  Reading reading;
  std::lock_guard lock(gMutex);
  // An out-of-range or empty slot gives the default Reading, with connected false.
  if (slot < 0 || slot >= kSlots || !gSlots[slot].joystick) return reading;
  const Slot& s = gSlots[slot];
  reading.connected = SDL_JoystickGetAttached(s.joystick);
  if (!reading.connected) return reading;
  if (s.controller) {
    reading.controller = true;
    reading.buttonCount = SDL_CONTROLLER_BUTTON_MAX;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      if (SDL_GameControllerGetButton(s.controller, static_cast<SDL_GameControllerButton>(b))) reading.buttons |= 1u << b;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX && a < 8; ++a)
      reading.axes[a] = SDL_GameControllerGetAxis(s.controller, static_cast<SDL_GameControllerAxis>(a));
    return reading;
  }
  reading.buttonCount = SDL_JoystickNumButtons(s.joystick);
  // Buttons past 31 and axes past 7 are dropped, since the bitmask and the axes array cannot hold
  // them; only the first hat is read.
  for (int b = 0; b < reading.buttonCount && b < 32; ++b)
    if (SDL_JoystickGetButton(s.joystick, b)) reading.buttons |= 1u << b;
  for (int a = 0; a < SDL_JoystickNumAxes(s.joystick) && a < 8; ++a) reading.axes[a] = SDL_JoystickGetAxis(s.joystick, a);
  if (SDL_JoystickNumHats(s.joystick) > 0) reading.hat = SDL_JoystickGetHat(s.joystick, 0);
  return reading;
}

bool Rumble(int slot, std::uint16_t left, std::uint16_t right) {
  std::lock_guard lock(gMutex);
  if (slot < 0 || slot >= kSlots || !gSlots[slot].controller) return false;
  // A duration of 0 is passed to SDL as the rumble's length.
  return SDL_GameControllerRumble(gSlots[slot].controller, left, right, 0) == 0;
}

int TouchDevices() { return SDL_GetNumTouchDevices(); }

}  // namespace vxl::platform::Pads
