/*
 * Keeps a font atlas's GPU texture in step with its glyph cache. create() makes a fresh A8
 * texture, grow() swaps in a larger copy made by the texture component, upload() writes glyph
 * coverage into it, and retire() lets it go. All but upload() bump the version; create() and
 * retire() also bump places, since glyph positions change there, while grow() keeps them.
 */
#include "font/FontAtlas.hpp"

#include "core/Handle.hpp"
#include "core/VoxilEngine.hpp"
#include "graphics/Texture.hpp"

namespace vxl {
namespace {

// Takes over an id the texture component made.
class AtlasTexture final : public Texture {
 public:
  explicit AtlasTexture(std::uint32_t id) : Texture(Created{id}) {}
};

}  // namespace

bool FontAtlas::create(std::int32_t width, std::int32_t height) {
  // The cache makes its atlases by itself; that is no asset the game made or dropped.
  const detail::UncountedResources housekeeping;
  m_texture = DynamicTexture(width, height, TextureFormat::A8);
  ++m_version;
  ++m_places;
  // A failed create still bumps both counters and leaves width and height at zero, so earlier
  // layouts stop matching even though no texture is left.
  m_width = m_texture.isNull() ? 0 : width;
  m_height = m_texture.isNull() ? 0 : height;
  return !m_texture.isNull();
}

bool FontAtlas::grow(std::int32_t width, std::int32_t height) {
  IVoxilTexture* textures = VoxilEngine::GetTexture();
  if (!textures || m_texture.isNull()) return false;
  const detail::UncountedResources housekeeping;
  const std::uint32_t id = textures->createGrown(m_texture.id(), width, height);
  // A failed growth leaves the old texture, size and version as they were.
  if (id == 0) return false;
  m_texture = AtlasTexture(id);
  m_width = width;
  m_height = height;
  ++m_version;
  return true;
}

bool FontAtlas::upload(const Rect& box, const std::uint8_t* levels, std::int32_t padding) {
  IVoxilTexture* textures = VoxilEngine::GetTexture();
  return textures && !m_texture.isNull() && textures->MapFont(m_texture.id(), box, levels, padding);
}

void FontAtlas::retire() {
  m_texture = Texture();
  m_width = m_height = 0;
  ++m_version;
  ++m_places;
}

}  // namespace vxl
