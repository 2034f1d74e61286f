/*
 * Loads the vertex and pixel shader sources named in two list files, turns them into device
 * shaders, links them into programs and binds those programs. Shaders are created in init when
 * preloading is configured, and otherwise on first request in shaderOf. Each Record remembers a
 * created shader or a failure, so no shader is created twice. Programs are bound in two ways: by
 * the pair of names set through setVertexShader and setPixelShader, or through the fixed 2D
 * pipelines, whose programs are cached in m_pipelines. m_bindingKnown links the two ways so that
 * neither skips a bind wrongly. init must run first, because it sets m_gpu, and shaderOf and
 * programOf use m_gpu without checking it.
 */
#include "graphics/Shader.hpp"

#include <cstring>

#include "core/Config.hpp"
#include "core/Logger.hpp"
#include "core/VoxilEngine.hpp"
#include "vxl/BinaryReader.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"
#include "vxl/TextReader.hpp"

namespace vxl {
namespace {

using platform::ShaderStage;

const char* FilePrefix(ShaderStage stage) {
  return stage == ShaderStage::Vertex ? "頂点シェーダファイル: " : "ピクセルシェーダファイル: ";
}

const char16_t* Extension(ShaderStage stage) { return stage == ShaderStage::Vertex ? u".vs" : u".ps"; }

// Only the first failure of each stage is written, so a broken program does not flood the log.
void ReportCreationFailure(ShaderStage stage, const std::string& name) {
  const bool vertex = stage == ShaderStage::Vertex;
  const std::string text = std::string(vertex ? "頂点シェーダ: " : "ピクセルシェーダ: ") + name +
                           " の作成に失敗しました。";
  if (IVoxilLogger* logger = VoxilEngine::GetLogger())
    logger->writeOnce(LogLevel::Fail, Utf8ToString(text), vertex ? 0 : 1);
  else
    Log(LogLevel::Fail, text);
}

struct PipelineShaders {
  const char* vertex;
  const char* pixel;
};

// The vertex and pixel programs of each 2D pipeline.
PipelineShaders ShadersOf(Pipeline pipeline) {
  switch (pipeline) {
    case Pipeline::None: return {"", ""};
    case Pipeline::Shape: return {"Shape", "Shape"};
    case Pipeline::Sprite: return {"Sprite", "Sprite"};
    case Pipeline::ShapeStencil: return {"ShapeStencil", "ShapeStencil"};
    case Pipeline::SpriteStencil: return {"SpriteStencil", "SpriteStencil"};
    case Pipeline::Font: return {"Sprite", "Font"};
  }
  // Reached only when a value cast from outside the enumeration is passed in.
  return {"", ""};  // a number outside the enumeration binds nothing
}

}  // namespace

bool ConstantBuffer::create(platform::Gpu& gpu, std::size_t bytes, platform::ShaderStage stage_, std::int32_t slot_) {
  buffer = gpu.createBuffer(platform::BufferKind::Uniform, bytes);
  size = bytes;
  stage = stage_;
  slot = slot_;
  // The size and slot are stored even when creation fails, so only the return value shows success.
  return static_cast<bool>(buffer);
}

bool ConstantBuffer::write(platform::Gpu& gpu, const void* data, std::size_t bytes) {
  // A write larger than the buffer is refused; a smaller one fills only the first `bytes` of the
  // mapped range.
  if (bytes > size) return false;
  void* p = gpu.mapBuffer(buffer, 0, size, true);
  if (!p) return false;
  std::memcpy(p, data, bytes);
  return gpu.unmapBuffer(buffer);
}

bool CShaderGL::init(platform::Gpu& gpu) {
  m_gpu = &gpu;
  m_vertex.clear();
  m_pixel.clear();
  // A missing or unreadable list file makes init fail before any shader is read.
  if (!readList(u"VS.VOXIL", m_vertex) || !readList(u"PS.VOXIL", m_pixel)) return false;
  const bool preload = VoxilEngine::GetConfig() &&
                       VoxilEngine::GetConfig()->getBool("D3D11.bPreloadShader", false);
  for (auto& [name, record] : m_vertex)
    if (!prepare(ShaderStage::Vertex, name, record, preload)) return false;
  for (auto& [name, record] : m_pixel)
    if (!prepare(ShaderStage::Pixel, name, record, preload)) return false;
  // Binding no program and emptying every cache lets a second init start over. With m_bindingKnown
  // set and both names empty, a name bind of "" is skipped.
  gpu.bindProgram({});
  for (ResolvedPipeline& pipeline : m_pipelines) pipeline = {};
  m_unlinked.clear();
  m_boundVertex.clear();
  m_boundPixel.clear();
  m_bindingKnown = true;
  // Preloaded, every pipeline is a program before the first frame; a pair that does not link
  // is reported here, once, and draws nothing, as it would on first use.
  if (preload)
    for (std::size_t p = 1; p < kPipelineCount; ++p) resolve(static_cast<Pipeline>(p));
  return true;
}

bool CShaderGL::readList(const char16_t* listName, Map& map) {
  const String path = String(kFolder) + listName;
  if (!FileSystem::Exists(path)) return false;
  TextReader reader(path);
  if (!reader.isOpened()) return false;
  String line;
  while (reader.readLine(line)) {
    // Blank lines are skipped. A name listed twice becomes one entry, and every entry starts with
    // no shader and no failure.
    if (!line.empty()) map[StringToUtf8(line)] = Record{};
  }
  return true;
}

bool CShaderGL::prepare(ShaderStage stage, const std::string& name, Record& record, bool preload) {
  const String path = String(kFolder) + Utf8ToString(name) + Extension(stage);
  const std::string pathText = StringToUtf8(path);
  BinaryReader file;
  // A listed file that is missing or empty fails init, because every listed shader must have
  // source.
  if (!FileSystem::Exists(path) || !file.open(path)) {
    Log(LogLevel::Fail, std::string(FilePrefix(stage)) + pathText + " がありません。");
    return false;
  }
  const std::vector<std::uint8_t> bytes = file.readAll();
  if (bytes.empty()) {
    Log(LogLevel::Fail, std::string(FilePrefix(stage)) + pathText + " はサイズが 0 です。");
    return false;
  }
  record.source.assign(bytes.begin(), bytes.end());
  // With preloading, a shader the device refuses also fails init.
  if (preload && !shaderOf(stage, name)) return false;
  return true;
}

platform::ShaderHandle CShaderGL::shaderOf(ShaderStage stage, const std::string& name) {
  Map& map = stage == ShaderStage::Vertex ? m_vertex : m_pixel;
  auto it = map.find(name);
  // An unknown name, including an empty one, gives an empty handle.
  if (it == map.end()) return {};
  Record& record = it->second;
  // A cached success or failure is returned as is, so a refused shader is reported only once.
  if (record.shader || record.failed) return record.shader;
  std::string log;
  record.shader = m_gpu->createShader(stage, record.source, log);
  if (!record.shader) {
    record.failed = true;
    ReportCreationFailure(stage, name);
    if (!log.empty()) Log(LogLevel::Fail, name + ": " + log);
  }
  return record.shader;
}

std::string CShaderGL::getVertexShaderBytecode(const std::string& name) const {
  auto it = m_vertex.find(name);
  return it == m_vertex.end() ? std::string() : it->second.source;
}

void CShaderGL::setVertexShader(const std::string& name) {
  // After a pipeline bind, the stored names no longer describe what is bound, so a repeated name
  // is bound again.
  if (m_bindingKnown && name == m_boundVertex) return;
  m_boundVertex = name;
  // The pair is formed from this name and the other stage's current name, which may still be
  // empty.
  bindCurrent();
}

void CShaderGL::setPixelShader(const std::string& name) {
  if (m_bindingKnown && name == m_boundPixel) return;
  m_boundPixel = name;
  bindCurrent();
}

void CShaderGL::bindPipeline(Pipeline pipeline) {
  const auto index = static_cast<std::size_t>(pipeline);
  // The index check turns away numbers cast from outside the enumeration before they index
  // m_pipelines.
  if (!m_gpu || pipeline == Pipeline::None || index >= kPipelineCount) return;
  bind(pipelineProgram(pipeline));  // none when it does not link: nothing draws then
}

platform::ProgramHandle CShaderGL::pipelineProgram(Pipeline pipeline) {
  const auto index = static_cast<std::size_t>(pipeline);
  if (!m_gpu || pipeline == Pipeline::None || index >= kPipelineCount) return {};
  // It is about to be bound: the names bound last no longer tell what is bound, and the next
  // binding by name binds again.
  m_bindingKnown = false;
  // Cleared before resolving, so the flag changes even when the program turns out empty.
  return resolve(pipeline);
}

platform::ProgramHandle CShaderGL::resolve(Pipeline pipeline) {
  ResolvedPipeline& resolved = m_pipelines[static_cast<std::size_t>(pipeline)];
  // An empty program is cached too, so a pipeline that fails to link is never linked again.
  if (!resolved.resolved) {
    const PipelineShaders names = ShadersOf(pipeline);
    resolved.program = programOf(names.vertex, names.pixel);
    resolved.resolved = true;
  }
  return resolved.program;
}

bool CShaderGL::resolved(Pipeline pipeline) const {
  const auto index = static_cast<std::size_t>(pipeline);
  return index < kPipelineCount && m_pipelines[index].resolved;
}

platform::ProgramHandle CShaderGL::programOf(const std::string& vertexName, const std::string& pixelName) {
  const platform::ShaderHandle vs = shaderOf(ShaderStage::Vertex, vertexName);
  const platform::ShaderHandle ps = shaderOf(ShaderStage::Pixel, pixelName);
  std::string log;
  const platform::ProgramHandle program = m_gpu->linkProgram(vs, ps, log);
  // A pair that does not link is reported once; it is not linked again.
  if (!program && vs && ps && m_unlinked.insert({vs, ps}).second)
    Log(LogLevel::Fail, "シェーダ: " + vertexName + " / " + pixelName + " のリンクに失敗しました。" + log);
  return program;
}

// The device skips a program that is bound already.
void CShaderGL::bind(platform::ProgramHandle program) { m_gpu->bindProgram(program); }

void CShaderGL::bindCurrent() {
  if (!m_gpu) return;
  m_bindingKnown = true;
  // programOf links the pair on every call.
  bind(programOf(m_boundVertex, m_boundPixel));
}

void CShaderGL::setConstantBuffer(const ConstantBuffer& buffer) {
  // Only the slot and the buffer are passed on to the device.
  if (m_gpu) m_gpu->bindUniformBuffer(buffer.slot, buffer.buffer);
}

std::unique_ptr<IVoxilShader> CreateShader() { return std::make_unique<CShaderGL>(); }

}  // namespace vxl
