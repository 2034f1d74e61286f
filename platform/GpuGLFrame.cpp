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
  if (!m_context) return;
  // The names die with the context; only the context itself is let go, after the work in
  // flight, and no longer current anywhere.
  if (current()) {
    glFinish();
    SDL_GL_MakeCurrent(nullptr, nullptr);
  }
  SDL_GL_DeleteContext(m_context);
}

bool GpuGL::init(Video& video, std::int32_t width, std::int32_t height, bool softwareWanted) {
  m_window = static_cast<SDL_Window*>(video.nativeWindow());
  if (!m_window) return false;
  // Mesa picks its software rasteriser from this variable when it loads its driver.
  if (softwareWanted) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return false;
  }
  if (epoxy_gl_version() < 33) {
    std::fprintf(stderr, "OpenGL 3.3 is not available (%d)\n", epoxy_gl_version());
    return false;
  }
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  m_description = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                 " / " + renderer;
  m_software = renderer.find("llvmpipe") != std::string::npos ||
              renderer.find("softpipe") != std::string::npos ||
              renderer.find("swrast") != std::string::npos;
  glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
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
  m_vsync = SDL_GL_SetSwapInterval(1) == 0;
  m_pacer = FramePacer(video.display().refreshHz, m_vsync);
  m_refreshHz = video.display().refreshHz;
  return glGetError() == GL_NO_ERROR;
}

bool GpuGL::current() const { return m_context && SDL_GL_GetCurrentContext() == m_context; }

bool GpuGL::attachThisThread() { return m_context && SDL_GL_MakeCurrent(m_window, m_context) == 0; }

void GpuGL::detachThisThread() {
  if (!m_context) return;
  // The next thread starts from finished work: nothing of this one's is left in flight.
  if (current()) glFinish();
  SDL_GL_MakeCurrent(m_window, nullptr);
}

bool GpuGL::setSampleCount(std::int32_t samples) {
  m_samples = samples < 1 ? 1 : samples;
  return makeTarget();
}

bool GpuGL::resize(std::int32_t width, std::int32_t height) {
  m_width = width;
  m_height = height;
  if (!makeTarget()) return false;
  glViewport(0, 0, width, height);
  return true;
}

void GpuGL::clear(float r, float g, float b, float a) {
  glClearColor(r, g, b, a);
  GLbitfield buffers = GL_COLOR_BUFFER_BIT;
  if (m_depthDirty) buffers |= GL_DEPTH_BUFFER_BIT;
  if (m_stencilDirty) {
    // Clears honour the write mask; a stencil state may have narrowed it.
    glStencilMask(0xFF);
    buffers |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(buffers);
  // What is bound now may still write them in this frame.
  const DepthStencil* bound = nullptr;
  if (auto it = m_depthStates.find(m_boundDepth.id); it != m_depthStates.end()) bound = &it->second;
  m_depthDirty = bound && bound->depth.depthEnable && bound->depth.depthWrite;
  m_stencilDirty = bound && bound->stencil.stencilEnable;
  m_resolved = false;
}

bool GpuGL::readFrame(FrameImage& out) {
  resolve();
  out.width = m_width;
  out.height = m_height;
  out.rgba.assign(static_cast<std::size_t>(m_width) * m_height * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  // GL counts rows from the bottom.
  const std::size_t stride = static_cast<std::size_t>(m_width) * 4;
  m_rowScratch.resize(stride);
  for (std::int32_t y = 0; y < m_height / 2; ++y) {
    std::uint8_t* top = out.rgba.data() + y * stride;
    std::uint8_t* bottom = out.rgba.data() + (m_height - 1 - y) * stride;
    std::memcpy(m_rowScratch.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, m_rowScratch.data(), stride);
  }
  return glGetError() == GL_NO_ERROR;
}

bool GpuGL::present() {
  // The window's buffers live on the display: once its connection is gone the driver can
  // only fail on them (llvmpipe has crashed in its rasteriser threads doing so). The frames
  // drawn before the run ends stay in the engine's own framebuffer; the loss itself is the
  // run's stop request, not a failed present.
  if (DisplayLost()) {
    m_pacer.afterPresent();
    return true;
  }
  resolve();
  SDL_GL_SwapWindow(m_window);
  m_resolved = false;
  if (m_unpaced) {
    glFinish();  // one frame's work per frame, as the peers measure it
  } else if (!m_rateUnpaced) {
    m_pacer.afterPresent();
  }
  return true;
}

void GpuGL::setFrameRate(std::int32_t framesPerSecond, bool vsync) {
  m_vsync = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && vsync;
  m_rateUnpaced = framesPerSecond == 0;
  if (framesPerSecond < 0 || framesPerSecond == m_refreshHz)
    m_pacer = FramePacer(m_refreshHz, m_vsync);
  else if (framesPerSecond > 0)
    m_pacer = FramePacer::AtRate(framesPerSecond);
}

void GpuGL::setUnpaced(bool unpaced) {
  m_unpaced = unpaced;
  SDL_GL_SetSwapInterval(unpaced ? 0 : 1);
  if (!unpaced) m_pacer = FramePacer(m_refreshHz, m_vsync);
}

// The offscreen multisampled target, when there is one; the window's buffers otherwise.
bool GpuGL::makeTarget() {
  if (m_colorBuffer) glDeleteRenderbuffers(1, &m_colorBuffer);
  if (m_depthBuffer) glDeleteRenderbuffers(1, &m_depthBuffer);
  if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
  m_colorBuffer = m_depthBuffer = m_framebuffer = 0;
  // A new target starts with undefined depth and stencil.
  m_depthDirty = m_stencilDirty = true;
  if (m_samples <= 1 || m_width <= 0 || m_height <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glGenRenderbuffers(1, &m_colorBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, m_width, m_height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
  glGenRenderbuffers(1, &m_depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH24_STENCIL8, m_width, m_height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    m_samples = 1;
    return makeTarget() && false;
  }
  return true;
}

// Copies the multisampled target into the window's back buffer (once per frame).
void GpuGL::resolve() {
  if (!m_framebuffer || m_resolved) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  m_resolved = true;
}

}  // namespace vxl::platform
