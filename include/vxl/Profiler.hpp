#pragma once
// The frame-rate counter and the asset-churn guard.
#include <cstdint>

namespace vxl::Profiler {

/// Frames presented in the last whole second (0 before the first System::Update()).
std::int32_t FPS();

/// The asset-churn guard: when resources are both made and let go in each of 30 frames in a row
/// (a Font or Texture made inside the frame loop), the engine shows a message box and ends the
/// run, because that is almost always a mistake. A game that churns on purpose turns the guard
/// off here or with "bEnableWarning=false" in the [Asset] section of its config.ini.
void EnableAssetWarning(bool enabled);
bool AssetWarningEnabled();  ///< Whether the guard is on.

}  // namespace vxl::Profiler
