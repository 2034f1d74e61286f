#pragma once
// Textures (slot 27).
#include <memory>

namespace vxl {

class IVoxilTexture {
 public:
  virtual ~IVoxilTexture() = default;
  virtual bool init() = 0;
};

class CGLTexture final : public IVoxilTexture {
 public:
  bool init() override { return true; }
};

std::unique_ptr<IVoxilTexture> CreateTexture();

}  // namespace vxl
