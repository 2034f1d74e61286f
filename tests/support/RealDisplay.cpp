/*
 * Checks that a test ran against a real X11 window driven by OpenGL. Inside the engine it asks the
 * video layer on its own thread; for a child program it searches the log text.
 */
#include "support/RealDisplay.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/UiCalls.hpp"
#include "platform/Video.hpp"

namespace vxl::test {

void ExpectRealGlDriver() {
  ASSERT_TRUE(platform::VideoReady()) << "no window-system driver started";
  std::string name, driver;
  bool window = false;
  platform::UiCalls::Call([&] {
    platform::Video& video = platform::GetVideo();
    name = video.name();
    driver = video.driver();
    window = video.nativeWindow() != nullptr;
  });
  EXPECT_EQ(name, "SDL2");
  EXPECT_EQ(driver, "x11");
  EXPECT_TRUE(window) << "no native window: the GPU layer would not use OpenGL";
}

void ExpectRealGlDriverInLog(const std::string& programLog) {
  EXPECT_NE(programLog.find("Video driver: x11"), std::string::npos) << programLog;
  const std::size_t gl = programLog.find("OpenGL driver type: ");
  ASSERT_NE(gl, std::string::npos) << programLog;
  // Cuts the log from the marker to the end of its line, so "null" found elsewhere in the log does
  // not count.
  const std::string line = programLog.substr(gl, programLog.find('\n', gl) - gl);
  EXPECT_EQ(line.find("null"), std::string::npos) << line;
}

}  // namespace vxl::test
