#pragma once
// Milliseconds since the launcher stamped VXL_LAUNCH_TIME (seconds of the real-time clock, as
// bash's $EPOCHREALTIME gives them) just before starting this process: counts the loading of the
// program and its libraries at microsecond resolution, which the kernel's start time (clock ticks)
// cannot. NaN when the stamp is missing. Shared by the engine's program and the SDL2 peer.
#include <cmath>
#include <cstdlib>
#include <ctime>

inline double MillisecondsSinceLaunch() {
  const char* stamp = std::getenv("VXL_LAUNCH_TIME");
  if (!stamp) return NAN;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (now.tv_sec + now.tv_nsec / 1e9 - std::strtod(stamp, nullptr)) * 1000;
}
