// A tiny MIDI keyboard: the keys A S D F G H J K play a C major scale on the engine's General
// MIDI synthesizer, Left and Right change the instrument.
#include <vxl/Voxil.hpp>

#include <array>

using namespace vxl;

void Main() {
  Window::SetTitle(u"midi keyboard");
  const Font font(14);
  const std::array<Key, 8> keys = {KeyA, KeyS, KeyD, KeyF, KeyG, KeyH, KeyJ, KeyK};
  const std::array<std::uint8_t, 8> notes = {60, 62, 64, 65, 67, 69, 71, 72};  // C4 ... C5
  const std::array<const char16_t*, 8> names = {u"ド", u"レ", u"ミ", u"ファ", u"ソ", u"ラ", u"シ", u"ド"};
  int program = 0;  // General MIDI: 0 piano, 40 violin, 73 flute, ...

  while (System::Update()) {
    if (KeyRight.clicked() || KeyLeft.clicked()) {
      program = (program + (KeyRight.clicked() ? 1 : 127)) % 128;
      Midi::ProgramChange(0, static_cast<std::uint8_t>(program));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i].clicked()) Midi::NoteOn(0, notes[i], 100);
      if (keys[i].released()) Midi::NoteOff(0, notes[i]);
      const Rect key(40 + static_cast<int>(i) * 70, 160, 64, 220);
      key.draw(keys[i].pressed() ? Color(255, 200, 80) : Color(240, 240, 240));
      font(names[i]).drawCenter(key.center(), Color(30, 30, 30));
    }
    font(Format(u"A S D F G H J K: 音階   ←→: 音色 ", program)).draw(40, 40);
  }
}
