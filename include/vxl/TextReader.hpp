#pragma once
// Reads a text file line by line. Copies share one open file, closed when the last copy goes.
#include <cstddef>
#include <memory>
#include <optional>

#include "vxl/String.hpp"
#include "vxl/TextEncoding.hpp"

namespace vxl {

/// A text file read line by line. Copies share one open file.
class TextReader {
 public:
  class CTextReader;

  TextReader();  ///< no file open
  ///@{
  /// Opening. Without an encoding it is taken from the byte-order mark (Ansi when there is
  /// none). A UTF-16 mark of either byte order is skipped whichever UTF-16 encoding is given.
  /// open() answers whether the file could be opened; a file open before is closed first.
  explicit TextReader(const String& path, std::optional<TextEncoding> encoding = std::nullopt);
  bool open(const String& path, std::optional<TextEncoding> encoding = std::nullopt);
  ///@}
  bool isOpened() const;  ///< a file is open
  void close();  ///< closes the file for every copy

  /// Reads the next line without its line feed. Ansi and UTF8 drop a CR just before the LF;
  /// UTF-16 drops every CR. A final line feed gives one more, empty line: "x\n" reads as "x", ""
  /// and then false. Returns false, leaving `line` untouched, once the end has been reached or
  /// when no file is open. Bytes that are not text in the encoding end the reading there (with a
  /// warning in the log), as does a read error or a lone trailing byte in UTF-16.
  bool readLine(String& line);

  /// The most bytes of the file one line may take, its line feed not counted. A longer line is
  /// cut there and ends the reading (with a warning in the log), so that a file of any size costs
  /// at most this much memory and time per line. The limit holds for this reader's later files
  /// too; it is at least 2 (one UTF-16 unit).
  static constexpr std::size_t kDefaultLineLimit = std::size_t{16} << 20;
  ///@{
  /// The limit on one line's bytes, kDefaultLineLimit unless set.
  void setLineLimit(std::size_t bytes);
  std::size_t lineLimit() const;
  ///@}

  TextEncoding encoding() const;  ///< the open file's encoding, as given or read from its mark
  String path() const;  ///< full path; empty while closed

 private:
  std::shared_ptr<CTextReader> m_impl;
};

}  // namespace vxl
