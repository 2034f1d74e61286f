#pragma once
// The built-in typeface files as the build puts them into the run folder.
#include <array>
#include <string>

#include "platform/FontFace.hpp"
#include "support/RunFolder.hpp"

namespace vxl::test {

inline const std::array<std::string, 8> kTypefaceFiles = {
    "fonts/umeplus-p-gothic.ttf",       "fonts/mplus/mplus-1p-thin.otf",
    "fonts/mplus/mplus-1p-light.otf",   "fonts/mplus/mplus-1p-regular.otf",
    "fonts/mplus/mplus-1p-medium.otf",  "fonts/mplus/mplus-1p-bold.otf",
    "fonts/mplus/mplus-1p-heavy.otf",   "fonts/mplus/mplus-1p-black.otf",
};

inline std::string TypefaceFile(int index) {
  return (BuiltRunDir() / "engine" / kTypefaceFiles[index]).string();
}

// `count` CJK ideographs from U+4E00 + first on that typeface 0 has ink for (it covers the JIS
// sets only, and its missing-glyph box is empty).
inline std::u16string InkedKanji(int first, int count) {
  auto library = platform::CreateFontLibrary();
  library->init();
  auto face = library->openFile(TypefaceFile(0), 32);
  std::u16string text;
  int skipped = 0;
  for (char32_t c = 0x4E00; c < 0x9FA0 && static_cast<int>(text.size()) < count; ++c) {
    platform::GlyphMetrics m;
    if (!face || !face->glyphMetrics(c, m) || m.blackBoxX == 0) continue;
    if (skipped++ < first) continue;
    text += static_cast<char16_t>(c);
  }
  return text;
}

}  // namespace vxl::test
