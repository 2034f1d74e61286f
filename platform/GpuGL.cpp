// The GL device's objects and their binding: textures, buffers, shaders and programs, input
// layouts and state objects. Redundant binds are skipped where a frame would repeat them.
#include "platform/GpuGL.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/GpuGLTables.hpp"

namespace vxl::platform {

// ---- Textures ----

// A texture just made is the device's once GL has reported no error for it; otherwise it goes.
TextureHandle GpuGL::keepTexture(const Texture& t) {
  // Any GL error pending after the uploads counts as failure: the name is deleted and none is
  // returned, so a caller never holds a handle to a texture GL rejected.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &t.name);
    return {};
  }
  // Ids come from one counter shared by every kind of object in this file, starting at 1 and
  // increasing, so none (0) is never handed out.
  const TextureHandle id{nextId()};
  m_textures[id.id] = t;
  return id;
}

TextureHandle GpuGL::createTexture(std::int32_t width, std::int32_t height, PixelFormat format,
                                   std::int32_t levels, const std::vector<const void*>& pixels) {
  // Depth-stencil textures are not made here. An empty size or an empty chain gives none before
  // any GL call.
  if (format == PixelFormat::D24S8 || width < 1 || height < 1 || levels < 1) return {};
  Texture t;
  t.format = format;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  const bool a8 = format == PixelFormat::A8;
  const GLenum internal = a8 ? GL_R8 : GL_RGBA8;
  const GLenum external = a8 ? GL_RED : GL_RGBA;
  std::int32_t w = width;
  std::int32_t h = height;
  std::vector<std::uint8_t> zeros;
  // Each level is half the one above, rounded down but never below 1: a 100x30 base gives 50x15,
  // 25x7, 12x3, 6x1, 3x1. A level with no picture is uploaded from a zeroed scratch buffer sized
  // for that level. This covers a pixels vector shorter than levels as well as a null entry, at 1
  // or 4 bytes per pixel by format.
  for (std::int32_t level = 0; level < levels; ++level) {
    const void* data = level < static_cast<std::int32_t>(pixels.size()) ? pixels[level] : nullptr;
    if (!data) {
      zeros.assign(static_cast<std::size_t>(w) * h * (a8 ? 1 : 4), 0);
      data = zeros.data();
    }
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), w, h, 0, external, GL_UNSIGNED_BYTE, data);
    w = w / 2 > 1 ? w / 2 : 1;
    h = h / 2 > 1 ? h / 2 : 1;
  }
  // A mip-filtered sampler on a texture whose chain looks incomplete samples black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // With one level the top level is 0, so a mip-filtered sampler reads level 0 alone.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  if (a8) {
    // Glyph coverage samples as white with that alpha, in every pipeline.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  m_boundTextures[0][0] = m_boundTextures[0][1] = kUnknown;  // the binding above disturbed unit 0
  return keepTexture(t);
}

bool GpuGL::updateTexture(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, const void* pixels, std::int32_t rowPixels) {
  auto it = m_textures.find(texture.id);
  if (it == m_textures.end()) return false;
  const bool a8 = it->second.format == PixelFormat::A8;
  // The upload goes through unit 0 and replaces whatever was bound there. Every cached binding is
  // therefore dropped below, and the next bindTexture binds again.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, it->second.name);
  // The row length lets the rectangle be cut from a wider picture: with rowPixels 256 and width
  // 10, each source row starts 256 pixels after the previous one. Resetting it to 0 afterwards
  // keeps later uploads, which pass tight rows, reading correctly.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, a8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  forgetTextureBindings();
  // The result reports any GL error raised since the last check, not only this upload's.
  return glGetError() == GL_NO_ERROR;
}

