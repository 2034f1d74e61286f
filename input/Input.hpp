#pragma once
// Keyboard and mouse state per frame (slot 20).
#include <memory>

namespace vxl {

class IVoxilInput {
 public:
  virtual ~IVoxilInput() = default;
  virtual bool init(void* window) = 0;
  virtual void update() = 0;  // the keyboard and mouse snapshot of the next frame
};

class CInput final : public IVoxilInput {
 public:
  bool init(void*) override { return true; }
  void update() override {}
};

std::unique_ptr<IVoxilInput> CreateInput();

}  // namespace vxl
