#pragma once
// Fonts (slot 29): every font's face, metrics and glyph cache, the built-in typefaces, and text
// drawing and measuring.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/Handle.hpp"
#include "font/GlyphCache.hpp"
#include "font/TextLayout.hpp"
#include "platform/FontFace.hpp"
#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Image.hpp"
#include "vxl/String.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

struct FontDrawParameters {
  double lineSpacing = 1.0;  // times the cell height
  Color color;
};

// What drawWithFunction() lets the caller change for each glyph before it is drawn.
struct GlyphDraw {
  char32_t character = 0;
  std::size_t index = 0;  // of the character's first UTF-16 unit in the text
  Vec2 position;          // the bitmap's top-left corner on the screen
  Color color;
  bool visible = true;
};
using GlyphFunction = std::function<void(GlyphDraw&)>;

class FontAtlas;
class SpriteRecorder;
namespace detail {
struct KeptLayout;
}

struct FontData {
  FontData();
  ~FontData();
  FontData(const FontData&) = delete;
  FontData& operator=(const FontData&) = delete;

  std::unique_ptr<platform::FontFace> face;
  platform::FontMetrics metrics;  // height is the cell height
  String faceName;
  std::uint32_t size = 0;
  bool valid = false;
  std::int32_t tabWidth = 0;  // 8 spaces
  GlyphCache cache;
  // Shared with the layouts kept from it, which follow it as it grows; retired with the font.
  std::shared_ptr<FontAtlas> atlas;

  // The size of one atlas pixel in texture coordinates. Kept for the atlas size it was worked
  // out for: two divisions per draw are a good part of a short text's cost.
  std::pair<float, float> texelSize() {
    if (texelFor.w != cache.atlasWidth || texelFor.h != cache.atlasHeight) {
      texelFor = {cache.atlasWidth, cache.atlasHeight};
      texel = {1.0f / static_cast<float>(cache.atlasWidth), 1.0f / static_cast<float>(cache.atlasHeight)};
    }
    return texel;
  }

 private:
  struct {
    std::int32_t w = 0, h = 0;
  } texelFor;
  std::pair<float, float> texel;
};

class IVoxilFont {
 public:
  virtual ~IVoxilFont() = default;
  virtual bool init() = 0;
  virtual String typefaceName(std::int32_t index) = 0;
  virtual bool registerFontFile(const String& path, bool silent) = 0;
  virtual std::uint32_t create(const String& faceName, std::int32_t size) = 0;
  virtual void release(std::uint32_t id) = 0;
  virtual String faceName(std::uint32_t id) const = 0;
  virtual std::int32_t size(std::uint32_t id) const = 0;
  virtual std::int32_t height(std::uint32_t id) const = 0;
  // Writes the text into the image, blending the glyphs' coverage over what is there.
  virtual void drawToImage(std::uint32_t id, Image& image, const String& text, const Point& position,
                           const Color& color) = 0;
  virtual Rect region(std::uint32_t id, const String& text, double lineSpacing) = 0;
  virtual RectF drawWithFunction(std::uint32_t id, const String& text, const Vec2& position,
                                 const FontDrawParameters& parameters, const GlyphFunction& function) = 0;
  virtual RectF draw(std::uint32_t id, const String& text, const Vec2& position,
                     const FontDrawParameters& parameters) = 0;
  // The character's part of the atlas; the null texture's whole when it has no glyph there.
  virtual TextureRegion glyphTexture(std::uint32_t id, char32_t character) = 0;
  // Lays the text out (caching its glyphs) into a layout it can be drawn from again while the
  // font's atlas keeps its glyphs' places; false for a font that is gone or a text too long to
  // keep. `atlas`: the font's atlas, which the layout follows.
  virtual bool keepLayout(std::uint32_t id, const String& text, double lineSpacing, detail::KeptLayout& kept,
                          std::shared_ptr<const FontAtlas>& atlas) = 0;
};

class CFont final : public IVoxilFont {
 public:
  CFont();
  ~CFont() override;

