#pragma once
// Files dropped on the game window from a file manager or any other program.
#include <cstdint>
#include <vector>

#include "vxl/Geometry.hpp"
#include "vxl/String.hpp"

namespace vxl {

/// One dropped file.
struct DroppedFilePath {
  String path;                    ///< full path
  Point pos;                      ///< where it was dropped, in client coordinates
  std::int64_t timeMillisec = 0;  ///< when, in milliseconds of a clock that only goes forward
};

namespace DragDrop {
/// Whether dropped files are taken (the default) or ignored.
void AcceptFilePaths(bool accept);
/// Dropped files are waiting to be taken.
bool HasNewFilePaths();
/// The files dropped since the last call, oldest first; they are taken out.
std::vector<DroppedFilePath> GetDroppedFilePaths();
}  // namespace DragDrop

}  // namespace vxl
