#pragma once
// Game controllers and joysticks through SDL's game-controller API, and the touch devices.
// Start, Stop and Reopen run on the UI thread (SDL's device lists belong to it); Read and
// Rumble may run on any thread, as SDL locks its joysticks for them.
#include <array>
#include <cstdint>

namespace vxl::platform::Pads {

inline constexpr int kSlots = 4;

// One device slot: a controller (SDL's standard mapping) or a plain joystick.
struct Reading {
  bool connected = false;
  bool controller = false;
  std::int32_t buttonCount = 0;
  std::uint32_t buttons = 0;          // controller: bit n is SDL_CONTROLLER_BUTTON n
  std::array<std::int16_t, 8> axes{};
  std::uint8_t hat = 0;
};

bool Start();   // false when SDL cannot start its joystick and controller subsystems
void Stop();
void Reopen();  // opens the first four devices again, after a device came or went
Reading Read(int slot);
bool AnyOpen();  // any thread
bool Rumble(int slot, std::uint16_t left, std::uint16_t right);
int TouchDevices();

}  // namespace vxl::platform::Pads
