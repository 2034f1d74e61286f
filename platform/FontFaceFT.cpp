// Typefaces on FreeType, their names resolved by fontconfig.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FontFace.hpp"

namespace vxl::platform {
namespace {

// Faces keep the FreeType library alive: a font may be released after the component that made
// it has started to go away.
struct FtLibrary {
  FT_Library library = nullptr;
  ~FtLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

// The coverage levels the glyph cache works with; 255 becomes 16, 0 stays 0.
std::uint8_t Quantise(std::uint8_t coverage) {
  return static_cast<std::uint8_t>((coverage * kGlyphLevels + 127) / 255);
}

class FaceFT final : public FontFace {
 public:
  FaceFT(std::shared_ptr<FtLibrary> library, FT_Face face, std::string path)
      : m_library(std::move(library)), m_face(face), m_path(std::move(path)) {}
  ~FaceFT() override { FT_Done_Face(m_face); }

  // The em size that makes ascent + descent come to the cell height. The Windows metrics of the
  // OS/2 table are the ones the cell is measured by; fonts without them use the hhea values.
  bool setCellHeight(std::int32_t cellHeight) {
    if (cellHeight <= 0 || !FT_IS_SCALABLE(m_face)) return false;
    double ascender = m_face->ascender, descender = -m_face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      ascender = os2->usWinAscent;
      descender = os2->usWinDescent;
    }
    const double units = ascender + descender;
    if (units <= 0) return false;
    const auto em26 = static_cast<FT_F26Dot6>(std::lround(cellHeight * 64.0 * m_face->units_per_EM / units));
    m_hasLoaded = false;
    if (FT_Set_Char_Size(m_face, 0, em26, 72, 72) != 0) return false;
    m_metrics.height = cellHeight;
    m_metrics.ascent = static_cast<std::int32_t>(std::lround(cellHeight * ascender / units));
    m_metrics.descent = cellHeight - m_metrics.ascent;
    return true;
  }

  std::string familyName() const override { return m_face->family_name ? m_face->family_name : ""; }
  std::string filePath() const override { return m_path; }
  FontMetrics metrics() const override { return m_metrics; }

  bool glyphMetrics(char32_t c, GlyphMetrics& out) override {
    if (!rasterise(c)) return false;
    out = slotMetrics();
    return true;
  }

  bool renderGlyph(char32_t c, GlyphMetrics& out, std::uint8_t* bitmap,
                   std::size_t capacity) override {
    if (!rasterise(c)) return false;
    const GlyphMetrics m = slotMetrics();
    if (GlyphBitmapBytes(m) > capacity) return false;
    const FT_Bitmap& b = m_face->glyph->bitmap;
    const std::int32_t stride = m.blackBoxX + GlyphRowPadding(m.blackBoxX);
    const std::int32_t pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    for (std::int32_t row = 0; row < m.blackBoxY; ++row) {
      const std::int32_t sourceRow = b.pitch < 0 ? m.blackBoxY - 1 - row : row;
      const std::uint8_t* source = b.buffer + static_cast<std::ptrdiff_t>(sourceRow) * pitch;
      std::uint8_t* target = bitmap + static_cast<std::ptrdiff_t>(row) * stride;
      for (std::int32_t x = 0; x < m.blackBoxX; ++x) target[x] = Quantise(source[x]);
      std::memset(target + m.blackBoxX, 0, static_cast<std::size_t>(stride - m.blackBoxX));
    }
    out = m;
    return true;
  }

