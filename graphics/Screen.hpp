#pragma once
// On-screen print text and screen capture (slot 30).
#include <memory>

namespace vxl {

class IVoxilScreen {
 public:
  virtual ~IVoxilScreen() = default;
  virtual bool init() = 0;
  virtual void draw(bool forced) = 0;  // the on-screen print text
};

class CScreen final : public IVoxilScreen {
 public:
  bool init() override { return true; }
  void draw(bool) override {}
};

std::unique_ptr<IVoxilScreen> CreateScreen();

}  // namespace vxl
