#pragma once
// Writes text to a file in one of four encodings. Copies share one open file, closed when the
// last copy goes away. A writer that failed to open (logged at level 1) ignores writes.
#include <memory>

#include "vxl/String.hpp"
#include "vxl/TextEncoding.hpp"

namespace vxl {

/// A text file written in one of four encodings. Copies share one open file.
class TextWriter {
 public:
  class CTextWriter;

  TextWriter();  ///< no file open
  ///@{
  /// Opening; missing parent directories are created. Append keeps the file's own encoding
  /// (UTF8 for a missing or empty file) and ignores `encoding`. open() answers whether the
  /// file could be opened.
  TextWriter(const String& path, OpenMode mode, TextEncoding encoding);
  bool open(const String& path, OpenMode mode, TextEncoding encoding);
  ///@}
  bool open(const String& path, TextEncoding encoding);  ///< Trunc
  bool isOpened() const;  ///< a file is open
  void close();  ///< writes out what is buffered and closes the file for every copy
  void flush();  ///< writes out what is buffered; the file stays open
  /// Empties the open file and starts it again with its byte-order mark.
  void clear();

  /// Writing. UTF8 writes its mark before the first character, so an unwritten file stays empty;
  /// the UTF-16 marks are written on opening. Only Ansi turns "\n" into CR LF.
  void write(std::u16string_view text);
  void writeln(std::u16string_view text);  ///< the text and a line feed

  TextEncoding encoding() const;  ///< the encoding the file is written in
  String path() const;  ///< full path; empty while closed

 private:
  std::shared_ptr<CTextWriter> m_impl;
};

}  // namespace vxl
