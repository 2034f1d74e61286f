#pragma once
// Frame rate and the asset-churn check (slot 18). Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vxl {

class IVoxilProfiler {
 public:
  virtual ~IVoxilProfiler() = default;
  virtual bool init() = 0;              // reads Asset.bEnableWarning
  virtual void tick() = 0;              // once per frame update
  virtual void afterCompose() = 0;      // hook after the frame is composed
  virtual std::int32_t fps() const = 0; // frame updates in the last whole second
  virtual void countCreated() = 0;      // every resource made, the null one included
  virtual void countReleased() = 0;     // every resource its component let go
  // False, after a log line and a message box, when resources were both created and released in
  // each of the last 30 frames (and the warning is on); the frame update then ends the run.
  virtual bool checkAssetChurn() = 0;
  // The churn check on or off for the rest of the run (the game's own choice, over the config).
  virtual void setAssetWarning(bool enabled) = 0;
  virtual bool assetWarning() const = 0;
};

// The text of a message box broken into lines of at most `maxColumns` columns (a wide East
// Asian character takes two), at blanks where there are any, so that the box fits the screen.
std::string WrapForBox(std::string_view utf8, std::size_t maxColumns);
// The columns a message box on a screen `screenWidth` pixels wide may use.
std::size_t BoxColumnsFor(std::int32_t screenWidth);

class CProfiler final : public IVoxilProfiler {
 public:
  static constexpr std::size_t kChurnFrames = 30;

  bool init() override;
  void tick() override;
  void afterCompose() override {}
  std::int32_t fps() const override { return m_fps; }
  void countCreated() override { ++m_created[0]; }
  void countReleased() override { ++m_released[0]; }
  bool checkAssetChurn() override;
  void setAssetWarning(bool enabled) override { m_assetWarning = enabled; }
  bool assetWarning() const override { return m_assetWarning; }

  // tick() at a given time of the wrapping millisecond clock.
  void tickAt(std::uint32_t milliseconds);

 private:
  std::int32_t m_framesInSecond = 1;
  std::int32_t m_fps = 0;
  std::uint32_t m_windowStart = 0;
  bool m_assetWarning = true;
  std::array<std::int32_t, kChurnFrames> m_created{};   // [0] is the current frame
  std::array<std::int32_t, kChurnFrames> m_released{};
};

std::unique_ptr<IVoxilProfiler> CreateProfiler();

}  // namespace vxl
