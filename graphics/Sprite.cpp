#include "graphics/Sprite.hpp"

namespace vxl {

std::unique_ptr<IVoxilSprite> CreateSprite() { return std::make_unique<CGLSprite>(); }

}  // namespace vxl
