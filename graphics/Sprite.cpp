// The sprite component: its recorder's frame goes to its batch renderer, then starts afresh.
#include "graphics/Sprite.hpp"

#include "graphics/Graphics.hpp"
#include "graphics/Texture.hpp"
#include "vxl/Log.hpp"

namespace vxl {

bool CGLSprite::init(platform::Gpu& gpu) {
  const Texture circle(String(u"engine/assets/circle.png"), true);
  if (circle.isNull()) {
    Log(LogLevel::Fail, "円テクスチャが見つかりませんでした。");
    return false;
  }
  m_recorder.setCircleTexture(circle);
  // The device's side is wired once here: the replay asks nothing of other components.
  BatchRenderer::Sources sources;
  sources.shaders = VoxilEngine::GetShader();
  sources.textures = VoxilEngine::GetTexture();
  if (const IVoxilGraphics* graphics = VoxilEngine::GetGraphics()) sources.layout = graphics->inputLayout("Sprite");
  return m_renderer.init(gpu, sources);
}

bool CGLSprite::render(Point targetSize) {
  if (!m_renderer.ready()) {
    // Nothing to draw on: the recording is dropped so that the next frame starts clean.
    m_recorder.endFrame();
    return false;
  }
  const bool ok = m_renderer.render(m_recorder.finishFrame(), targetSize);
  if (!ok) Log(LogLevel::Fail, "CGLSprite::render() : バッファのマップに失敗しました。");
  // Also after a failure: the next frame starts from a clean recording.
  m_recorder.endFrame();
  return ok;
}

std::unique_ptr<IVoxilSprite> CreateSprite() { return std::make_unique<CGLSprite>(); }

}  // namespace vxl
