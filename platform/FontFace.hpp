#pragma once
// Typefaces and glyph rasterisation, as a narrow table of operations. `FontFaceFT.cpp` implements
// it on FreeType, with fontconfig resolving face names.
//
// Main thread only; a face must not outlive the library that opened it (each face keeps the
// library alive itself).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vxl::platform {

// A font's vertical metrics in pixels. height = ascent + descent: the cell height.
struct FontMetrics {
  std::int32_t height = 0;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
};

// One glyph as the rasteriser places it: the black box (the ink's size), the box's top-left
// corner relative to the pen on the baseline (x to the right, y upwards) and the advance.
struct GlyphMetrics {
  std::int32_t blackBoxX = 0;
  std::int32_t blackBoxY = 0;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::int32_t cellIncX = 0;
};

// Glyph bitmaps hold one coverage level, 0 (empty) to 16 (full), per byte, with every row
// padded to a multiple of 4 bytes.
constexpr std::int32_t kGlyphLevels = 16;
constexpr std::int32_t GlyphRowPadding(std::int32_t width) { return (4 - width % 4) % 4; }
constexpr std::uint32_t GlyphBitmapBytes(const GlyphMetrics& m) {
  return static_cast<std::uint32_t>(m.blackBoxX + GlyphRowPadding(m.blackBoxX)) *
         static_cast<std::uint32_t>(m.blackBoxY);
}

class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual std::string familyName() const = 0;  // UTF-8, the family the face really is
  virtual std::string filePath() const = 0;
  virtual FontMetrics metrics() const = 0;
  // The glyph's metrics, without keeping its bitmap.
  virtual bool glyphMetrics(char32_t c, GlyphMetrics& out) = 0;
  // The glyph's metrics and its bitmap, written to `bitmap`, which must hold `capacity` bytes;
  // fails, writing nothing, when the bitmap needs more.
  virtual bool renderGlyph(char32_t c, GlyphMetrics& out, std::uint8_t* bitmap,
                           std::size_t capacity) = 0;
};

class FontLibrary {
 public:
  virtual ~FontLibrary() = default;
  virtual bool init() = 0;
  // Makes the faces in the file known to open() for this process only.
  virtual bool addPrivateFile(const std::string& path) = 0;
  // Forgets every file added by addPrivateFile(); faces already open stay usable.
  virtual void removePrivateFiles() = 0;
  // The face of that family (UTF-8), its cell height `cellHeight` pixels. A family that is not
  // known is replaced by the closest face that covers Japanese, as the system would. Null when
  // no face can be opened.
  virtual std::unique_ptr<FontFace> open(const std::string& family, std::int32_t cellHeight) = 0;
  // The first face of a font file; null when the file is missing or not a font.
  virtual std::unique_ptr<FontFace> openFile(const std::string& path, std::int32_t cellHeight) = 0;
};

std::unique_ptr<FontLibrary> CreateFontLibrary();

}  // namespace vxl::platform