TextureHandle GpuGL::createGrownTexture(TextureHandle from, std::int32_t width, std::int32_t height) {
  const auto source = m_textures.find(from.id);
  if (source == m_textures.end()) return {};
  const Texture old = source->second;
  // Shrinking is refused: both sides must be at least the source's. The source texture is left as
  // it is; destroying it is the caller's choice.
  if (old.format == PixelFormat::D24S8 || width < old.width || height < old.height) return {};
  const bool a8 = old.format == PixelFormat::A8;
  const GLenum external = a8 ? GL_RED : GL_RGBA;
  // The copy keeps the format; only the name and the size change.
  Texture t = old;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t.name);
  // No pixels: the old ones are copied in and the rest cleared, each written once.
  glTexImage2D(GL_TEXTURE_2D, 0, a8 ? GL_R8 : GL_RGBA8, width, height, 0, external, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (a8) {
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  // On GL 4.3 or with the extension, level 0 of the old name is copied straight into the new one
  // at (0, 0), with no framebuffer involved.
  if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image")) {
    glCopyImageSubData(old.name, GL_TEXTURE_2D, 0, 0, 0, 0, t.name, GL_TEXTURE_2D, 0, 0, 0, 0, old.width, old.height, 1);
  } else {
    // OpenGL 3.3 alone: the old texture read through a framebuffer of its own. The frame's read
    // binding is put back: a resolve or a read-back may follow.
    GLint readBinding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    Name framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old.name, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // This writes into the texture bound on the active unit, which is unit 0 holding the new name.
    // It reads from the read framebuffer's colour attachment, the old texture.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, old.width, old.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<Name>(readBinding));
    glDeleteFramebuffers(1, &framebuffer);
  }
  // The new part: the rows below the old texture, and the columns right of it above them.
  const std::size_t pixelBytes = a8 ? 1 : 4;
  // Zeroes one rectangle of the new texture. GL 4.4 or the extension clears it with a null value.
  // Otherwise a zeroed buffer is uploaded with row length 0, so its rows are read tightly packed.
  // An empty rectangle does nothing.
  const auto clear = [&](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (w <= 0 || h <= 0) return;
    if (epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_clear_texture")) {
      glClearTexSubImage(t.name, 0, x, y, 0, w, h, 1, external, GL_UNSIGNED_BYTE, nullptr);
      return;
    }
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(w) * h * pixelBytes, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, external, GL_UNSIGNED_BYTE, zeros.data());
  };
  // The two rectangles cover the new area exactly once. Growing 256x256 to 512x256 skips the first
  // (height 0) and clears columns 256..511 over rows 0..255. Growing to 256x512 clears rows
  // 256..511 at full width and skips the second (width 0).
  clear(0, old.height, width, height - old.height);
  clear(old.width, 0, width - old.width, old.height);
  glBindTexture(GL_TEXTURE_2D, 0);
  forgetTextureBindings();
  return keepTexture(t);
}

void GpuGL::destroyTexture(TextureHandle texture) {
  auto it = m_textures.find(texture.id);
  // Without a current context nothing is deleted and the record stays. An unknown handle is
  // ignored.
  if (it == m_textures.end() || !current()) return;
  glDeleteTextures(1, &it->second.name);
  m_textures.erase(it);
  // GL resets any unit holding a deleted texture to 0, so the cached ids would no longer match GL.
  forgetTextureBindings();
}

void GpuGL::bindTexture(ShaderStage stage, std::int32_t slot, TextureHandle texture) {
  // Both stages read the same texture units in GL; the vertex stage uses units 2 and 3.
  const std::int32_t unit = slot + (stage == ShaderStage::Vertex ? 2 : 0);
  // Only two slots per stage exist; any other slot is dropped without a call.
  if (unit < 0 || unit > 3) return;
  // Unit u's cache entry is row u / 2, column u % 2, so unit 3 is [1][1]. Binding the id already
  // cached there costs no GL call.
  std::uint32_t& bound = m_boundTextures[unit / 2][unit % 2];
  if (bound == texture.id) return;
  bound = texture.id;
  auto it = m_textures.find(texture.id);
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  // An unknown or none handle binds 0, and its id is still cached, so binding none twice makes one
  // call.
  glBindTexture(GL_TEXTURE_2D, it == m_textures.end() ? 0 : it->second.name);
  // Unit 0 is left active after every bind; createTexture binds on whichever unit is active
  // without selecting one.
  glActiveTexture(GL_TEXTURE0);
}

void GpuGL::forgetTextureBindings() {
  // kUnknown, all bits set, matches no id, so every unit is bound again on its next bindTexture.
  for (auto& stage : m_boundTextures) stage[0] = stage[1] = kUnknown;
}

// ---- Buffers ----

BufferHandle GpuGL::createBuffer(BufferKind kind, std::size_t bytes) {
  Buffer b;
  b.kind = kind;
  b.bytes = bytes;
  glGenBuffers(1, &b.name);
  // Element buffers bind through the vertex array, so every buffer is filled through
  // GL_COPY_WRITE_BUFFER, which no draw state depends on.
  glBindBuffer(GL_COPY_WRITE_BUFFER, b.name);
  // The storage is sized once here with no data; contents arrive only through mapBuffer. On a GL
  // error the name is deleted and none is returned.
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteBuffers(1, &b.name);
    return {};
  }
  const BufferHandle id{nextId()};
  m_buffers[id.id] = b;
  return id;
}

