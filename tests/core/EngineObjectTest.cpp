// The engine object: every slot filled while it lives, none after.
#include <gtest/gtest.h>

#include "core/VoxilEngine.hpp"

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

}  // namespace
}  // namespace vxl
