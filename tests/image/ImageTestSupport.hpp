#pragma once
// Pictures, hand-built PNG pieces, files and log capture shared by the image tests.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "vxl/Image.hpp"

namespace vxl::test {

// 4 x 3 with every kind of alpha: opaque primaries, half transparent, fully transparent.
inline Image SamplePicture() {
  Image image(4, 3);
  const Color pixels[] = {
      {255, 0, 0, 255},   {0, 255, 0, 255},    {0, 0, 255, 255},  {255, 255, 255, 255},
      {0, 0, 0, 255},     {255, 255, 0, 128},  {0, 255, 255, 0},  {128, 64, 32, 255},
      {10, 20, 30, 200},  {200, 100, 50, 1},   {1, 2, 3, 255},    {250, 251, 252, 64},
  };
  std::copy(std::begin(pixels), std::end(pixels), image.begin());
  return image;
}

// n x n in four flat quadrants (red, lime / blue, white): lossy codecs keep the centres.
inline Image QuadrantPicture(std::int32_t n = 16) {
  Image image(n, n);
  for (std::int32_t y = 0; y < n; ++y)
    for (std::int32_t x = 0; x < n; ++x)
      image.at(x, y) = y < n / 2 ? (x < n / 2 ? Color(255, 0, 0) : Color(0, 255, 0))
                                 : (x < n / 2 ? Color(0, 0, 255) : Color(255, 255, 255));
  return image;
}

inline void ExpectNear(const Color& got, const Color& want, int tolerance, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
  EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

inline void ExpectQuadrants(const Image& image, int tolerance, const std::string& what,
                            std::int32_t n = 16, std::uint8_t lastAlpha = 255) {
  ASSERT_EQ(image.width(), n) << what;
  ASSERT_EQ(image.height(), n) << what;
  const std::int32_t a = n / 4, b = n * 3 / 4;
  ExpectNear(image.at(a, a), {255, 0, 0, 255}, tolerance, what + " red");
  ExpectNear(image.at(b, a), {0, 255, 0, 255}, tolerance, what + " lime");
  ExpectNear(image.at(a, b), {0, 0, 255, 255}, tolerance, what + " blue");
  ExpectNear(image.at(b, b), {255, 255, 255, lastAlpha}, tolerance, what + " white");
}

// PNG files built by hand: a big-endian field, and a chunk with its CRC whose length field says
// `claimed` bytes when given (a lying header), the data's own size otherwise.
inline void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
inline void PutPngChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data,
                        std::optional<std::uint32_t> claimed = std::nullopt) {
  PutBig32(png, claimed.value_or(static_cast<std::uint32_t>(data.size())));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

inline std::string Fixture(const std::string& name) {
  return std::string(VXL_SOURCE_DIR) + "/tests/image/fixtures/" + name;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class TempFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::temp_directory_path() /
            ("vxl_image_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::string name = m_dir.filename().string();
    std::replace(name.begin(), name.end(), '/', '_');
    m_dir.replace_filename(name);
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  String WPath(const std::string& name) const { return Utf8ToString(Path(name)); }

  std::filesystem::path m_dir;
};

// The log lines written (to standard error, as no engine runs) while `body` ran.
template <class Body>
std::string CaptureLog(Body&& body) {
  testing::internal::CaptureStderr();
  body();
  return testing::internal::GetCapturedStderr();
}

}  // namespace vxl::test
