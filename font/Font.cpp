#include "font/Font.hpp"

#include <algorithm>
#include <cmath>

#include "core/Handle.hpp"
#include "core/VoxilEngine.hpp"
#include "font/KeptLayout.hpp"
#include "graphics/Sprite.hpp"
#include "graphics/Texture.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Font.hpp"
#include "vxl/Log.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

struct BuiltInTypeface {
  const char16_t* faceName;
  const char16_t* path;
};

// The eight built-in typefaces. Debian ships M+ 1p's successor, M PLUS 1, as OpenType files: the
// build copies its weights under these names (engine/CMakeLists.txt), heavy being ExtraBold.
constexpr BuiltInTypeface kTypefaces[8] = {
    {u"UmePlus P Gothic", u"engine/fonts/umeplus-p-gothic.ttf"},
    {u"M+ 1p thin", u"engine/fonts/mplus/mplus-1p-thin.otf"},
    {u"M+ 1p light", u"engine/fonts/mplus/mplus-1p-light.otf"},
    {u"M+ 1p regular", u"engine/fonts/mplus/mplus-1p-regular.otf"},
    {u"M+ 1p medium", u"engine/fonts/mplus/mplus-1p-medium.otf"},
    {u"M+ 1p bold", u"engine/fonts/mplus/mplus-1p-bold.otf"},
    {u"M+ 1p heavy", u"engine/fonts/mplus/mplus-1p-heavy.otf"},
    {u"M+ 1p black", u"engine/fonts/mplus/mplus-1p-black.otf"},
};
// Meiryo, the face of the null font and the print console, is a Windows face: typeface 0 is the
// Japanese face that stands in for it.
constexpr const char16_t* kMeiryo = u"Meiryo";

bool SameFaceName(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return lower(x) == lower(y);
         });
}

int BuiltInIndex(std::u16string_view faceName) {
  if (SameFaceName(faceName, kMeiryo)) return 0;
  for (int i = 0; i < 8; ++i)
    if (SameFaceName(faceName, kTypefaces[i].faceName)) return i;
  return -1;
}

std::u16string ToUtf16(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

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

// Blends one coverage level over a pixel.
void BlendCoverage(Color& pixel, std::uint8_t level, const Color& color) {
  const std::uint32_t a = std::min<std::uint32_t>(level, platform::kGlyphLevels) * 255 / platform::kGlyphLevels * color.a / 255;
  if (a == 0) return;
  auto mix = [a](std::uint8_t src, std::uint8_t dst) { return static_cast<std::uint8_t>((src * a + dst * (255 - a)) / 255); };
  pixel.r = mix(color.r, pixel.r);
  pixel.g = mix(color.g, pixel.g);
  pixel.b = mix(color.b, pixel.b);
  pixel.a = static_cast<std::uint8_t>(a + pixel.a * (255 - a) / 255);
}

}  // namespace

// The font's atlas: an A8 texture of the texture component. Draws hold the texture's handle
// until the frame is replayed, so a replaced atlas lives on for the glyphs already queued.
class FontAtlasTexture final : public GlyphAtlas {
 public:
  bool create(std::int32_t width, std::int32_t height) override {
    // The cache starts its atlas afresh by itself; that is no asset the game made or dropped.
    const detail::UncountedResources housekeeping;
    texture = DynamicTexture(width, height, TextureFormat::A8);
    return !texture.isNull();
  }
  bool upload(const Rect& box, const std::uint8_t* levels, std::int32_t padding) override {
    IVoxilTexture* textures = VoxilEngine::GetTexture();
    return textures && !texture.isNull() && textures->MapFont(texture.id(), box, levels, padding);
  }

  DynamicTexture texture;
};

FontData::FontData() : atlas(std::make_unique<FontAtlasTexture>()) {}
FontData::~FontData() = default;

CFont::CFont() { GlyphsMoved(); }

