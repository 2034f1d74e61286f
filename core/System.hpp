#pragma once
// The system component (slot 1): engine start-up, the frame update and exit events.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace vxl {

class IVoxilSystem {
 public:
  virtual ~IVoxilSystem() = default;
  virtual bool init() = 0;                                 // start-up thread
  virtual void exit() = 0;                                 // System::Exit()
  virtual bool update(bool keyWaitMode) = 0;               // System::Update() passes false
  virtual void reportExitEvent(std::int32_t bits) = 0;     // window thread
  virtual void setExitEventMask(std::int32_t mask) = 0;
  virtual std::int32_t lastExitEvents() const = 0;
  virtual void closeWindows() = 0;                         // start-up thread, at the end
  virtual std::int32_t frameCount() const = 0;
  virtual double deltaTime() const = 0;  // seconds between the last two updates
};

class CSystem final : public IVoxilSystem {
 public:
  // What the frame update has reached.
  enum State : std::int32_t { Constructed = 0, Initialised = 1, Updating = 2, KeyWaiting = 3 };

  CSystem();
  ~CSystem() override;

  bool init() override;
  void exit() override;
  bool update(bool keyWaitMode) override;
  void reportExitEvent(std::int32_t bits) override;
  void setExitEventMask(std::int32_t mask) override { m_exitEventMask = mask; }
  std::int32_t lastExitEvents() const override { return m_lastExitEvents; }
  void closeWindows() override;
  std::int32_t frameCount() const override { return m_frameCount; }
  double deltaTime() const override { return m_deltaTime; }

 private:
  void measureFrameTime();

  bool checkEngineFolder();
  bool firstUpdate(bool keyWaitMode);
  bool presentFrame(bool keyWaitMode);

  std::int32_t m_exitEventMask = 3;
  std::int32_t m_lastExitEvents = 0;
  std::int32_t m_frameCount = 0;
  bool m_saveScreenshots = false;  // Print Screen saves the frame
  std::int32_t m_state = Constructed;
  std::optional<std::chrono::steady_clock::time_point> m_lastUpdate;
  double m_deltaTime = 0.0;
};

std::unique_ptr<IVoxilSystem> CreateSystem();

}  // namespace vxl
