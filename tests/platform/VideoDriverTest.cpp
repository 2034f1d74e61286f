// The window-system driver is chosen once, by name, from one table; asking for a window fact
// before a driver is chosen opens no display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

TEST(VideoDriverTest, DriversAreChosenByNameFromOneTable) {
  std::vector<std::string> names;
  for (const VideoDriver& driver : VideoDrivers()) names.emplace_back(driver.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SDL2", "null"}));
}

TEST(VideoDriverTest, AskingSelectsNothingAndAnUnknownNameFails) {
  ReleaseVideo();
  const Video& unselected = GetVideo();
  EXPECT_STREQ(unselected.name(), "null");
  EXPECT_FALSE(unselected.hasWindow());
  EXPECT_FALSE(VideoReady());

  EXPECT_FALSE(SelectVideo("GDI"));
  EXPECT_FALSE(VideoReady());

  ASSERT_TRUE(SelectVideo("null"));
  EXPECT_TRUE(VideoReady());
  EXPECT_STREQ(GetVideo().name(), "null");
  ReleaseVideo();
}

}  // namespace
}  // namespace vxl::platform
