#pragma once
// The graphics device, as a narrow table of operations. `GpuGL.cpp` implements it on OpenGL 3.3
// core (libepoxy); `GpuNull.cpp` draws into memory for the window-less driver.
//
// The context is current on one thread at a time: the start-up thread while the engine starts
// and ends, the main thread while the game runs (attach/detach hand it over).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Video.hpp"

namespace vxl::platform {

// Pixels read back from a frame, top row first, 4 bytes R, G, B, A per pixel.
struct FrameImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

class Gpu {
 public:
  virtual ~Gpu() = default;

  // Creates the device for the video driver's window; current on the calling thread after.
  virtual bool init(Video& video, std::int32_t width, std::int32_t height) = 0;
  virtual std::string description() const = 0;  // library, renderer and version, for the log

  virtual bool attachThisThread() = 0;
  virtual void detachThisThread() = 0;

  virtual void resize(std::int32_t width, std::int32_t height) = 0;
  virtual void clear(float r, float g, float b, float a) = 0;  // colour, depth 1 and stencil 0
  // Reads the frame drawn so far (the one the next present() shows).
  virtual bool readFrame(FrameImage& out) = 0;
  // Shows the frame with vertical sync, pacing itself where the driver does not wait.
  virtual bool present() = 0;
  virtual bool pacing() const = 0;
};

// The GPU that goes with the chosen video driver.
std::unique_ptr<Gpu> CreateGpu(Video& video);

}  // namespace vxl::platform
