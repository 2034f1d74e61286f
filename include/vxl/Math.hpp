#pragma once
// The constants and conversions every game writes: π and angles between degrees and radians.
// The engine's angles (pies, arcs, rotations) are radians, clockwise on the screen.
#include <numbers>

namespace vxl {
namespace Math {
inline constexpr double Pi = std::numbers::pi;  ///< π, half a turn in radians
inline constexpr double TwoPi = 2.0 * Pi;       ///< a whole turn in radians

/// Degrees to radians: ToRadians(180) is Pi.
constexpr double ToRadians(double degrees) { return degrees * (Pi / 180.0); }
/// Radians to degrees: ToDegrees(Pi) is 180.
constexpr double ToDegrees(double radians) { return radians * (180.0 / Pi); }
}  // namespace Math

using Math::ToDegrees;
using Math::ToRadians;
}  // namespace vxl
