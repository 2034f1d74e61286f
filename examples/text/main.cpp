// Japanese text with the built-in typefaces. Typeface 0 is a proportional Gothic face, 1 to 7 are
// the weights of a second family from thin to black; a font is a size and a face, and drawing
// renders missing glyphs into the font's atlas once, then reuses them.
#include <vxl/Voxil.hpp>

#include <string>

using namespace vxl;

void Main() {
  Window::SetTitle(u"日本語のテキスト");
  const Font title(30);  // size 30, typeface 0
  Font weights[8];
  for (int face = 0; face < 8; ++face) weights[face] = Font(14, face);

  while (System::Update()) {
    title(u"ブロック崩し — Voxil").drawCenterX(16, Color(255, 220, 120));
    for (int face = 0; face < 8; ++face) {
      const String label = u"書体 " + Utf8ToString(std::to_string(face)) + u": あいうえお 漢字 ABC 123";
      weights[face](label).draw(40, 70 + face * 30);
    }
    // Tabs jump to stops eight spaces apart; a line feed starts the next line one line lower.
    const auto table = weights[0](u"名前\t点数\nあかり\t1200\nはると\t980");
    const RectF area = table.draw(Vec2(40, 320), Color(200, 255, 200));
    area.drawFrame(0, 1, Color(200, 255, 200, 96));  // the measured region
    title(u"Esc で終わります").drawCenter(Vec2(Window::Width() / 2.0, 440.0), Color(160, 160, 160));
  }
}