void GpuGL::destroyBuffer(BufferHandle buffer) {
  auto it = m_buffers.find(buffer.id);
  // As for textures, nothing is deleted without a current context, and the record stays.
  if (it == m_buffers.end() || !current()) return;
  glDeleteBuffers(1, &it->second.name);
  m_buffers.erase(it);
}

void* GpuGL::mapBuffer(BufferHandle buffer, std::size_t offset, std::size_t bytes, bool discard) {
  auto it = m_buffers.find(buffer.id);
  // A range past the buffer's size, or an empty range, maps nothing.
  if (it == m_buffers.end() || offset + bytes > it->second.bytes || bytes == 0) return nullptr;
  GLbitfield access = GL_MAP_WRITE_BIT;
  // Discard invalidates the whole buffer so GL may hand out fresh storage. Otherwise the write is
  // unsynchronised and only the range is invalidated, so the caller writes only where no queued
  // draw still reads.
  access |= discard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
  // The buffer stays bound to the copy-write target while mapped. unmapBuffer binds it again by
  // name and unbinds it after.
  glBindBuffer(GL_COPY_WRITE_BUFFER, it->second.name);
  return glMapBufferRange(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                          access);
}

bool GpuGL::unmapBuffer(BufferHandle buffer) {
  auto it = m_buffers.find(buffer.id);
  if (it == m_buffers.end()) return false;
  glBindBuffer(GL_COPY_WRITE_BUFFER, it->second.name);
  // False for an unknown handle, or when GL reports the contents were lost while mapped.
  const bool ok = glUnmapBuffer(GL_COPY_WRITE_BUFFER) == GL_TRUE;
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  return ok;
}

void GpuGL::bindUniformBuffer(std::int32_t slot, BufferHandle buffer) {
  auto it = m_buffers.find(buffer.id);
  // An unknown handle binds 0 to the slot. There is no cache, so each call reaches GL.
  glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(slot), it == m_buffers.end() ? 0 : it->second.name);
}

// ---- Shaders and programs ----

