#pragma once
// Helpers of the log tests: counting, and where the log file of a test program lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/Logger.hpp"
#include "support/Files.hpp"

namespace vxl::test {

inline std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The log file of this test program in the current directory.
inline std::filesystem::path LogFile() { return StringToUtf8(ExecutableName()) + "_log.html"; }

}  // namespace vxl::test