CFont::~CFont() {
  GlyphsMoved();
  forgetLastFont();
  m_fonts.clear();
  if (m_library) m_library->removePrivateFiles();
}

bool CFont::init() {
  for (int i = 0; i < 8; ++i) m_typefaces[i] = {kTypefaces[i].path, false};
  if (!FileSystem::Exists(u"engine/fonts/umeplus-p-gothic.ttf")) Log(LogLevel::Info, "標準フォントを使用しません。");
  if (!FileSystem::Exists(u"engine/fonts/mplus")) Log(LogLevel::Info, "M+ フォントを使用しません。");
  m_library = platform::CreateFontLibrary();
  if (!m_library->init()) m_library.reset();
  std::shared_ptr<FontData> null = makeFontData(kMeiryo, 24);
  if (!null->valid) {
    Log(LogLevel::Fail, "CFont: Null Font の作成に失敗しました。");
    return false;
  }
  forgetLastFont();
  m_fonts.setNull(std::move(null));
  return true;
}

String CFont::typefaceName(std::int32_t index) {
  if (index < 0 || index >= 8) {
    Log(LogLevel::Fail, "CFont: 書体の番号は 0 以上 7 以下にしてください。");
    return u"";
  }
  Typeface& typeface = m_typefaces[index];
  if (!typeface.registered) {
    registerFontFile(typeface.path, true);
    typeface.registered = true;
  }
  return kTypefaces[index].faceName;
}

bool CFont::registerFontFile(const String& path, bool silent) {
  if (m_registered.contains(path)) {
    Log(LogLevel::Warning, u"フォント \"" + path + u"\" はすでにシステムに登録されています。");
    return true;
  }
  if (m_library && m_library->addPrivateFile(StringToUtf8(path))) {
    m_registered.insert(path);
    return true;
  }
  if (!silent) Log(LogLevel::Fail, u"システムに登録しようとしたフォント \"" + path + u"\" が見つかりませんでした。");
  return false;
}

std::uint32_t CFont::create(const String& faceName, std::int32_t size) {
  if (faceName.empty()) {
    Log(LogLevel::Fail, "CFont: 空の フォント名です。");
    return 0;
  }
  std::shared_ptr<FontData> data = makeFontData(faceName, size);
  if (!data->valid) {
    Log(LogLevel::Fail, "CFont: Font の作成に失敗しました。");
    return 0;
  }
  forgetLastFont();
  return m_fonts.add(std::move(data));
}

std::shared_ptr<FontData> CFont::makeFontData(const String& faceName, std::int32_t size) {
  auto data = std::make_shared<FontData>();
  if (faceName.size() >= 32) {
    Log(LogLevel::Fail, "フォントの名前が長すぎるため、Font の作成に失敗しました。");
    return data;
  }
  if (size < 1 || size > 128) {
    Log(LogLevel::Fail, "Font のサイズは 1 以上 128 以下にしてください。");
    return data;
  }
  data->face = openFace(faceName, 2 * size);
  if (!data->face) return data;
  data->metrics = data->face->metrics();
  data->faceName = faceName;
  data->size = static_cast<std::uint32_t>(size);
  data->cache.atlasHeight = AtlasHeightForSize(size);
  MeasuredGlyphs glyphs(*data);
  data->tabWidth = 8 * LayOutText(u" ", {data->metrics.height, 0}, glyphs, nullptr).w;
  data->valid = true;
  return data;
}

std::unique_ptr<platform::FontFace> CFont::openFace(const String& faceName, std::int32_t cellHeight) {
  if (!m_library) return nullptr;
  if (const int index = BuiltInIndex(faceName); index >= 0) {
    typefaceName(index);
    const String& path = m_typefaces[index].path;
    if (m_registered.contains(path))
      if (auto face = m_library->openFile(StringToUtf8(path), cellHeight)) return face;
  }
  return m_library->open(StringToUtf8(faceName), cellHeight);
}

String CFont::faceName(std::uint32_t id) const {
  const auto font = get(id);
  return font ? font->faceName : String();
}

