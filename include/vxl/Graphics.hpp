#pragma once
// The frame as a whole: the colour it starts from, and copies of it as shown on screen.
#include "vxl/Color.hpp"
#include "vxl/Image.hpp"
#include "vxl/String.hpp"

namespace vxl {

namespace Graphics {
/// The colour the window is cleared to before anything is drawn, from the next frame on
/// (alpha included). Until it is set the engine clears to (11, 22, 33).
void SetBackground(Color color);
/// Whether presenting waits for the display's vertical blank (on by default), where the driver
/// can; without it frames can come faster than the display shows them (see System::SetTargetFPS).
void SetVSync(bool on);
}  // namespace Graphics

namespace ScreenCapture {
/// Saves the frame drawn now to `path` once System::Update() has presented it; the format
/// follows the extension (BMP for an unknown one) and missing folders are made. Without a path it
/// goes where the PrintScreen key saves: "Screenshot/yyyyMMdd-HHmmss-SSS.png" (the date and time)
/// under the folder the program started in. A later call in the same frame replaces an earlier one.
void Save(const String& path = {});
/// Keeps a copy of the frame drawn now once System::Update() has presented it, for GetFrame().
void Request();
/// The frame kept by the last Request() that has been presented, every pixel opaque; an empty
/// image before the first one.
Image GetFrame();
}  // namespace ScreenCapture

}  // namespace vxl