  bool init() override;
  String typefaceName(std::int32_t index) override;
  bool registerFontFile(const String& path, bool silent) override;
  std::uint32_t create(const String& faceName, std::int32_t size) override;
  void release(std::uint32_t id) override {
    forgetLastFont();
    m_fonts.release(id);
  }
  String faceName(std::uint32_t id) const override;
  std::int32_t size(std::uint32_t id) const override;
  std::int32_t height(std::uint32_t id) const override;
  void drawToImage(std::uint32_t id, Image& image, const String& text, const Point& position,
                   const Color& color) override;
  Rect region(std::uint32_t id, const String& text, double lineSpacing) override;
  RectF drawWithFunction(std::uint32_t id, const String& text, const Vec2& position,
                         const FontDrawParameters& parameters, const GlyphFunction& function) override;
  RectF draw(std::uint32_t id, const String& text, const Vec2& position,
             const FontDrawParameters& parameters) override;
  TextureRegion glyphTexture(std::uint32_t id, char32_t character) override;
  bool keepLayout(std::uint32_t id, const String& text, double lineSpacing, detail::KeptLayout& kept,
                  std::shared_ptr<const FontAtlas>& atlas) override;

  // The font for an id: the null font for an id that is not in the table.
  std::shared_ptr<FontData> get(std::uint32_t id) const { return m_fonts.get(id); }
  // Caches every glyph of the text; false when one could not be cached.
  bool cacheGlyphs(FontData& font, std::u16string_view text);
  // What the placed-glyph buffer holds room for; it shrinks after a while of smaller texts.
  std::size_t placedCapacity() const { return m_placed.capacity(); }
  // The layouts made for keeping, since the component was made.
  std::uint64_t layoutsKept() const { return m_layoutsKept; }

  static constexpr std::size_t kPlacedTrimDraws = 1024;  // a window of draws
  static constexpr std::size_t kPlacedKept = 1024;        // glyphs kept whatever the need

 private:
  struct Typeface {
    String path;
    bool registered = false;
  };

  std::shared_ptr<FontData> makeFontData(const String& faceName, std::int32_t size);
  std::unique_ptr<platform::FontFace> openFace(const String& faceName, std::int32_t cellHeight);
  RectF drawGlyphs(FontData& font, const String& text, const Vec2& position,
                   const FontDrawParameters& parameters, const GlyphFunction* function);
  // Lays the text out from the cache into `placed`, caching the characters it lacks first;
  // `missing`: the characters left without a glyph.
  Rect placeGlyphs(FontData& font, const String& text, const LineMetrics& lines, std::vector<PlacedGlyph>& placed,
                   std::size_t& missing);
  // Text without a caller's function, laid out straight into the sprite batch; false when the
  // batch cannot take the text in one piece.
  bool drawIntoBatch(SpriteRecorder& sprite, FontData& font, const String& text, const Vec2& position,
                     const LineMetrics& lines, const Color& color, Rect& box);
  // Counts the draw, and now and then gives back what the placed-glyph buffer holds beyond need.
  void trimPlaced() {
    m_placedPeak = std::max(m_placedPeak, m_placed.size());
    if (++m_placedDraws >= kPlacedTrimDraws) shrinkPlaced();
  }
  void shrinkPlaced();
  // The font for a draw or a measure, without a reference: a game draws with the same few
  // fonts over and over, so the last one found is kept and the table is not searched again.
  FontData* findFont(std::uint32_t id) {
    if (id != m_lastId || !m_lastFont) {
      m_lastFont = m_fonts.find(id);
      m_lastId = id;
    }
    return m_lastFont;
  }
  // Any change to the table may change what an id stands for.
  void forgetLastFont() { m_lastFont = nullptr; }

  std::unique_ptr<platform::FontLibrary> m_library;
  std::set<String> m_registered;  // files registered for this process
  std::array<Typeface, 8> m_typefaces;
  HandleTable<FontData> m_fonts{u"Font"};
  std::vector<std::uint8_t> m_scratch;  // every glyph bitmap passes through it
  std::vector<PlacedGlyph> m_placed;    // the glyphs of the text being drawn
  std::size_t m_placedPeak = 0;         // the most of them a draw in this window needed
  std::size_t m_placedDraws = 0;        // draws in this window
  std::uint32_t m_lastId = 0;
  FontData* m_lastFont = nullptr;  // what m_lastId stood for when it was last looked up
  std::uint64_t m_layoutsKept = 0;
};

// Characters the cache has, and the rasteriser's measure of those it has not.
class MeasuredGlyphs final : public GlyphLookup {
 public:
  explicit MeasuredGlyphs(FontData& font) : m_font(font) {}
  bool find(char32_t c, GlyphInfo& out) override {
    if (const GlyphInfo* glyph = m_font.cache.glyphs.find(c)) {
      out = *glyph;
      return true;
    }
    platform::GlyphMetrics m;
    if (!m_font.face->glyphMetrics(c, m)) return false;
    out = UncachedGlyph(m, m_font.metrics.ascent);
    return true;
  }

 private:
  FontData& m_font;
};

std::unique_ptr<IVoxilFont> CreateFont();

}  // namespace vxl
