#pragma once
// Sound playback (slot 24).
#include <memory>

namespace vxl {

class IVoxilSound {
 public:
  virtual ~IVoxilSound() = default;
  virtual bool init() = 0;
};

class CSoundFAudio final : public IVoxilSound {
 public:
  bool init() override { return true; }
};

std::unique_ptr<IVoxilSound> CreateSound();

}  // namespace vxl