std::int32_t CFont::size(std::uint32_t id) const {
  const auto font = get(id);
  return font ? static_cast<std::int32_t>(font->size) : 0;
}

std::int32_t CFont::height(std::uint32_t id) const {
  const auto font = get(id);
  return font ? font->metrics.height : 0;
}

bool CFont::cacheGlyphs(FontData& font, std::u16string_view text) {
  GlyphSource source{*font.face, font.metrics, m_scratch};
  return CacheGlyphs(font.cache, source, text, *font.atlas);
}

Rect CFont::region(std::uint32_t id, const String& text, double lineSpacing) {
  FontData* font = findFont(id);
  if (!font) return {};
  MeasuredGlyphs glyphs(*font);
  return LayOutText(text, {LineHeight(font->metrics.height, lineSpacing), font->tabWidth}, glyphs, nullptr);
}

RectF CFont::draw(std::uint32_t id, const String& text, const Vec2& position,
                  const FontDrawParameters& parameters) {
  // Nothing in a draw without a caller's function can release the font.
  FontData* font = findFont(id);
  if (!font) return {position.x, position.y, 0, 0};
  return drawGlyphs(*font, text, position, parameters, nullptr);
}

RectF CFont::drawWithFunction(std::uint32_t id, const String& text, const Vec2& position,
                              const FontDrawParameters& parameters, const GlyphFunction& function) {
  const auto font = get(id);
  if (!font) return {position.x, position.y, 0, 0};
  return drawGlyphs(*font, text, position, parameters, function ? &function : nullptr);
}

namespace {

[[gnu::always_inline]] inline GlyphQuad PlaceGlyph(const GlyphInfo& g, std::int32_t x, std::int32_t y, float du,
                                                   float dv) {
  return {x, y, static_cast<float>(g.width), static_cast<float>(g.height),
          g.x * du, g.y * dv, (g.x + g.width) * du, (g.y + g.height) * dv};
}

// Writes the quad's four corners at the text's position.
[[gnu::always_inline]] inline void WriteGlyphQuad(SpriteVertex* v, const GlyphQuad& q, const Vec2& origin,
                                                  const Color& color) {
  const float left = static_cast<float>(origin.x + q.x), top = static_cast<float>(origin.y + q.y);
  const float right = left + q.width, bottom = top + q.height;
  v[0] = {{left, top}, {q.u0, q.v0}, color};
  v[1] = {{right, top}, {q.u1, q.v0}, color};
  v[2] = {{left, bottom}, {q.u0, q.v1}, color};
  v[3] = {{right, bottom}, {q.u1, q.v1}, color};
}

// What a draw returns: the box the text takes, at its position.
RectF Area(const Vec2& position, const Rect& box) {
  return {position.x, position.y, static_cast<double>(box.w), static_cast<double>(box.h)};
}

// Writes each glyph's quad as the layout places it.
struct GlyphQuadWriter {
  SpriteVertex* next;
  Vec2 origin;
  Color color;
  float du, dv;
  std::uint32_t count = 0;

  void operator()(const GlyphInfo& g, std::int32_t x, std::int32_t y, char32_t, std::size_t) {
    WriteGlyphQuad(next, PlaceGlyph(g, x, y, du, dv), origin, color);
    next += 4;
    ++count;
  }
};

}  // namespace

bool CFont::drawIntoBatch(SpriteRecorder& sprite, FontData& font, const String& text, const Vec2& position,
                          const LineMetrics& lines, const Color& color, Rect& box) {
  // A character is one UTF-16 unit at least, so the text has no more quads than units. Text
  // drawn before is laid out straight from the cache; only text with new characters is cached
  // first and laid out again.
  const auto most = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), 0xFFFFFFFF));
  for (bool cached = false;; cached = true) {
    SpriteVertex* room = sprite.reserveQuads(most);
    if (!room) return false;
    const auto [du, dv] = font.texelSize();
    GlyphQuadWriter quads{room, position, color, du, dv};
    CachedGlyphs glyphs(font.cache.glyphs);
    box = LayOutGlyphs(text, lines, glyphs, quads);
    if (glyphs.missing == 0 || cached) {
      sprite.commitQuads(font.atlas->texture, quads.count);
      return true;
    }
    cacheGlyphs(font, text);
  }
}

