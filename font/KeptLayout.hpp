#pragma once
// What a text drawn again and again keeps of its layout: each glyph's quad relative to the
// text's position, the atlas texture they sample and the text's box. The text keeps beside it
// what the layout was made for (detail::KeptText): the font, the text, the line spacing and the
// version of the font's atlas. A grown atlas keeps every glyph where it was, so the layout
// then only takes the new texture and its texture coordinates; one started afresh (or a font
// gone) needs the layout made again.
#include <cstdint>
#include <vector>

#include "vxl/Geometry.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

// One glyph's quad: its bitmap's top-left corner relative to the text's position, its size and
// its corners in the atlas.
struct GlyphQuad {
  std::int32_t x = 0, y = 0;
  float width = 0, height = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

namespace detail {

struct KeptLayout {
  Rect box;
  Texture atlas;
  std::int32_t atlasWidth = 0, atlasHeight = 0;  // what the texture coordinates are fractions of
  std::uint32_t places = 0;                      // the atlas's places() when it was made
  std::vector<GlyphQuad> glyphs;
  bool complete = false;  // every character had its glyph: the box is also the text's measure
};

}  // namespace detail
}  // namespace vxl
