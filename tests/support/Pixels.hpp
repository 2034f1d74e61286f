#pragma once
// Colour checks for the tests that read presented frames back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "vxl/Color.hpp"

namespace vxl::test {

// Red, green and blue each within `tolerance` of the expected colour (alpha is not compared:
// a window's frame reads back opaque).
inline ::testing::AssertionResult Near(Color actual, Color expected, int tolerance = 2) {
  const int d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                          std::abs(actual.b - expected.b)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                       << ") instead of (" << int(expected.r) << "," << int(expected.g) << ","
                                       << int(expected.b) << ")";
}

}  // namespace vxl::test