RectF CFont::drawGlyphs(FontData& font, const String& text, const Vec2& position,
                        const FontDrawParameters& parameters, const GlyphFunction* function) {
  const LineMetrics lines{LineHeight(font.metrics.height, parameters.lineSpacing), font.tabWidth};
  SpriteRecorder* sprite = SpriteRecording();
  Rect box;
  if (!function && sprite && drawIntoBatch(*sprite, font, text, position, lines, parameters.color, box)) {
    // A huge text's buffer is still given back while only short texts are drawn.
    if (m_placed.capacity() > kPlacedKept && ++m_placedDraws >= kPlacedTrimDraws) shrinkPlaced();
    return Area(position, box);
  }
  // A caller's function may draw text itself: it must not see this text's glyphs change.
  std::vector<PlacedGlyph> own;
  std::vector<PlacedGlyph>& placed = function ? own : m_placed;
  std::size_t missing = 0;
  box = placeGlyphs(font, text, lines, placed, missing);
  if (sprite) {
    const auto [du, dv] = font.texelSize();
    if (function)
      drawEachGlyph(*sprite, font, placed, position, parameters.color, du, dv, *function);
    else
      drawGlyphsAsPlaced(*sprite, font.atlas->texture, placed, position, parameters.color, du, dv);
  }
  if (!function) trimPlaced();
  return Area(position, box);
}

Rect CFont::placeGlyphs(FontData& font, const String& text, const LineMetrics& lines,
                        std::vector<PlacedGlyph>& placed, std::size_t& missing) {
  // Text drawn before is laid out straight from the cache; only text with new characters is
  // cached first and laid out again.
  placed.clear();
  CachedGlyphs glyphs(font.cache.glyphs);
  Rect box = LayOutText(text, lines, glyphs, &placed);
  missing = glyphs.missing;
  if (missing > 0) {
    cacheGlyphs(font, text);
    placed.clear();
    CachedGlyphs cached(font.cache.glyphs);
    box = LayOutText(text, lines, cached, &placed);
    missing = cached.missing;
  }
  return box;
}

bool CFont::keepLayout(std::uint32_t id, const String& text, double lineSpacing, detail::KeptLayout& kept) {
  // A text with more glyphs than a batch holds is drawn in pieces, laid out each time: its
  // layout would only be memory held.
  if (text.size() > SpriteRecorder::kMaxBatchVertices / 4) return false;
  FontData* font = findFont(id);
  if (!font) return false;
  const LineMetrics lines{LineHeight(font->metrics.height, lineSpacing), font->tabWidth};
  std::size_t missing = 0;
  kept.box = placeGlyphs(*font, text, lines, m_placed, missing);
  // What could not be cached now cannot be later without a fresh atlas, which ends every kept
  // layout: the text is kept as drawn now, as a text made for one draw would be.
  kept.complete = missing == 0;
  const auto [du, dv] = font->texelSize();
  kept.glyphs.clear();
  for (const PlacedGlyph& p : m_placed) kept.glyphs.push_back(PlaceGlyph(p.glyph, p.x, p.y, du, dv));
  kept.atlas = font->atlas->texture;
  trimPlaced();
  return true;
}

namespace {

inline void DrawGlyph(SpriteRecorder& sprite, const Texture& atlas, const GlyphInfo& g, float x, float y, float du, float dv,
               const Color& color) {
  sprite.drawTexturedRect(atlas, {x, y, x + g.width, y + g.height},
                          {g.x * du, g.y * dv, (g.x + g.width) * du, (g.y + g.height) * dv}, color);
}

}  // namespace

