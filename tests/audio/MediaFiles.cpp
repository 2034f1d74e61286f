/*
 * Builds shell command lines for ffmpeg and mpg123 and runs them with std::system. EncodeTones
 * writes the test's compressed files, and ReferenceWav decodes such a file into a WAV beside it.
 */
#include "MediaFiles.hpp"

#include <cstdlib>

namespace vxl::test {

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

bool EncodeTones(const std::filesystem::path& path, const std::string& codec, int rate, int channels,
                 double seconds) {
  std::string expression = "0.8*sin(2*PI*1000*t)";
  // In aevalsrc, '|' separates the channel expressions, so the stereo file gets 1000 Hz on the
  // left and 600 Hz on the right.
  if (channels == 2) expression += "|0.8*sin(2*PI*600*t)";
  return Run("ffmpeg -nostdin -v error -y -f lavfi -i 'aevalsrc=" + expression + ":s=" + std::to_string(rate) +
             ":d=" + std::to_string(seconds) + "' -c:a " + codec + " '" + path.string() + "'");
}

std::filesystem::path ReferenceWav(const std::filesystem::path& path) {
  std::filesystem::path out = path;
  out += ".reference.wav";
  // Both paths are wrapped in single quotes so that blanks in them stay one shell word.
  const std::string in = "'" + path.string() + "'", to = "'" + out.string() + "'";
  const bool made = path.extension() == ".mp3"
                        ? Run("mpg123 -q -w " + to + " " + in)
                        : Run("ffmpeg -nostdin -v error -y -i " + in + " -c:a pcm_s16le " + to);
  return made ? out : std::filesystem::path();
}

}  // namespace vxl::test
