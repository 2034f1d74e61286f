// Images: make one in memory, save and load it, resize it, and draw it as a texture.
#include <vxl/Voxil.hpp>

using namespace vxl;

void Main() {
  Window::SetTitle(u"images");

  // A 64 x 64 checkerboard drawn pixel by pixel, saved as PNG and read back.
  Image board(64, 64, Color(40, 40, 40));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x / 8 + y / 8) % 2 == 0) board.data()[y * 64 + x] = Color(240, 200, 80);
  board.save(u"board.png");
  const Image loaded(u"board.png");

  // Resizing makes a new picture; a texture is the GPU's copy of one.
  const Texture small(loaded);
  const Texture large(loaded.resized(192, 192));

  while (System::Update()) {
    small(64, 64).draw(40, 40);
    large(192, 192).draw(140, 40);
    large(192, 192).draw(360, 40, Color(120, 200, 255));        // tinted
    small(16, 16, 32, 32).draw(40, 260);                          // a part of the texture
    small(64, 64).draw(140, 260, Color(255, 255, 255, 128));     // half transparent
  }
}