void CFont::drawGlyphsAsPlaced(SpriteRecorder& sprite, const Texture& atlas, const std::vector<PlacedGlyph>& placed,
                               const Vec2& position, const Color& color, float du, float dv) {
  for (const PlacedGlyph& p : placed)
    DrawGlyph(sprite, atlas, p.glyph, static_cast<float>(position.x + p.x), static_cast<float>(position.y + p.y), du,
              dv, color);
}

void CFont::drawEachGlyph(SpriteRecorder& sprite, FontData& font, const std::vector<PlacedGlyph>& placed,
                          const Vec2& position, const Color& color, float du, float dv,
                          const GlyphFunction& function) {
  // The places were taken in this atlas: a caller's function that draws text may replace the
  // font's atlas (grown or started afresh), so this text keeps its own handle on it and its
  // size. The old texture lives until the frame that draws from it has been replayed.
  const Texture atlas = font.atlas->texture;
  for (const PlacedGlyph& p : placed) {
    GlyphDraw d{p.character, p.index, {position.x + p.x, position.y + p.y}, color, true};
    function(d);
    if (d.visible)
      DrawGlyph(sprite, atlas, p.glyph, static_cast<float>(d.position.x), static_cast<float>(d.position.y), du, dv,
                d.color);
  }
}

// One huge text must not leave the vector at its size for the rest of the run: once a window
// of draws has needed far less than it holds, it is given back down to what they needed.
void CFont::shrinkPlaced() {
  if (m_placed.capacity() > 2 * m_placedPeak + kPlacedKept) {
    std::vector<PlacedGlyph> smaller;
    smaller.reserve(m_placedPeak);
    m_placed.swap(smaller);
  }
  m_placedDraws = 0;
  m_placedPeak = 0;
}

void CFont::drawToImage(std::uint32_t id, Image& image, const String& text, const Point& position,
                        const Color& color) {
  const auto font = get(id);
  if (!font || image.isEmpty()) return;
  std::vector<PlacedGlyph> placed;
  MeasuredGlyphs glyphs(*font);
  LayOutText(text, {font->metrics.height, font->tabWidth}, glyphs, &placed);
  for (const PlacedGlyph& p : placed) {
    platform::GlyphMetrics m;
    if (!font->face->glyphMetrics(p.character, m)) continue;
    const std::uint32_t bytes = platform::GlyphBitmapBytes(m);
    if (m_scratch.size() < bytes) m_scratch.resize(bytes + bytes / 2);
    if (!font->face->renderGlyph(p.character, m, m_scratch.data(), m_scratch.size())) continue;
    const std::int32_t stride = m.blackBoxX + platform::GlyphRowPadding(m.blackBoxX);
    for (std::int32_t row = 0; row < m.blackBoxY; ++row) {
      const std::int64_t y = static_cast<std::int64_t>(position.y) + p.y + row;
      if (y < 0 || y >= image.height()) continue;
      for (std::int32_t col = 0; col < m.blackBoxX; ++col) {
        const std::int64_t x = static_cast<std::int64_t>(position.x) + p.x + col;
        if (x < 0 || x >= image.width()) continue;
        BlendCoverage(image.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                      m_scratch[static_cast<std::size_t>(row) * stride + col], color);
      }
    }
  }
}

TextureRegion CFont::glyphTexture(std::uint32_t id, char32_t character) {
  const auto font = get(id);
  if (!font) return {};
  cacheGlyphs(*font, ToUtf16(character));
  const GlyphInfo* glyph = font->cache.glyphs.find(character);
  if (!glyph || glyph->bitmapBytes == 0) return {Texture(), {}, {}};
  const GlyphInfo& g = *glyph;
  const auto w = static_cast<float>(font->cache.atlasWidth), h = static_cast<float>(font->cache.atlasHeight);
  return {font->atlas->texture, {g.x / w, g.y / h, (g.x + g.width) / w, (g.y + g.height) / h},
          {static_cast<double>(g.width), static_cast<double>(g.height)}};
}

