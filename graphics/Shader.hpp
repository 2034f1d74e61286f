#pragma once
// Shaders and render states (slot 26).
#include <memory>

namespace vxl {

class IVoxilShader {
 public:
  virtual ~IVoxilShader() = default;
  virtual bool init() = 0;
};

class CShaderGL final : public IVoxilShader {
 public:
  bool init() override { return true; }
};

std::unique_ptr<IVoxilShader> CreateShader();

}  // namespace vxl
