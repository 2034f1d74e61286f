// The GL device's frame: the context, the drawing target (the window's buffers or a
// multisampled one), the clear, the resolve into the window, read-back and presentation.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/GpuGL.hpp"
#include "platform/Video.hpp"

namespace vxl::platform {

GpuGL::~GpuGL() {
  if (!context_) return;
  // The names die with the context; only the context itself is let go, after the work in
  // flight, and no longer current anywhere.
  if (current()) {
    glFinish();
    SDL_GL_MakeCurrent(nullptr, nullptr);
  }
  SDL_GL_DeleteContext(context_);
}

bool GpuGL::init(Video& video, std::int32_t width, std::int32_t height, bool softwareWanted) {
  window_ = static_cast<SDL_Window*>(video.nativeWindow());
  if (!window_) return false;
  // Mesa picks its software rasteriser from this variable when it loads its driver.
  if (softwareWanted) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return false;
  }
  if (epoxy_gl_version() < 33) {
    std::fprintf(stderr, "OpenGL 3.3 is not available (%d)\n", epoxy_gl_version());
    return false;
  }
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                 " / " + renderer;
  software_ = renderer.find("llvmpipe") != std::string::npos ||
              renderer.find("softpipe") != std::string::npos ||
              renderer.find("swrast") != std::string::npos;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Front faces are clockwise on screen; the transform flips y, so GL sees them counter-clockwise.
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
  glClearDepth(1.0);
  glClearStencil(0);
  if (!resize(width, height)) return false;
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  pacer_ = FramePacer(video.display().refreshHz, vsync_);
  refreshHz_ = video.display().refreshHz;
  return glGetError() == GL_NO_ERROR;
}

bool GpuGL::current() const { return context_ && SDL_GL_GetCurrentContext() == context_; }

bool GpuGL::attachThisThread() { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }

void GpuGL::detachThisThread() {
  if (!context_) return;
  // The next thread starts from finished work: nothing of this one's is left in flight.
  if (current()) glFinish();
  SDL_GL_MakeCurrent(window_, nullptr);
}

bool GpuGL::setSampleCount(std::int32_t samples) {
  samples_ = samples < 1 ? 1 : samples;
  return makeTarget();
}

bool GpuGL::resize(std::int32_t width, std::int32_t height) {
  width_ = width;
  height_ = height;
  if (!makeTarget()) return false;
  glViewport(0, 0, width, height);
  return true;
}

void GpuGL::clear(float r, float g, float b, float a) {
  glClearColor(r, g, b, a);
  GLbitfield buffers = GL_COLOR_BUFFER_BIT;
  if (depthDirty_) buffers |= GL_DEPTH_BUFFER_BIT;
  if (stencilDirty_) {
    // Clears honour the write mask; a stencil state may have narrowed it.
    glStencilMask(0xFF);
    buffers |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(buffers);
  // What is bound now may still write them in this frame.
  const DepthStencil* bound = nullptr;
  if (auto it = depthStates_.find(boundDepth_.id); it != depthStates_.end()) bound = &it->second;
  depthDirty_ = bound && bound->depth.depthEnable && bound->depth.depthWrite;
  stencilDirty_ = bound && bound->stencil.stencilEnable;
  resolved_ = false;
}

bool GpuGL::readFrame(FrameImage& out) {
  resolve();
  out.width = width_;
  out.height = height_;
  out.rgba.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // GL counts rows from the bottom.
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  rowScratch_.resize(stride);
  for (std::int32_t y = 0; y < height_ / 2; ++y) {
    std::uint8_t* top = out.rgba.data() + y * stride;
    std::uint8_t* bottom = out.rgba.data() + (height_ - 1 - y) * stride;
    std::memcpy(rowScratch_.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, rowScratch_.data(), stride);
  }
  return glGetError() == GL_NO_ERROR;
}

bool GpuGL::present() {
  // The window's buffers live on the display: once its connection is gone the driver can
  // only fail on them (llvmpipe has crashed in its rasteriser threads doing so). The frames
  // drawn before the run ends stay in the engine's own framebuffer; the loss itself is the
  // run's stop request, not a failed present.
  if (DisplayLost()) {
    pacer_.afterPresent();
    return true;
  }
  resolve();
  SDL_GL_SwapWindow(window_);
  resolved_ = false;
  if (unpaced_) {
    glFinish();  // one frame's work per frame, as the peers measure it
  } else {
    pacer_.afterPresent();
  }
  return true;
}

void GpuGL::setUnpaced(bool unpaced) {
  unpaced_ = unpaced;
  SDL_GL_SetSwapInterval(unpaced ? 0 : 1);
  if (!unpaced) pacer_ = FramePacer(refreshHz_, vsync_);
}

// The offscreen multisampled target, when there is one; the window's buffers otherwise.
bool GpuGL::makeTarget() {
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  colorBuffer_ = depthBuffer_ = framebuffer_ = 0;
  // A new target starts with undefined depth and stencil.
  depthDirty_ = stencilDirty_ = true;
  if (samples_ <= 1 || width_ <= 0 || height_ <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    samples_ = 1;
    return makeTarget() && false;
  }
  return true;
}

// Copies the multisampled target into the window's back buffer (once per frame).
void GpuGL::resolve() {
  if (!framebuffer_ || resolved_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  resolved_ = true;
}

}  // namespace vxl::platform
