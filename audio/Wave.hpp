#pragma once
// Wave data: generation, files, tempo and pitch (slot 8).
#include <memory>

namespace vxl {

class IVoxilWave {
 public:
  virtual ~IVoxilWave() = default;
  virtual bool init() = 0;
};

class CWave final : public IVoxilWave {
 public:
  bool init() override { return true; }
};

std::unique_ptr<IVoxilWave> CreateWave();

}  // namespace vxl
