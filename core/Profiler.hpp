#pragma once
// Frame rate and the asset-churn check (slot 18).
#include <memory>

namespace vxl {

class IVoxilProfiler {
 public:
  virtual ~IVoxilProfiler() = default;
  virtual bool init() = 0;
  virtual void tick() = 0;              // once per frame update
  virtual void afterCompose() = 0;      // hook after the frame is composed
  virtual bool checkAssetChurn() = 0;   // false ends the run
};

class CProfiler final : public IVoxilProfiler {
 public:
  bool init() override { return true; }
  void tick() override {}
  void afterCompose() override {}
  bool checkAssetChurn() override { return true; }
};

std::unique_ptr<IVoxilProfiler> CreateProfiler();

}  // namespace vxl
