#include "graphics/Shader.hpp"

namespace vxl {

std::unique_ptr<IVoxilShader> CreateShader() { return std::make_unique<CShaderGL>(); }

}  // namespace vxl
