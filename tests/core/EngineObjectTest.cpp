// The engine object: every slot filled while it lives, none after.
#include <gtest/gtest.h>

#include "core/Logger.hpp"
#include "core/VoxilEngine.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"

namespace vxl {
namespace {

int FilledSlots() {
  int filled = 0;
#define VXL_COUNT(Name, Interface) filled += VoxilEngine::Get##Name() != nullptr;
  VXL_COMPONENTS(VXL_COUNT)
#undef VXL_COUNT
  return filled;
}

TEST(EngineObjectTest, OwnsAll37ComponentsForItsLifetime) {
  EXPECT_EQ(VoxilEngine::Instance(), nullptr);
  EXPECT_EQ(FilledSlots(), 0);
  {
    VoxilEngine engine;  // constructors do nothing that can fail: no files, no window
    EXPECT_EQ(VoxilEngine::Instance(), &engine);
    EXPECT_EQ(FilledSlots(), 37);
  }
  EXPECT_EQ(VoxilEngine::Instance(), nullptr);
  EXPECT_EQ(FilledSlots(), 0);
}

// Components go in reverse order of their slots, the logger last: the system component's
// farewell, written from its destructor, still reaches the log file.
TEST(EngineObjectTest, TheLoggerOutlivesEveryOtherComponent) {
  test::RunFolder folder;
  {
    VoxilEngine engine;
    VoxilEngine::GetLogger()->init();
  }
  std::string page;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().string().ends_with("_log.html")) page = test::ReadBytes(entry.path());
  EXPECT_NE(page.find("エンジンを終了しました。"), std::string::npos) << page;
}

}  // namespace
}  // namespace vxl
