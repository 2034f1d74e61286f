// The graphics device on OpenGL 3.3 core through libepoxy; SDL makes the context.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

#include "platform/FramePacer.hpp"
#include "platform/Gpu.hpp"

namespace vxl::platform {

std::unique_ptr<Gpu> CreateNullGpu();

namespace {

class GpuGL final : public Gpu {
 public:
  ~GpuGL() override {
    if (context_) SDL_GL_DeleteContext(context_);
  }

  bool init(Video& video, std::int32_t width, std::int32_t height) override {
    window_ = static_cast<SDL_Window*>(video.nativeWindow());
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
      return false;
    }
    if (epoxy_gl_version() < 33) {
      std::fprintf(stderr, "OpenGL 3.3 is not available (%d)\n", epoxy_gl_version());
      return false;
    }
    description_ = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                   " / " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A core context draws nothing without a vertex array bound.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    resize(width, height);
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    pacer_ = FramePacer(video.display().refreshHz, vsync);
    return true;
  }

  std::string description() const override { return description_; }

  bool attachThisThread() override { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }
  void detachThisThread() override {
    if (context_) SDL_GL_MakeCurrent(window_, nullptr);
  }

  void resize(std::int32_t width, std::int32_t height) override {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
  }

  void clear(float r, float g, float b, float a) override {
    glClearColor(r, g, b, a);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  bool readFrame(FrameImage& out) override {
    out.width = width_;
    out.height = height_;
    out.rgba.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL counts rows from the bottom.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> row(stride);
    for (std::int32_t y = 0; y < height_ / 2; ++y) {
      std::uint8_t* top = out.rgba.data() + y * stride;
      std::uint8_t* bottom = out.rgba.data() + (height_ - 1 - y) * stride;
      std::memcpy(row.data(), top, stride);
      std::memcpy(top, bottom, stride);
      std::memcpy(bottom, row.data(), stride);
    }
    return glGetError() == GL_NO_ERROR;
  }

  bool present() override {
    SDL_GL_SwapWindow(window_);
    pacer_.afterPresent();
    return true;
  }

  bool pacing() const override { return pacer_.pacing(); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint vertexArray_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::string description_;
  FramePacer pacer_;
};

}  // namespace

std::unique_ptr<Gpu> CreateGpu(Video& video) {
  if (video.nativeWindow()) return std::make_unique<GpuGL>();
  return CreateNullGpu();
}

}  // namespace vxl::platform
