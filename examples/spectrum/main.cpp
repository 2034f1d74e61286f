// A spectrum visualiser: an MP3 plays and its spectrum is drawn as bars each frame. Space pauses
// and resumes. The build makes "spectrum.mp3" beside the program with ffmpeg; any MP3, M4A, Ogg
// or WAV file of that name works too.
#include <vxl/Voxil.hpp>

#include <algorithm>
#include <cmath>

using namespace vxl;

void Main() {
  Window::SetTitle(u"spectrum");
  const Font font(14);
  const Sound song(u"spectrum.mp3");  // the null sound (a 440 Hz tone) when it cannot be read
  song.setLoop(true);
  song.play();

  while (System::Update()) {
    if (KeySpace.clicked()) song.isPlaying() ? song.pause() : (void)song.play();

    // 1024 bands from 0 Hz to half the rate; the bars show the lowest 5 kHz or so, where music is.
    const FFTResult spectrum = FFT::Analyze(song);
    const std::size_t bars = std::min<std::size_t>(spectrum.buffer.size(), 240);
    const double width = 600.0 / static_cast<double>(bars);
    for (std::size_t i = 0; i < bars; ++i) {
      // Decibels, -60 ... 0, as the bar's height.
      const double db = 20 * std::log10(std::max(1e-6f, spectrum.buffer[i]));
      const double height = std::clamp((db + 60) / 60, 0.0, 1.0) * 360;
      Rect(20 + static_cast<int>(i * width), 440 - static_cast<int>(height), std::max(1, static_cast<int>(width) - 1),
           static_cast<int>(height))
          .draw(HSV(240 - 240.0 * i / bars, 0.8, 1.0).toColor());
    }
    font(Format(u"Space: 再生 / 一時停止   ", song.posSample(), u" / ", song.lengthSample())).draw(20, 20);
  }
}
