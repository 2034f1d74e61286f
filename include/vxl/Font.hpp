#pragma once
// Fonts as the game holds them, and the text they draw. A font is a size and a face: one of the
// eight built-in typefaces (0 UmePlus P Gothic, 1..7 M+ 1p thin, light, regular, medium, bold,
// heavy, black) or a face known to the system. Id 0 is the null font, which every failed
// creation returns and which still draws.
//
// Fonts, like every resource (Texture, Sound, GUI, ...), are made inside Main or code it
// calls: one made while the engine is not running (at namespace scope, say, or in a static
// object) is the null font, and a line on standard error says so.
#include <cstdint>
#include <memory>

#include "vxl/Color.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Resource.hpp"
#include "vxl/String.hpp"

namespace vxl {

/// Frees a font when its last handle goes.
struct FontTag {
  static void Release(std::uint32_t id);  ///< frees font `id`
};

class DrawableText;
class FontAtlas;
class Image;

namespace detail {
struct KeptLayout;
/// What a text drawn more than once keeps of its layout (see DrawableText). A copy starts
/// without it: it is made again on the copy's second draw.
class KeptText {
 public:
  KeptText() noexcept;
  KeptText(const KeptText&) noexcept;
  KeptText(KeptText&&) noexcept;
  KeptText& operator=(const KeptText&) noexcept;
  KeptText& operator=(KeptText&&) noexcept;
  ~KeptText();

  // What the layout was made for sits beside it, so that checking it reads little memory.
  std::unique_ptr<KeptLayout> layout;  ///< the glyphs' quads, the atlas they sample, the box
  String text;                  ///< the text it was made for
  std::uint32_t fontId = 0;     ///< the font it was made in
  double lineSpacing = 1.0;     ///< the line spacing it was made with
  std::shared_ptr<const FontAtlas> atlas;  ///< the font's atlas; null: no layout
  std::uint32_t atlasVersion = 0;          ///< the atlas's version the layout samples
  bool drawn = false;           ///< drawn once already
};
}  // namespace detail

/// A typeface at one size, for drawing text. Copies share the font.
class Font : public Resource<FontTag> {
 public:
  Font() = default;  ///< the null font
  /// Size 1 to 128: the text's cell (ascent + descent) is twice the size in pixels.
  explicit Font(std::int32_t size, std::int32_t typeface = 0);
  /// A face known to the system or given to Register(), by its name; the null font (and a line
  /// in the log) when no face has that name.
  Font(std::int32_t size, const String& faceName);

  /// Makes the faces of a font file (TrueType, OpenType, ...) usable by their face names for the
  /// rest of the run: Font(size, u"Face Name"). True when the file was taken (or was already);
  /// false for a file that is missing or not a font, or when the engine is not running.
  static bool Register(const String& path);

  bool isNull() const { return id() == 0; }  ///< creation failed (or never happened)
  /// The text in this font, ready to draw or measure: font(u"Score").draw(10, 10).
  DrawableText operator()(const String& text) const;
  String faceName() const;   ///< the face's name
  std::int32_t size() const; ///< the size it was made with
  std::int32_t height() const;  ///< the cell height in pixels
};

/// A text with the font it is drawn in. Lines end at line feeds; tabs jump to stops 8 spaces
/// apart. lineSpacing multiplies the font's height.
///
/// Made for one draw (`font(u"Score").draw(10, 10)`), it is laid out as it is drawn. Kept and
/// drawn again (a member of the game's scene, say), it keeps its glyphs' quads from the second
/// draw on and later draws only place them: the cheapest way to draw the same text every frame.
/// Changing `text` or `font` is seen at the next draw, which lays the text out afresh.
class DrawableText {
 public:
  /// The text in the font (Font::operator() makes one).
  DrawableText(Font font_, String text_) : font(std::move(font_)), text(std::move(text_)) {}

  ///@{
  /// With the text's top-left corner at the position; returns the area the text takes.
  RectF draw(double x, double y, Color color = Color(255, 255, 255), double lineSpacing = 1.0) const {
    return draw(Vec2{x, y}, color, lineSpacing);
  }
  RectF draw(const Vec2& position, Color color = Color(255, 255, 255), double lineSpacing = 1.0) const;
  ///@}
  /// Centred on the point, half the size taken in whole pixels.
  RectF drawCenter(const Vec2& centre, Color color = Color(255, 255, 255), double lineSpacing = 1.0) const;
  /// Centred across the window's client area, its top at y.
  RectF drawCenterX(double y, Color color = Color(255, 255, 255), double lineSpacing = 1.0) const;

  /// Writes the text into an image, its top-left corner at the position, blending each glyph's
  /// coverage over the pixels there in the colour (its alpha included). Parts outside the image
  /// are left out.
  void drawToImage(Image& image, const Point& position, Color color = Color(255, 255, 255)) const;

  ///@{
  /// The area the text takes, its top-left corner at the position; at (0, 0) without one.
  Rect region(double lineSpacing = 1.0) const;
  Rect region(const Point& position, double lineSpacing = 1.0) const;
  RectF region(const Vec2& position, double lineSpacing = 1.0) const;
  ///@}

  Font font;    ///< the font it is drawn in
  String text;  ///< the text

 private:
  const detail::KeptLayout* keptLayout(double lineSpacing) const;
  const detail::KeptLayout* keepLayout(double lineSpacing) const;
  const detail::KeptLayout* followAtlas(double lineSpacing) const;
  RectF drawWithoutKeptLayout(const Vec2& position, Color color, double lineSpacing) const;
  mutable detail::KeptText m_kept;
};

}  // namespace vxl
