// The graphics device on OpenGL 3.3 core through libepoxy; SDL makes the context.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/FramePacer.hpp"
#include "platform/Gpu.hpp"
#include "platform/Video.hpp"

namespace vxl::platform {


namespace {

GLenum BlendFactor(std::int32_t f) {
  switch (f) {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum BlendOp(std::int32_t op) {
  switch (op) {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MIN;
    case 5: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum Comparison(std::int32_t f) {
  switch (f) {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum StencilOp(std::int32_t op) {
  switch (op) {
    case 2: return GL_ZERO;
    case 3: return GL_REPLACE;
    case 4: return GL_INCR;
    case 5: return GL_DECR;
    case 6: return GL_INVERT;
    case 7: return GL_INCR_WRAP;
    case 8: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum AddressMode(std::int32_t a) {
  switch (a) {
    case 2: return GL_MIRRORED_REPEAT;
    case 3: return GL_CLAMP_TO_EDGE;
    case 4: return GL_CLAMP_TO_BORDER;
    case 5: return GL_MIRRORED_REPEAT;  // no mirror-once in GL 3.3 core
    default: return GL_REPEAT;
  }
}

struct Texture {
  GLuint name = 0;
  PixelFormat format = PixelFormat::RGBA8;
};

struct Buffer {
  GLuint name = 0;
  BufferKind kind = BufferKind::Vertex;
  std::size_t bytes = 0;
};

struct Shader {
  GLuint name = 0;
  ShaderStage stage = ShaderStage::Vertex;
};

struct Layout {
  GLuint vertexArray = 0;
  std::vector<VertexElement> elements;
  std::int32_t stride = 0;
  GpuId vertexBuffer = 0;  // what the vertex array was last set up with
  GpuId indexBuffer = 0;
};

class GpuGL final : public Gpu {
 public:
  ~GpuGL() override {
    if (!context_) return;
    // The names die with the context; only the context itself is let go, after the work in
    // flight, and no longer current anywhere.
    if (current()) {
      glFinish();
      SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    SDL_GL_DeleteContext(context_);
  }

  bool init(Video& video, std::int32_t width, std::int32_t height, bool softwareWanted) override {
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
    if (!resize(width, height)) return false;
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    pacer_ = FramePacer(video.display().refreshHz, vsync_);
    refreshHz_ = video.display().refreshHz;
    return glGetError() == GL_NO_ERROR;
  }

  std::string description() const override { return description_; }
  bool software() const override { return software_; }
  bool isNull() const override { return false; }

  bool attachThisThread() override { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; }
  void detachThisThread() override {
    if (!context_) return;
    // The next thread starts from finished work: nothing of this one's is left in flight.
    if (current()) glFinish();
    SDL_GL_MakeCurrent(window_, nullptr);
  }

  // ---- The frame ----

  std::int32_t maxSamples() const override { return maxSamples_; }

  bool setSampleCount(std::int32_t samples) override {
    samples_ = samples < 1 ? 1 : samples;
    return makeTarget();
  }

  bool resize(std::int32_t width, std::int32_t height) override {
    width_ = width;
    height_ = height;
    if (!makeTarget()) return false;
    glViewport(0, 0, width, height);
    return true;
  }

  void clear(float r, float g, float b, float a) override {
    glClearColor(r, g, b, a);
    glClearDepth(1.0);
    glClearStencil(0);
    // Clears honour the write masks; the 2D path never narrows them, but a stencil state may.
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    resolved_ = false;
  }

  bool readFrame(FrameImage& out) override {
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

  bool pacing() const override { return pacer_.pacing(); }

  void setUnpaced(bool unpaced) override {
    unpaced_ = unpaced;
    SDL_GL_SetSwapInterval(unpaced ? 0 : 1);
    if (!unpaced) pacer_ = FramePacer(refreshHz_, vsync_);
  }

  // ---- Textures ----

  GpuId createTexture(std::int32_t width, std::int32_t height, PixelFormat format, std::int32_t levels,
                      const std::vector<const void*>& pixels) override {
    if (format == PixelFormat::D24S8 || width < 1 || height < 1 || levels < 1) return 0;
    Texture t;
    t.format = format;
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    const bool a8 = format == PixelFormat::A8;
    const GLenum internal = a8 ? GL_R8 : GL_RGBA8;
    const GLenum external = a8 ? GL_RED : GL_RGBA;
    std::int32_t w = width;
    std::int32_t h = height;
    std::vector<std::uint8_t> zeros;
    for (std::int32_t level = 0; level < levels; ++level) {
      const void* data = level < static_cast<std::int32_t>(pixels.size()) ? pixels[level] : nullptr;
      if (!data) {
        zeros.assign(static_cast<std::size_t>(w) * h * (a8 ? 1 : 4), 0);
        data = zeros.data();
      }
      glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, external, GL_UNSIGNED_BYTE, data);
      w = w / 2 > 1 ? w / 2 : 1;
      h = h / 2 > 1 ? h / 2 : 1;
    }
    // A mip-filtered sampler on a texture whose chain looks incomplete samples black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (a8) {
      // Glyph coverage samples as white with that alpha, in every pipeline.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTextures_[0][0] = boundTextures_[0][1] = 0xFFFFFFFF;  // the binding above disturbed unit 0
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &t.name);
      return 0;
    }
    const GpuId id = ++nextId_;
    textures_[id] = t;
    return id;
  }

  bool updateTexture(GpuId texture, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, const void* pixels, std::int32_t rowPixels) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return false;
    const bool a8 = it->second.format == PixelFormat::A8;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, a8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    forgetTextureBindings();
    return glGetError() == GL_NO_ERROR;
  }

  void destroyTexture(GpuId texture) override {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !current()) return;
    glDeleteTextures(1, &it->second.name);
    textures_.erase(it);
    forgetTextureBindings();
  }

  void bindTexture(ShaderStage stage, std::int32_t slot, GpuId texture) override {
    // Both stages read the same texture units in GL; the vertex stage uses units 2 and 3.
    const std::int32_t unit = slot + (stage == ShaderStage::Vertex ? 2 : 0);
    if (unit < 0 || unit > 3) return;
    GpuId& bound = boundTextures_[unit / 2][unit % 2];
    if (bound == texture) return;
    bound = texture;
    auto it = textures_.find(texture);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, it == textures_.end() ? 0 : it->second.name);
    glActiveTexture(GL_TEXTURE0);
  }

  // ---- Buffers ----

  GpuId createBuffer(BufferKind kind, std::size_t bytes) override {
    Buffer b;
    b.kind = kind;
    b.bytes = bytes;
    glGenBuffers(1, &b.name);
    // Element buffers bind through the vertex array, so every buffer is filled through
    // GL_COPY_WRITE_BUFFER, which no draw state depends on.
    glBindBuffer(GL_COPY_WRITE_BUFFER, b.name);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
      glDeleteBuffers(1, &b.name);
      return 0;
    }
    const GpuId id = ++nextId_;
    buffers_[id] = b;
    return id;
  }

  void destroyBuffer(GpuId buffer) override {
    auto it = buffers_.find(buffer);
    if (it == buffers_.end() || !current()) return;
    glDeleteBuffers(1, &it->second.name);
    buffers_.erase(it);
  }

  void* mapBuffer(GpuId buffer, std::size_t offset, std::size_t bytes, bool discard) override {
    auto it = buffers_.find(buffer);
    if (it == buffers_.end() || offset + bytes > it->second.bytes || bytes == 0) return nullptr;
    GLbitfield access = GL_MAP_WRITE_BIT;
    access |= discard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    glBindBuffer(GL_COPY_WRITE_BUFFER, it->second.name);
    void* p = glMapBufferRange(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset),
                               static_cast<GLsizeiptr>(bytes), access);
    return p;
  }

  bool unmapBuffer(GpuId buffer) override {
    auto it = buffers_.find(buffer);
    if (it == buffers_.end()) return false;
    glBindBuffer(GL_COPY_WRITE_BUFFER, it->second.name);
    const bool ok = glUnmapBuffer(GL_COPY_WRITE_BUFFER) == GL_TRUE;
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return ok;
  }

  void bindUniformBuffer(std::int32_t slot, GpuId buffer) override {
    auto it = buffers_.find(buffer);
    glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(slot), it == buffers_.end() ? 0 : it->second.name);
  }

  // ---- Shaders ----

  GpuId createShader(ShaderStage stage, const std::string& source, std::string& log) override {
    Shader s;
    s.stage = stage;
    s.name = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(s.name, 1, &text, &length);
    glCompileShader(s.name);
    GLint ok = GL_FALSE;
    glGetShaderiv(s.name, GL_COMPILE_STATUS, &ok);
    GLint logLength = 0;
    glGetShaderiv(s.name, GL_INFO_LOG_LENGTH, &logLength);
    log.assign(logLength > 0 ? static_cast<std::size_t>(logLength) : 0, '\0');
    if (logLength > 0) glGetShaderInfoLog(s.name, logLength, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    if (ok != GL_TRUE) {
      glDeleteShader(s.name);
      return 0;
    }
    const GpuId id = ++nextId_;
    shaders_[id] = s;
    return id;
  }

  void destroyShader(GpuId shader) override {
    auto it = shaders_.find(shader);
    if (it == shaders_.end() || !current()) return;
    glDeleteShader(it->second.name);
    shaders_.erase(it);
  }

  bool usePipeline(GpuId vertexShader, GpuId pixelShader, std::string& log) override {
    const std::pair<GpuId, GpuId> key{vertexShader, pixelShader};
    if (key == currentPipeline_) return true;
    currentPipeline_ = key;
    auto vs = shaders_.find(vertexShader);
    auto ps = shaders_.find(pixelShader);
    if (vs == shaders_.end() || ps == shaders_.end()) {
      glUseProgram(0);
      return true;
    }
    auto found = programs_.find(key);
    if (found == programs_.end()) {
      const GLuint program = link(vs->second.name, ps->second.name, log);
      found = programs_.emplace(key, program).first;
    }
    glUseProgram(found->second);
    return found->second != 0;
  }

  // ---- Input layouts ----

  GpuId createInputLayout(const std::vector<VertexElement>& elements, std::int32_t stride) override {
    Layout layout;
    layout.elements = elements;
    layout.stride = stride;
    glGenVertexArrays(1, &layout.vertexArray);
    if (!layout.vertexArray) return 0;
    const GpuId id = ++nextId_;
    layouts_[id] = layout;
    return id;
  }

  void bindInputLayout(GpuId layoutId, GpuId vertexBuffer, GpuId indexBuffer) override {
    auto it = layouts_.find(layoutId);
    if (it == layouts_.end()) {
      glBindVertexArray(0);
      return;
    }
    Layout& layout = it->second;
    glBindVertexArray(layout.vertexArray);
    if (layout.vertexBuffer == vertexBuffer && layout.indexBuffer == indexBuffer) return;
    layout.vertexBuffer = vertexBuffer;
    layout.indexBuffer = indexBuffer;
    auto vb = buffers_.find(vertexBuffer);
    auto ib = buffers_.find(indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vb == buffers_.end() ? 0 : vb->second.name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib == buffers_.end() ? 0 : ib->second.name);
    for (const VertexElement& e : layout.elements) {
      const auto location = static_cast<GLuint>(e.location);
      glEnableVertexAttribArray(location);
      const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(e.offset));
      if (e.normalizedBytes)
        glVertexAttribPointer(location, e.components, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride, offset);
      else
        glVertexAttribPointer(location, e.components, GL_FLOAT, GL_FALSE, layout.stride, offset);
    }
  }

  // ---- State objects ----

  GpuId createBlendState(const BlendDesc& desc) override { return addState(blendStates_, desc); }

  void bindBlendState(GpuId state) override {
    auto it = blendStates_.find(state);
    if (it == blendStates_.end() || state == boundBlend_) return;
    boundBlend_ = state;
    const BlendDesc& d = it->second;
    if (d.enable) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    glBlendEquationSeparate(BlendOp(d.op), GL_FUNC_ADD);
    glBlendFuncSeparate(BlendFactor(d.src), BlendFactor(d.dest), GL_ONE, GL_ZERO);
  }

  GpuId createDepthStencilState(const DepthStencilDesc& desc) override {
    return addState(depthStates_, desc);
  }

  void bindDepthStencilState(GpuId state, std::uint8_t stencilRef) override {
    auto it = depthStates_.find(state);
    if (it == depthStates_.end()) return;
    if (state == boundDepth_ && stencilRef == boundStencilRef_) return;
    boundDepth_ = state;
    boundStencilRef_ = stencilRef;
    const DepthStencilDesc& d = it->second;
    if (d.depthEnable) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthFunc(GL_LEQUAL);
    glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
    if (d.stencilEnable) {
      glEnable(GL_STENCIL_TEST);
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    glStencilFunc(Comparison(d.stencilFunc), stencilRef, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, StencilOp(d.stencilPassOp));
    glStencilMask(0xFF);
  }

  GpuId createSamplerState(const SamplerDesc& desc) override {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    if (!sampler) return 0;
    const bool anisotropic = desc.filter == 0x55;
    const bool minLinear = anisotropic || (desc.filter & 0x10);
    const bool magLinear = anisotropic || (desc.filter & 0x04);
    const bool mipLinear = anisotropic || (desc.filter & 0x01);
    const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                       : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    const GLint address = static_cast<GLint>(AddressMode(desc.address));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, address);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, address);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, address);
    const GLfloat border[4] = {0, 0, 0, 0};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, 0.0f);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, 3.402823466e+38f);
    if (anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
      glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                          static_cast<GLfloat>(desc.maxAnisotropy < 1 ? 1 : desc.maxAnisotropy));
    const GpuId id = ++nextId_;
    samplers_[id] = sampler;
    return id;
  }

  void bindSamplerState(ShaderStage stage, std::int32_t slot, GpuId state) override {
    const std::int32_t unit = slot + (stage == ShaderStage::Vertex ? 2 : 0);
    if (unit < 0 || unit > 3) return;
    auto it = samplers_.find(state);
    if (it == samplers_.end()) return;
    glBindSampler(static_cast<GLuint>(unit), it->second);
  }

  GpuId createRasterizerState(const RasterizerDesc& desc) override {
    return addState(rasterizerStates_, desc);
  }

  void bindRasterizerState(GpuId state) override {
    auto it = rasterizerStates_.find(state);
    if (it == rasterizerStates_.end()) return;
    glPolygonMode(GL_FRONT_AND_BACK, it->second.wireframe ? GL_LINE : GL_FILL);
    if (it->second.cullBack) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }

  // ---- Drawing ----

  void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) override {
    const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2);
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, offset,
                             baseVertex);
  }

 private:
  // Objects let go after the window has closed die with the context instead: no GL call may be
  // made without it.
  bool current() const { return context_ && SDL_GL_GetCurrentContext() == context_; }

  template <class Desc>
  GpuId addState(std::unordered_map<GpuId, Desc>& table, const Desc& desc) {
    const GpuId id = ++nextId_;
    table[id] = desc;
    return id;
  }

  void forgetTextureBindings() {
    for (auto& stage : boundTextures_) stage[0] = stage[1] = 0xFFFFFFFF;
  }

  GLuint link(GLuint vs, GLuint ps, std::string& log) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, ps);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    log.assign(logLength > 0 ? static_cast<std::size_t>(logLength) : 0, '\0');
    if (logLength > 0) glGetProgramInfoLog(program, logLength, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    if (ok != GL_TRUE) {
      glDeleteProgram(program);
      return 0;
    }
    // GLSL 330 cannot give bindings in the source: the transform block is block 0, and the
    // samplers named Texture0..Texture3 read units 0..3.
    const GLuint block = glGetUniformBlockIndex(program, "Transform");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
    glUseProgram(program);
    const char* samplers[4] = {"Texture0", "Texture1", "VertexTexture0", "VertexTexture1"};
    for (int unit = 0; unit < 4; ++unit) {
      const GLint location = glGetUniformLocation(program, samplers[unit]);
      if (location >= 0) glUniform1i(location, unit);
    }
    return program;
  }

  // The offscreen multisampled target, when there is one; the window's buffers otherwise.
  bool makeTarget() {
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    colorBuffer_ = depthBuffer_ = framebuffer_ = 0;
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
  void resolve() {
    if (!framebuffer_ || resolved_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    resolved_ = true;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::string description_;
  bool software_ = false;
  GLint maxSamples_ = 1;
  std::int32_t samples_ = 1;
  GLuint framebuffer_ = 0;
  GLuint colorBuffer_ = 0;
  GLuint depthBuffer_ = 0;
  bool resolved_ = false;
  bool vsync_ = false;
  bool unpaced_ = false;
  std::int32_t refreshHz_ = 60;
  FramePacer pacer_;

  GpuId nextId_ = 0;
  std::unordered_map<GpuId, Texture> textures_;
  std::unordered_map<GpuId, Buffer> buffers_;
  std::unordered_map<GpuId, Shader> shaders_;
  std::map<std::pair<GpuId, GpuId>, GLuint> programs_;
  std::pair<GpuId, GpuId> currentPipeline_{0xFFFFFFFF, 0xFFFFFFFF};
  std::unordered_map<GpuId, Layout> layouts_;
  std::unordered_map<GpuId, BlendDesc> blendStates_;
  std::unordered_map<GpuId, DepthStencilDesc> depthStates_;
  std::unordered_map<GpuId, RasterizerDesc> rasterizerStates_;
  std::unordered_map<GpuId, GLuint> samplers_;
  GpuId boundTextures_[2][2] = {{0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF}};
  GpuId boundBlend_ = 0;
  GpuId boundDepth_ = 0;
  std::uint8_t boundStencilRef_ = 0;
};

}  // namespace

std::unique_ptr<Gpu> CreateGpu(Video& video) {
  if (video.nativeWindow()) return std::make_unique<GpuGL>();
  return CreateNullGpu();
}

}  // namespace vxl::platform
