// Reads any bytes as a text file. The reader must end (a line for every line feed at most, plus
// one), and what it read must come back unchanged through a UTF-16 file.
#include <cstdlib>
#include <optional>
#include <vector>

#include "FuzzFile.hpp"
#include "vxl/TextReader.hpp"
#include "vxl/TextWriter.hpp"

namespace {

std::vector<vxl::String> ReadLines(const vxl::String& path, std::optional<vxl::TextEncoding> encoding,
                                   std::size_t maxLines) {
  vxl::TextReader reader(path, encoding);
  if (!reader.isOpened()) std::abort();
  std::vector<vxl::String> lines;
  vxl::String line;
  while (reader.readLine(line)) {
    lines.push_back(line);
    if (lines.size() > maxLines) std::abort();  // the reader loops
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::optional<vxl::TextEncoding> encoding;
  if (data[0] % 5 < 4) encoding = static_cast<vxl::TextEncoding>(data[0] % 5);
  vxl::fuzz::WriteScratch(data + 1, size - 1);
  const vxl::String path = vxl::Utf8ToString(std::string(vxl::fuzz::ScratchPath()));
  std::vector<vxl::String> lines = ReadLines(path, encoding, size + 1);

  {
    vxl::TextWriter writer(path, vxl::OpenMode::Trunc, vxl::TextEncoding::UTF16LE);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i) writer.write(u"\n");
      writer.write(lines[i]);
    }
  }
  for (vxl::String& line : lines) std::erase(line, u'\r');  // UTF-16 reading drops every CR
  if (ReadLines(path, std::nullopt, size + 1) != lines) std::abort();
  return 0;
}
