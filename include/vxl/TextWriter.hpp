#pragma once
// Writes text to a file in one of four encodings. Copies share one open file, closed when the
// last copy goes away. A writer that failed to open (logged at level 1) ignores writes.
#include <memory>

#include "vxl/String.hpp"
#include "vxl/TextEncoding.hpp"

namespace vxl {

class TextWriter {
 public:
  class CTextWriter;

  /// Opening; missing parent directories are created. Append keeps the file's own encoding
  /// (UTF8 for a missing or empty file) and ignores `encoding`.
  TextWriter();
  TextWriter(const String& path, OpenMode mode, TextEncoding encoding);
  bool open(const String& path, OpenMode mode, TextEncoding encoding);
  bool open(const String& path, TextEncoding encoding);  ///< Trunc
  bool isOpened() const;
  void close();
  /// Empties the open file and starts it again with its byte-order mark.
  void clear();

  /// Writing. UTF8 writes its mark before the first character, so an unwritten file stays empty;
  /// the UTF-16 marks are written on opening. Only Ansi turns "\n" into CR LF.
  void write(std::u16string_view text);
  void writeln(std::u16string_view text);

  TextEncoding encoding() const;
  String path() const;  ///< full path; empty while closed

 private:
  std::shared_ptr<CTextWriter> m_impl;
};

}  // namespace vxl
