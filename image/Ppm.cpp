// PPM in its text form (P3): read line by line with comment lines skipped; written with one
// line per pixel and no alpha.
#include <cctype>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

constexpr std::size_t kMaxLine = 255;

// Reads the file as the C library reads lines: at most 255 characters, the newline included.
class LineReader {
 public:
  explicit LineReader(Bytes file) : m_file(file) {}

  bool readLine(std::string_view& line) {
    if (m_pos >= m_file.size()) return false;
    const std::size_t start = m_pos;
    while (m_pos < m_file.size() && m_pos - start < kMaxLine && m_file[m_pos++] != '\n') {
    }
    line = {reinterpret_cast<const char*>(m_file.data()) + start, m_pos - start};
    line = line.substr(0, line.find('\0'));  // text ends at a NUL, as for the C library
    return true;
  }
  // The next line that is not a comment.
  bool readContentLine(std::string_view& line) {
    while (readLine(line))
      if (line.empty() || line[0] != '#') return true;
    return false;
  }
  std::string_view rest() const {
    return {reinterpret_cast<const char*>(m_file.data()) + m_pos, m_file.size() - m_pos};
  }
  void advance(std::size_t n) { m_pos += n; }

 private:
  Bytes m_file;
  std::size_t m_pos = 0;
};

// A decimal integer after optional white space, like "%d"; saturates instead of overflowing.
bool ParseInt(std::string_view& text, std::int64_t& value) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digits = i;
  std::int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), std::numeric_limits<std::int32_t>::max());
  if (i == digits) return false;
  value = negative ? -v : v;
  text.remove_prefix(i);
  return true;
}

}  // namespace

Image DecodePPM(Bytes file) {
  LineReader reader(file);
  std::string_view line;
  if (!reader.readLine(line)) return {};  // the magic, checked by recognition
  std::int64_t width = 0, height = 0, maximum = 0;
  if (!reader.readContentLine(line) || !ParseInt(line, width) || !ParseInt(line, height)) return {};
  if (!WithinReaderLimit(width, height)) return RefuseSize("PPM", width, height);
  if (!reader.readContentLine(line) || !ParseInt(line, maximum)) return {};
  if (maximum < 1 || maximum > 255) return {};

  // Every pixel takes at least "0 0 0" and a separator: a short file cannot hold a large
  // picture, and is refused before the picture's memory is taken.
  std::string_view rest = reader.rest();
  if (static_cast<std::uint64_t>(rest.size()) + 1 < static_cast<std::uint64_t>(width * height) * 6) return {};

  Image image = AllocateImage(width, height);
  if (image.isEmpty()) return {};
  const float scale = 255.0f / static_cast<float>(maximum);
  auto channel = [&](std::int64_t v) {
    // The low 8 bits of the (scaled) value, as the original byte store keeps them.
    if (maximum == 255) return static_cast<std::uint8_t>(v);
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(static_cast<float>(v) * scale));
  };
  for (Color& c : image) {
    std::int64_t r = 0, g = 0, b = 0;
    // Missing samples (a truncated file) give no picture rather than a partial one.
    if (!ParseInt(rest, r) || !ParseInt(rest, g) || !ParseInt(rest, b)) return {};
    c = {channel(r), channel(g), channel(b), 255};
  }
  return image;
}

Buffer EncodePPM(const Image& image) {
  std::string text = "P3\n" + std::to_string(image.width()) + " " +
                     std::to_string(image.height()) + "\n255\n";
  text.reserve(text.size() + image.pixelCount() * 12);
  char line[16];
  for (const Color& c : image) {
    const int n = std::snprintf(line, sizeof line, "%d %d %d\n", c.r, c.g, c.b);
    text.append(line, static_cast<std::size_t>(n));
  }
  return Buffer(text.begin(), text.end());
}

}  // namespace vxl::codec
