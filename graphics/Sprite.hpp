#pragma once
// The 2D batch renderer (slot 28).
#include <memory>

namespace vxl {

class IVoxilSprite {
 public:
  virtual ~IVoxilSprite() = default;
  virtual bool init() = 0;
  virtual bool render() = 0;  // replays the frame's 2D drawing in call order
};

class CGLSprite final : public IVoxilSprite {
 public:
  bool init() override { return true; }
  bool render() override { return true; }
};

std::unique_ptr<IVoxilSprite> CreateSprite();

}  // namespace vxl