ShaderHandle GpuGL::createShader(ShaderStage stage, const std::string& source, std::string& log) {
  Shader s;
  s.stage = stage;
  // The pixel stage compiles as a GL fragment shader.
  s.name = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = source.c_str();
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(s.name, 1, &text, &length);
  glCompileShader(s.name);
  GLint ok = GL_FALSE;
  glGetShaderiv(s.name, GL_COMPILE_STATUS, &ok);
  GLint logLength = 0;
  glGetShaderiv(s.name, GL_INFO_LOG_LENGTH, &logLength);
  // The log is filled on success too, for warnings. It is trimmed of the terminating NUL that GL
  // counts in its length and of trailing newlines.
  log.assign(logLength > 0 ? static_cast<std::size_t>(logLength) : 0, '\0');
  if (logLength > 0) glGetShaderInfoLog(s.name, logLength, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  // A failed compile deletes the shader and returns none; the log keeps the reason.
  if (ok != GL_TRUE) {
    glDeleteShader(s.name);
    return {};
  }
  const ShaderHandle id{nextId()};
  m_shaders[id.id] = s;
  return id;
}

void GpuGL::destroyShader(ShaderHandle shader) {
  auto it = m_shaders.find(shader.id);
  if (it == m_shaders.end() || !current()) return;
  glDeleteShader(it->second.name);
  m_shaders.erase(it);
}

ProgramHandle GpuGL::linkProgram(ShaderHandle vertexShader, ShaderHandle pixelShader, std::string& log) {
  // A cached pair returns with an empty log, since only the first link writes one.
  log.clear();
  auto vs = m_shaders.find(vertexShader.id);
  auto ps = m_shaders.find(pixelShader.id);
  // An unknown half gives none without caching the pair.
  if (vs == m_shaders.end() || ps == m_shaders.end()) return {};
  const std::pair key{vertexShader, pixelShader};
  if (auto found = m_programsByPair.find(key); found != m_programsByPair.end()) return found->second;
  const GLuint program = link(vs->second.name, ps->second.name, log);
  ProgramHandle id;
  if (program) {
    id = ProgramHandle{nextId()};
    m_programs[id.id] = program;
  }
  m_programsByPair.emplace(key, id);  // a failed pair is not linked again
  return id;
}

void GpuGL::bindProgram(ProgramHandle program) {
  // Rebinding the current program is free. link() sets the cache to unknown because it binds its
  // own program.
  if (program.id == m_boundProgram) return;
  m_boundProgram = program.id;
  auto it = m_programs.find(program.id);
  // Unknown ids, none included, unbind the program.
  glUseProgram(it == m_programs.end() ? 0 : it->second);
}

GpuGL::Name GpuGL::link(Name vs, Name ps, std::string& log) {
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
  // A program without a Transform block skips the binding.
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
  glUseProgram(program);
  // Array order gives the unit: Texture0 and Texture1 read units 0 and 1, VertexTexture0 and
  // VertexTexture1 read units 2 and 3. These are the units bindTexture uses for the vertex stage.
  // Samplers the program lacks are skipped.
  const char* samplers[4] = {"Texture0", "Texture1", "VertexTexture0", "VertexTexture1"};
  for (int unit = 0; unit < 4; ++unit) {
    const GLint location = glGetUniformLocation(program, samplers[unit]);
    if (location >= 0) glUniform1i(location, unit);
  }
  m_boundProgram = kUnknown;  // the program above is bound now, whatever was before
  return program;
}

// ---- Input layouts ----

LayoutHandle GpuGL::createInputLayout(const std::vector<VertexElement>& elements, std::int32_t stride) {
  Layout layout;
  layout.elements = elements;
  layout.stride = stride;
  glGenVertexArrays(1, &layout.vertexArray);
  // The elements are only stored here. Attribute pointers are set on the first bindInputLayout
  // that brings buffers.
  if (!layout.vertexArray) return {};
  const LayoutHandle id{nextId()};
  m_layouts[id.id] = layout;
  return id;
}

void GpuGL::bindInputLayout(LayoutHandle layoutId, BufferHandle vertexBuffer, BufferHandle indexBuffer) {
  auto it = m_layouts.find(layoutId.id);
  if (it == m_layouts.end()) {
    glBindVertexArray(0);
    return;
  }
  Layout& layout = it->second;
  glBindVertexArray(layout.vertexArray);
  // The vertex array keeps its element buffer and attribute pointers, so the same pair of buffers
  // needs only the array bound. A fresh layout starts with both handles none, so binding it with
  // two none handles sets nothing up.
  if (layout.vertexBuffer == vertexBuffer && layout.indexBuffer == indexBuffer) return;
  layout.vertexBuffer = vertexBuffer;
  layout.indexBuffer = indexBuffer;
  auto vb = m_buffers.find(vertexBuffer.id);
  auto ib = m_buffers.find(indexBuffer.id);
  // Each glVertexAttribPointer below captures the array-buffer binding, and the bound vertex array
  // records the element buffer. An unknown handle binds 0.
  glBindBuffer(GL_ARRAY_BUFFER, vb == m_buffers.end() ? 0 : vb->second.name);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib == m_buffers.end() ? 0 : ib->second.name);
  for (const VertexElement& e : layout.elements) {
    const auto location = static_cast<GLuint>(e.location);
    glEnableVertexAttribArray(location);
    // With a buffer bound, GL takes the byte offset into it as a pointer; for example, 8 puts a
    // colour after a two-float position.
    const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(e.offset));
    // Normalised bytes read 0..255 as 0..1 in the shader.
    if (e.normalizedBytes)
      glVertexAttribPointer(location, e.components, GL_UNSIGNED_BYTE, GL_TRUE, layout.stride, offset);
    else
      glVertexAttribPointer(location, e.components, GL_FLOAT, GL_FALSE, layout.stride, offset);
  }
}

// ---- State objects ----

BlendHandle GpuGL::createBlendState(const BlendState& state) {
  // Blend, depth-stencil and rasterizer states are only recorded here, and GL state is set when
  // one is bound. Each call gets a new id, even for an equal description.
  const BlendHandle id{nextId()};
  m_blendStates[id.id] = state;
  return id;
}

void GpuGL::bindBlendState(BlendHandle state) {
  auto it = m_blendStates.find(state.id);
  // An unknown handle, none included, leaves GL's blend state as it was. Binding the current one
  // again is skipped.
  if (it == m_blendStates.end() || state == m_boundBlend) return;
  m_boundBlend = state;
  const BlendState& s = it->second;
  if (s.enable) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  // Alpha is written as drawn: the factors apply to colour only.
  glBlendEquationSeparate(gl::BlendEquation(s.op), GL_FUNC_ADD);
  // With alpha factors one and zero, a pixel drawn at alpha 0.5 leaves 0.5 in the target, whatever
  // was there.
  glBlendFuncSeparate(gl::BlendFactor(s.src), gl::BlendFactor(s.dest), GL_ONE, GL_ZERO);
}

