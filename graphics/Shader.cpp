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

}  // namespace

bool ConstantBuffer::create(platform::Gpu& gpu, std::size_t bytes, std::int32_t stage_, std::int32_t slot_) {
  buffer = gpu.createBuffer(platform::BufferKind::Uniform, bytes);
  size = bytes;
  stage = stage_;
  slot = slot_;
  return buffer != 0;
}

bool ConstantBuffer::write(platform::Gpu& gpu, const void* data, std::size_t bytes) {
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
  if (!readList(u"VS.VOXIL", m_vertex) || !readList(u"PS.VOXIL", m_pixel)) return false;
  const bool preload = VoxilEngine::GetConfig() &&
                       VoxilEngine::GetConfig()->getBool("D3D11.bPreloadShader", false);
  for (auto& [name, record] : m_vertex)
    if (!prepare(ShaderStage::Vertex, name, record, preload)) return false;
  for (auto& [name, record] : m_pixel)
    if (!prepare(ShaderStage::Pixel, name, record, preload)) return false;
  std::string log;
  gpu.usePipeline(0, 0, log);
  m_boundVertex.clear();
  m_boundPixel.clear();
  m_bindingKnown = true;
  return true;
}

bool CShaderGL::readList(const char16_t* listName, Map& map) {
  const String path = String(kFolder) + listName;
  if (!FileSystem::Exists(path)) return false;
  TextReader reader(path);
  if (!reader.isOpened()) return false;
  String line;
  while (reader.readLine(line)) {
    if (!line.empty()) map[StringToUtf8(line)] = Record{};
  }
  return true;
}

bool CShaderGL::prepare(ShaderStage stage, const std::string& name, Record& record, bool preload) {
  const String path = String(kFolder) + Utf8ToString(name) + Extension(stage);
  const std::string pathText = StringToUtf8(path);
  BinaryReader file;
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
  if (preload && !shaderOf(stage, name)) return false;
  return true;
}

platform::GpuId CShaderGL::shaderOf(ShaderStage stage, const std::string& name) {
  Map& map = stage == ShaderStage::Vertex ? m_vertex : m_pixel;
  auto it = map.find(name);
  if (it == map.end()) return 0;
  Record& record = it->second;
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
  if (m_bindingKnown && name == m_boundVertex) return;
  m_boundVertex = name;
  bindCurrent();
}

void CShaderGL::setPixelShader(const std::string& name) {
  if (m_bindingKnown && name == m_boundPixel) return;
  m_boundPixel = name;
  bindCurrent();
}

void CShaderGL::setPipeline(const std::string& vertexName, const std::string& pixelName) {
  if (m_bindingKnown && vertexName == m_boundVertex && pixelName == m_boundPixel) return;
  m_boundVertex = vertexName;
  m_boundPixel = pixelName;
  bindCurrent();
}

void CShaderGL::bindCurrent() {
  if (!m_gpu) return;
  m_bindingKnown = true;
  const platform::GpuId vs = shaderOf(ShaderStage::Vertex, m_boundVertex);
  const platform::GpuId ps = shaderOf(ShaderStage::Pixel, m_boundPixel);
  std::string log;
  // A pair that does not link is reported once; it is not linked again.
  if (!m_gpu->usePipeline(vs, ps, log) && m_unlinked.insert({vs, ps}).second)
    Log(LogLevel::Fail, "シェーダ: " + m_boundVertex + " / " + m_boundPixel + " のリンクに失敗しました。" + log);
}

void CShaderGL::setConstantBuffer(const ConstantBuffer& buffer) {
  if (m_gpu) m_gpu->bindUniformBuffer(buffer.slot, buffer.buffer);
}

std::unique_ptr<IVoxilShader> CreateShader() { return std::make_unique<CShaderGL>(); }

}  // namespace vxl
