#pragma once
// Small helpers of the tests: whole files as bytes, and what a call writes to standard error
// (the log's mirror).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace vxl::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Creates the parent folders as needed.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// `head`, then zeros up to `size` bytes that take no room on the disk (the file is truncated
// upwards): a file of any size for a reader to meet.
inline void WriteSparseFile(const std::filesystem::path& path, const std::string& head, std::uintmax_t size) {
  WriteBytes(path, head);
  std::filesystem::resize_file(path, size);
}

inline std::string StderrOf(const std::function<void()>& action) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

}  // namespace vxl::test