DepthStencilHandle GpuGL::createDepthStencilState(const DepthState& depth, const StencilState& stencil) {
  const DepthStencilHandle id{nextId()};
  m_depthStates[id.id] = {depth, stencil};
  return id;
}

void GpuGL::bindDepthStencilState(DepthStencilHandle state, std::uint8_t stencilRef) {
  auto it = m_depthStates.find(state.id);
  if (it == m_depthStates.end()) return;
  // The same state with the same reference makes no GL calls. A new reference alone applies the
  // whole state again.
  if (state == m_boundDepth && stencilRef == m_boundStencilRef) return;
  m_boundDepth = state;
  m_boundStencilRef = stencilRef;
  const DepthState& d = it->second.depth;
  const StencilState& s = it->second.stencil;
  if (d.depthEnable) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // The depth comparison is always less-or-equal; only the enable and the write mask come from the
  // record.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
  if (s.stencilEnable) {
    glEnable(GL_STENCIL_TEST);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  glStencilFunc(gl::CompareFunction(s.func), stencilRef, 0xFF);
  // Stencil fail and depth fail keep the stored value; passOp applies only when both tests pass.
  // The comparison and the writes use all eight bits.
  glStencilOp(GL_KEEP, GL_KEEP, gl::StencilOperation(s.passOp));
  glStencilMask(0xFF);
  // The next clear has to reset what this state may write.
  m_depthDirty = m_depthDirty || (d.depthEnable && d.depthWrite);
  m_stencilDirty = m_stencilDirty || s.stencilEnable;
}

SamplerHandle GpuGL::createSamplerState(const SamplerState& state) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  // GL giving no sampler name returns none.
  if (!sampler) return {};
  const gl::Filtering filtering = gl::FilterModes(state.filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filtering.min));
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filtering.mag));
  const auto address = static_cast<GLint>(gl::WrapMode(state.address));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, address);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, address);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, address);
  const GLfloat border[4] = {0, 0, 0, 0};
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, 0.0f);
  // The largest float sets no upper LOD clamp, so every level the texture has can be reached.
  glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, 3.402823466e+38f);
  // Anisotropy is set only when the filter asks for it and the extension exists; a value below 1
  // becomes 1.
  if (filtering.anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        static_cast<GLfloat>(state.maxAnisotropy < 1 ? 1 : state.maxAnisotropy));
  const SamplerHandle id{nextId()};
  m_samplers[id.id] = sampler;
  return id;
}

void GpuGL::bindSamplerState(ShaderStage stage, std::int32_t slot, SamplerHandle state) {
  const std::int32_t unit = slot + (stage == ShaderStage::Vertex ? 2 : 0);
  // The same unit mapping as bindTexture.
  if (unit < 0 || unit > 3) return;
  auto it = m_samplers.find(state.id);
  // An unknown handle leaves the unit's previous sampler in place. There is no cache, so each call
  // reaches GL.
  if (it == m_samplers.end()) return;
  glBindSampler(static_cast<GLuint>(unit), it->second);
}

RasterizerHandle GpuGL::createRasterizerState(const RasterizerState& state) {
  const RasterizerHandle id{nextId()};
  m_rasterizerStates[id.id] = state;
  return id;
}

void GpuGL::bindRasterizerState(RasterizerHandle state) {
  auto it = m_rasterizerStates.find(state.id);
  if (it == m_rasterizerStates.end()) return;
  // There is no cache: each bind sets the polygon mode and culling again. An unknown handle is
  // ignored.
  glPolygonMode(GL_FRONT_AND_BACK, it->second.wireframe ? GL_LINE : GL_FILL);
  if (it->second.cullBack) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

// ---- Drawing ----

void GpuGL::drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) {
  // Indices are 16 bits, so the start index becomes a byte offset twice as large: start 6 reads
  // from byte 12. baseVertex is added to each index, so one 16-bit index range can address
  // vertices past 65535.
  const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2);
  glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, offset, baseVertex);
}

std::unique_ptr<Gpu> CreateGpu(Video& video) {
  // A native window selects GL; without one the null device is returned.
  if (video.nativeWindow()) return std::make_unique<GpuGL>();
  return CreateNullGpu();
}

}  // namespace vxl::platform
