// Text as the game holds it: drawn, centred, measured, and from its second draw on drawn from
// the layout it keeps.
#include <cmath>

#include "core/VoxilEngine.hpp"
#include "font/Font.hpp"
#include "font/FontAtlas.hpp"
#include "font/GlyphQuads.hpp"
#include "font/KeptLayout.hpp"
#include "graphics/Sprite.hpp"
#include "vxl/Font.hpp"
#include "vxl/Window.hpp"

namespace vxl {

namespace detail {
KeptText::KeptText() noexcept = default;
KeptText::KeptText(const KeptText&) noexcept {}
KeptText::KeptText(KeptText&&) noexcept = default;
KeptText& KeptText::operator=(const KeptText& other) noexcept {
  if (this != &other) *this = KeptText();
  return *this;
}
KeptText& KeptText::operator=(KeptText&&) noexcept = default;
KeptText::~KeptText() = default;
}  // namespace detail

namespace {

IVoxilFont* Component() { return VoxilEngine::GetFont(); }

[[gnu::always_inline]] inline void DrawKept(const detail::KeptLayout& kept, const Vec2& position, const Color& color) {
  if (SpriteRecorder* sprite = SpriteRecording())
    RecordQuads(*sprite, kept.atlas, kept.glyphs.data(), kept.glyphs.size(), position, color);
}

}  // namespace

inline const detail::KeptLayout* DrawableText::keptLayout(double lineSpacing) const {
  const detail::KeptText& k = m_kept;
  if (!k.atlas || k.atlas->version() != k.atlasVersion || k.fontId != font.id() || k.lineSpacing != lineSpacing ||
      k.text.size() != text.size())
    return nullptr;
  // Unit by unit: the texts drawn every frame are short, and a library call costs more here.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (k.text[i] != text[i]) return nullptr;
  return k.layout.get();
}

// A text drawn a second time is most likely drawn every frame: it keeps its layout from then on.
const detail::KeptLayout* DrawableText::keepLayout(double lineSpacing) const {
  detail::KeptText& k = m_kept;
  if (!k.drawn || !std::isfinite(lineSpacing)) return nullptr;
  IVoxilFont* fonts = Component();
  if (!fonts) return nullptr;
  if (!k.layout) k.layout = std::make_unique<detail::KeptLayout>();
  k.atlas.reset();
  if (!fonts->keepLayout(font.id(), text, lineSpacing, *k.layout, k.atlas) || !k.atlas) {
    k.atlas.reset();
    return nullptr;
  }
  k.atlasVersion = k.atlas->version();
  k.fontId = font.id();
  k.lineSpacing = lineSpacing;
  k.text = text;
  return k.layout.get();
}

// The layout of this very text after its font's atlas grew: every glyph is where it was in the
// new texture, so only the texture and the texture coordinates change. Null when the atlas
// started afresh or its font is gone: the glyphs' places are then lost.
const detail::KeptLayout* DrawableText::followAtlas(double lineSpacing) const {
  detail::KeptText& k = m_kept;
  if (!k.atlas || !k.layout || k.fontId != font.id() || k.lineSpacing != lineSpacing || k.text != text) return nullptr;
  detail::KeptLayout& layout = *k.layout;
  const FontAtlas& atlas = *k.atlas;
  if (atlas.places() != layout.places || atlas.texture().isNull() || layout.atlasWidth <= 0 || layout.atlasHeight <= 0)
    return nullptr;
  // As a layout made now would have them: whole atlas pixels times the size of one. The old
  // coordinates are whole pixels over the old size, so rounding gives the pixels back exactly.
  const float du = 1.0f / static_cast<float>(atlas.width()), dv = 1.0f / static_cast<float>(atlas.height());
  const auto pixel = [](float coordinate, std::int32_t size) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(coordinate) * size));
  };
  for (GlyphQuad& q : layout.glyphs) {
    q.u0 = pixel(q.u0, layout.atlasWidth) * du;
    q.u1 = pixel(q.u1, layout.atlasWidth) * du;
    q.v0 = pixel(q.v0, layout.atlasHeight) * dv;
    q.v1 = pixel(q.v1, layout.atlasHeight) * dv;
  }
  layout.atlas = atlas.texture();
  layout.atlasWidth = atlas.width();
  layout.atlasHeight = atlas.height();
  k.atlasVersion = atlas.version();
  return &layout;
}

RectF DrawableText::draw(const Vec2& position, Color color, double lineSpacing) const {
  const detail::KeptLayout* kept = keptLayout(lineSpacing);
  if (!kept) [[unlikely]]
    return drawWithoutKeptLayout(position, color, lineSpacing);
  DrawKept(*kept, position, color);
  return Area(position, kept->box);
}

// Apart from draw(), whose usual path then saves and restores fewer registers.
[[gnu::noinline]] RectF DrawableText::drawWithoutKeptLayout(const Vec2& position, Color color,
                                                             double lineSpacing) const {
  const detail::KeptLayout* kept = followAtlas(lineSpacing);
  if (!kept) kept = keepLayout(lineSpacing);
  if (kept) {
    DrawKept(*kept, position, color);
    return Area(position, kept->box);
  }
  m_kept.drawn = true;
  IVoxilFont* fonts = Component();
  if (!fonts) return {position.x, position.y, 0, 0};
  return fonts->draw(font.id(), text, position, {lineSpacing, color});
}

RectF DrawableText::drawCenter(const Vec2& centre, Color color, double lineSpacing) const {
  return draw(CenteredAt(centre, region(lineSpacing)), color, lineSpacing);
}

RectF DrawableText::drawCenterX(double y, Color color, double lineSpacing) const {
  return draw({CenteredAcross(Window::Width(), region(Vec2{0, 0}, lineSpacing).w), y}, color, lineSpacing);
}

void DrawableText::drawToImage(Image& image, const Point& position, Color color) const {
  if (IVoxilFont* fonts = Component()) fonts->drawToImage(font.id(), image, text, position, color);
}

Rect DrawableText::region(double lineSpacing) const {
  if (const detail::KeptLayout* kept = keptLayout(lineSpacing); kept && kept->complete) return kept->box;
  IVoxilFont* fonts = Component();
  return fonts ? fonts->region(font.id(), text, lineSpacing) : Rect{};
}

Rect DrawableText::region(const Point& position, double lineSpacing) const {
  Rect r = region(lineSpacing);
  r.x = position.x;
  r.y = position.y;
  return r;
}

RectF DrawableText::region(const Vec2& position, double lineSpacing) const {
  const Rect r = region(lineSpacing);
  return {position.x, position.y, static_cast<double>(r.w), static_cast<double>(r.h)};
}

}  // namespace vxl
