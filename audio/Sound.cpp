#include "audio/Sound.hpp"

namespace vxl {

std::unique_ptr<IVoxilSound> CreateSound() { return std::make_unique<CSoundFAudio>(); }

}  // namespace vxl