 private:
  // Outlines only, hinted, rendered as 8-bit coverage: embedded bitmaps would bypass the grey
  // levels.
  // The glyph slot keeps the last glyph, so a bitmap asked for right after the metrics is not
  // rasterised twice.
  bool rasterise(char32_t c) {
    if (m_hasLoaded && m_loaded == c) return true;
    m_hasLoaded = false;
    if (FT_Load_Char(m_face, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
    if (FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& b = m_face->glyph->bitmap;
    if (b.rows != 0 && b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    m_hasLoaded = true;
    m_loaded = c;
    return true;
  }

  GlyphMetrics slotMetrics() const {
    const FT_GlyphSlot slot = m_face->glyph;
    GlyphMetrics m;
    m.blackBoxX = static_cast<std::int32_t>(slot->bitmap.width);
    m.blackBoxY = static_cast<std::int32_t>(slot->bitmap.rows);
    m.originX = slot->bitmap_left;
    m.originY = slot->bitmap_top;
    m.cellIncX = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
    if (m.blackBoxX == 0 || m.blackBoxY == 0) m.blackBoxX = m.blackBoxY = m.originX = m.originY = 0;
    return m;
  }

  std::shared_ptr<FtLibrary> m_library;
  FT_Face m_face;
  std::string m_path;
  FontMetrics m_metrics;
  bool m_hasLoaded = false;
  char32_t m_loaded = 0;
};

class FontLibraryFT final : public FontLibrary {
 public:
  ~FontLibraryFT() override {
    if (m_config) FcConfigDestroy(m_config);
  }

  bool init() override {
    auto library = std::make_shared<FtLibrary>();
    if (FT_Init_FreeType(&library->library) != 0) return false;
    m_library = std::move(library);
    return true;
  }

  // The engine's own typefaces open from their files: fontconfig, whose start reads every
  // configuration file of the system, starts only when a face is asked for by name.
  bool addPrivateFile(const std::string& path) override {
    if (!m_library) return false;
    // A file that is not a font is refused here, as fontconfig would take it without complaint.
    FT_Face probe = nullptr;
    if (FT_New_Face(m_library->library, path.c_str(), 0, &probe) != 0) return false;
    FT_Done_Face(probe);
    if (m_config && FcConfigAppFontAddFile(m_config, reinterpret_cast<const FcChar8*>(path.c_str())) != FcTrue)
      return false;
    m_privateFiles.push_back(path);
    return true;
  }

  void removePrivateFiles() override {
    m_privateFiles.clear();
    if (m_config) FcConfigAppFontClear(m_config);
  }

  std::unique_ptr<FontFace> open(const std::string& family, std::int32_t cellHeight) override {
    if (!startConfig()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Ranks below the family: decides only among stand-ins for a family that is not there.
    FcLangSet* japanese = FcLangSetCreate();
    FcLangSetAdd(japanese, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, japanese);
    FcLangSetDestroy(japanese);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    std::unique_ptr<FontFace> face;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = openFace(reinterpret_cast<const char*>(file), index, cellHeight);
    }
    FcPatternDestroy(match);
    return face;
  }

  std::unique_ptr<FontFace> openFile(const std::string& path, std::int32_t cellHeight) override {
    return openFace(path, 0, cellHeight);
  }

 private:
  // A configuration of our own: the files added privately stay out of every other user's.
  bool startConfig() {
    if (m_config) return true;
    if (!m_library) return false;
    m_config = FcInitLoadConfigAndFonts();
    if (!m_config) return false;
    for (const std::string& path : m_privateFiles)
      FcConfigAppFontAddFile(m_config, reinterpret_cast<const FcChar8*>(path.c_str()));
    return true;
  }

  std::unique_ptr<FontFace> openFace(const std::string& path, int index, std::int32_t cellHeight) {
    if (!m_library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library->library, path.c_str(), index, &face) != 0) return nullptr;
    auto result = std::make_unique<FaceFT>(m_library, face, path);
    if (!result->setCellHeight(cellHeight)) return nullptr;
    return result;
  }

  std::shared_ptr<FtLibrary> m_library;
  FcConfig* m_config = nullptr;       // started on the first open by name
  std::vector<std::string> m_privateFiles;
};

}  // namespace

std::unique_ptr<FontLibrary> CreateFontLibrary() { return std::make_unique<FontLibraryFT>(); }

}  // namespace vxl::platform
