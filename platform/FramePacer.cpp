#include "platform/FramePacer.hpp"

#include <algorithm>
#include <thread>

namespace vxl::platform {

FramePacer::FramePacer(int refreshHz, bool vsyncHonoured)
    : m_refreshHz(refreshHz >= 24 && refreshHz <= 500 ? refreshHz : 60),
      m_interval(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_refreshHz))),
      m_pacing(!vsyncHonoured) {}

FramePacer FramePacer::AtRate(int framesPerSecond) {
  FramePacer pacer;
  pacer.m_refreshHz = std::clamp(framesPerSecond, 1, 1000);
  pacer.m_interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / pacer.m_refreshHz));
  pacer.m_pacing = true;
  return pacer;
}

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point now) {
  const bool fast = m_lastPresent != Clock::time_point{} && now - m_lastPresent < m_interval / 2;
  m_lastPresent = now;
  if (!m_pacing) {
    // Trust the swap until it keeps returning well within one refresh interval.
    m_fastPresents = fast ? m_fastPresents + 1 : 0;
    if (m_fastPresents < kFastPresentsToDistrust) return {};
    m_pacing = m_distrusted = true;
    m_slowPresents = 0;
    m_deadline = {};
  } else if (m_distrusted && m_deadline != Clock::time_point{}) {
    // The swap after a paced wait came back well after the deadline: it waited for the display.
    m_slowPresents = now - m_deadline > m_interval / 2 ? m_slowPresents + 1 : 0;
    if (m_slowPresents >= kSlowPresentsToTrust) {
      m_pacing = m_distrusted = false;
      m_fastPresents = 0;
      return {};
    }
  }
  if (m_deadline == Clock::time_point{} || m_deadline + m_interval <= now) {
    m_deadline = now;  // start, or restart after a late frame: no deadline lies in the past
    return {};
  }
  m_deadline += m_interval;
  return m_deadline;
}

void FramePacer::afterPresent() {
  const Clock::time_point deadline = nextDeadline(Clock::now());
  if (deadline == Clock::time_point{}) return;
  const bool coarse = m_sleepLateness > kCoarseSleep;
  const Clock::time_point wake = coarse ? deadline - m_sleepLateness : deadline;
  if (wake > Clock::now()) {
    std::this_thread::sleep_until(wake);
    // A coarse clock makes every wake-up late; a busy machine only some. The figure is the
    // least lateness of the last few sleeps, so that passing load does not turn spinning on.
    const Clock::duration late = Clock::now() - wake;
    m_windowBest = m_sleepsInWindow == 0 ? late : std::min(m_windowBest, late);
    if (++m_sleepsInWindow == kSleepsPerWindow) {
      m_sleepLateness = m_windowBest;
      m_sleepsInWindow = 0;
    }
  }
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace vxl::platform
