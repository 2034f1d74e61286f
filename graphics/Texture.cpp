#include "graphics/Texture.hpp"

namespace vxl {

std::unique_ptr<IVoxilTexture> CreateTexture() { return std::make_unique<CGLTexture>(); }

}  // namespace vxl
