#pragma once
// Shaders (slot 26): the vertex and pixel programs named in the list files VS.VOXIL and PS.VOXIL
// of "engine/shaders/gl/", created at start-up or on first use, bound by name.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <memory>
#include <string>

#include "graphics/RenderState.hpp"
#include "platform/Gpu.hpp"

namespace vxl {

// A small dynamic uniform buffer for one stage and slot, rewritten whole.
struct ConstantBuffer {
  platform::BufferHandle buffer;
  std::size_t size = 0;
  platform::ShaderStage stage = platform::ShaderStage::Vertex;
  std::int32_t slot = 0;

  bool create(platform::Gpu& gpu, std::size_t bytes, platform::ShaderStage stage_, std::int32_t slot_);
  bool write(platform::Gpu& gpu, const void* data, std::size_t bytes);
};

class IVoxilShader {
 public:
  virtual ~IVoxilShader() = default;
  virtual bool init(platform::Gpu& gpu) = 0;
  // The vertex program's source text (empty for an unknown name).
  virtual std::string getVertexShaderBytecode(const std::string& name) const = 0;
  virtual void setVertexShader(const std::string& name) = 0;
  virtual void setPixelShader(const std::string& name) = 0;
  virtual void setConstantBuffer(const ConstantBuffer& buffer) = 0;
  // One of the 2D pipelines: its program is resolved from the names once, at start-up when the
  // shaders are preloaded, on first use otherwise.
  virtual void bindPipeline(Pipeline pipeline) = 0;
  // The program of one of the 2D pipelines (none when it does not link), for the batch renderer
  // to bind.
  virtual platform::ProgramHandle pipelineProgram(Pipeline pipeline) = 0;
};

class CShaderGL final : public IVoxilShader {
 public:
  // Where the files live, relative to the current directory.
  static constexpr const char16_t* kFolder = u"engine/shaders/gl/";

  bool init(platform::Gpu& gpu) override;
  std::string getVertexShaderBytecode(const std::string& name) const override;
  void setVertexShader(const std::string& name) override;
  void setPixelShader(const std::string& name) override;
  void setConstantBuffer(const ConstantBuffer& buffer) override;
  void bindPipeline(Pipeline pipeline) override;
  platform::ProgramHandle pipelineProgram(Pipeline pipeline) override;
  // Whether the pipeline's program has been looked for yet (for inspection).
  bool resolved(Pipeline pipeline) const;

 private:
  struct Record {
    std::string source;
    platform::ShaderHandle shader;
    bool failed = false;  // the device refused it; not tried again
  };
  using Map = std::map<std::string, Record, std::less<>>;

  bool readList(const char16_t* listName, Map& map);
  bool prepare(platform::ShaderStage stage, const std::string& name, Record& record, bool preload);
  platform::ShaderHandle shaderOf(platform::ShaderStage stage, const std::string& name);
  // The program of the pair, linked once; a failed link is reported once.
  platform::ProgramHandle programOf(const std::string& vertexName, const std::string& pixelName);
  void bindCurrent();
  // The pipeline's program, linked the first time it is asked for.
  platform::ProgramHandle resolve(Pipeline pipeline);
  void bind(platform::ProgramHandle program);

  platform::Gpu* m_gpu = nullptr;
  Map m_vertex;
  Map m_pixel;
  std::string m_boundVertex;
  std::string m_boundPixel;
  bool m_bindingKnown = false;
  std::set<std::pair<platform::ShaderHandle, platform::ShaderHandle>> m_unlinked;
  struct ResolvedPipeline {
    bool resolved = false;
    platform::ProgramHandle program;
  };
  ResolvedPipeline m_pipelines[kPipelineCount];
};

std::unique_ptr<IVoxilShader> CreateShader();

}  // namespace vxl
