#pragma once
// Frame update, exit events and the engine's entry point.
#include <cstdint>

namespace vxl {

/// Bits of the exit-event word. The window reports them; the mask picks the ones that end the run.
namespace ExitEvent {
inline constexpr std::int32_t CloseButton = 0x1;  ///< the window's close button
inline constexpr std::int32_t EscapeKey = 0x2;    ///< the Escape key
inline constexpr std::int32_t LeftClick = 0x4;    ///< a left click in the window
inline constexpr std::int32_t RightClick = 0x8;   ///< a right click in the window
inline constexpr std::int32_t Unfocus = 0x10;     ///< the window lost the focus
inline constexpr std::int32_t AnyKey = 0x20;      ///< any key
inline constexpr std::int32_t ExitRequested = 0x10000000;  ///< set by System::Exit()
inline constexpr std::int32_t DefaultMask = CloseButton | EscapeKey;  ///< what ends a run unless changed
}  // namespace ExitEvent

namespace System {
/// Presents the frame drawn since the last call, advances every per-frame state and clears the
/// next frame. Returns false once an exit event in the mask (or System::Exit()) has been seen;
/// from then on it keeps returning false.
bool Update();
/// Asks the run to end at the next Update(). Exit events reported afterwards are ignored.
void Exit();
/// Chooses which exit events end the run (default: CloseButton | EscapeKey). Takes effect at the
/// next Update().
void SetExitEventMask(std::int32_t mask);
/// The exit-event word as the last Update() read it.
std::int32_t LastExitEvents();
/// Number of updates so far (the first one counts).
std::int32_t FrameCount();
/// Seconds between the last two Update() calls: the time one frame took, for movement that keeps
/// its speed whatever the frame rate. 0 until the second Update().
double DeltaTime();
/// Frames a second that Update() keeps to from now on: 30, 120, ..., up to 1000; 0 for no pacing
/// at all (as fast as the frames draw, or the display's rate with vertical sync on); below 0 for
/// the display's rate, the default. DeltaTime() follows whatever rate the frames come at.
void SetTargetFPS(std::int32_t fps);
/// The rate set by SetTargetFPS(): below 0 for the display's, 0 for unpaced.
std::int32_t TargetFPS();
}  // namespace System

/// Runs the whole engine: start-up, `mainFunction` on the main thread while this thread serves the
/// window, then shutdown. Returns the process exit code: 0, or -1 when the engine cannot start.
/// The engine's own `main` calls it with the game's `Main`.
int RunEngine(void (*mainFunction)());

}  // namespace vxl

/// The game's entry function, run on the main thread.
void Main();