std::unique_ptr<IVoxilFont> CreateFont() { return std::make_unique<CFont>(); }

// ---- The public font ----

namespace {
IVoxilFont* Component() { return VoxilEngine::GetFont(); }

std::uint32_t CreateWithTypeface(std::int32_t size, std::int32_t typeface) {
  IVoxilFont* fonts = Component();
  return fonts ? fonts->create(fonts->typefaceName(typeface), size) : 0;
}
}  // namespace

void FontTag::Release(std::uint32_t id) {
  if (IVoxilFont* fonts = Component()) fonts->release(id);
}

Font::Font(std::int32_t size, std::int32_t typeface) : Resource(CreateWithTypeface(size, typeface)) {}

Font::Font(std::int32_t size, const String& faceName)
    : Resource(Component() ? Component()->create(faceName, size) : 0) {}

bool Font::Register(const String& path) {
  IVoxilFont* fonts = Component();
  if (!fonts) {
    Log(LogLevel::Fail, u"Font::Register(\"" + path + u"\"): the engine is not running; register fonts inside Main.");
    return false;
  }
  return fonts->registerFontFile(path, false);
}

DrawableText Font::operator()(const String& text) const { return DrawableText(*this, text); }
String Font::faceName() const { return Component() ? Component()->faceName(id()) : String(); }
std::int32_t Font::size() const { return Component() ? Component()->size(id()) : 0; }
std::int32_t Font::height() const { return Component() ? Component()->height(id()) : 0; }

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

// Places a kept layout's quads at the position; false when the batch cannot take them at once.
[[gnu::always_inline]] inline bool DrawKept(const detail::KeptLayout& kept, const Vec2& position,
                                            const Color& color) {
  SpriteRecorder* sprite = SpriteRecording();
  if (!sprite || kept.glyphs.empty()) return true;
  const auto count = static_cast<std::uint32_t>(kept.glyphs.size());
  SpriteVertex* v = sprite->reserveQuads(count);
  if (!v) return false;
  for (const GlyphQuad& q : kept.glyphs) {
    WriteGlyphQuad(v, q, position, color);
    v += 4;
  }
  sprite->commitQuads(kept.atlas, count);
  return true;
}

}  // namespace

inline const detail::KeptLayout* DrawableText::keptLayout(double lineSpacing) const {
  const detail::KeptText& k = m_kept;
  if (k.placement != gGlyphPlacement.load(std::memory_order_relaxed) || k.fontId != font.id() ||
      k.lineSpacing != lineSpacing || k.text.size() != text.size())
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
  k.placement = 0;
  if (!fonts->keepLayout(font.id(), text, lineSpacing, *k.layout)) return nullptr;
  // Read after the layout: caching its glyphs may have started an atlas afresh.
  k.placement = gGlyphPlacement.load(std::memory_order_relaxed);
  k.fontId = font.id();
  k.lineSpacing = lineSpacing;
  k.text = text;
  return k.layout.get();
}

RectF DrawableText::draw(const Vec2& position, Color color, double lineSpacing) const {
  const detail::KeptLayout* kept = keptLayout(lineSpacing);
  if (kept && DrawKept(*kept, position, color)) [[likely]]
    return Area(position, kept->box);
  return drawWithoutKeptLayout(kept, position, color, lineSpacing);
}

// Apart from draw(), whose usual path then saves and restores fewer registers. `kept`: the kept
// layout that fits, which the batch could not take at once; null when none fits.
[[gnu::noinline]] RectF DrawableText::drawWithoutKeptLayout(const detail::KeptLayout* kept, const Vec2& position,
                                                             Color color, double lineSpacing) const {
  if (!kept && (kept = keepLayout(lineSpacing)) && DrawKept(*kept, position, color))
    return Area(position, kept->box);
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
