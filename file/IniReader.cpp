#include "vxl/IniReader.hpp"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <algorithm>
#include <sstream>

#include "file/Encoding.hpp"
#include "file/Paths.hpp"
#include "file/RegularFile.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"
#include "vxl/TextEncoding.hpp"

namespace vxl {
namespace {

using Tree = boost::property_tree::wptree;

enum class ReadResult { Read, Missing, TooLarge };

// At most kMaxFileBytes + 1 bytes, whatever the file claims to be: one byte more than the limit
// tells a file that is too large, also where no size can be asked (a pipe, a device). Read in
// pieces, so that a small file costs a small buffer, not the limit's.
ReadResult ReadBytes(const String& path, std::string& bytes) {
  RegularFileStream file;
  if (!file.open(path)) return ReadResult::Missing;
  bytes.clear();
  char piece[16 * 1024];
  while (file && bytes.size() <= INIReader::kMaxFileBytes) {
    const std::size_t wanted = std::min(sizeof piece, INIReader::kMaxFileBytes + 1 - bytes.size());
    file.read(piece, static_cast<std::streamsize>(wanted));
    if (file.bad()) return ReadResult::Missing;
    bytes.append(piece, static_cast<std::size_t>(file.gcount()));
  }
  if (bytes.size() > INIReader::kMaxFileBytes) return ReadResult::TooLarge;
  return ReadResult::Read;
}

// The encoding the bytes' mark names, as DetectEncoding reads it from the file. Taken from the
// bytes read, so that a file changed in between cannot disagree with its own mark.
TextEncoding EncodingOfMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::UTF8;
  if (bytes.starts_with("\xFF\xFE")) return TextEncoding::UTF16LE;
  if (bytes.starts_with("\xFE\xFF")) return TextEncoding::UTF16BE;
  return TextEncoding::Ansi;
}

// The file's text after its byte-order mark; nothing when a byte sequence is not text.
std::optional<String> Decode(std::string_view bytes) {
  const TextEncoding encoding = EncodingOfMark(bytes);
  switch (encoding) {
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE: {
      if (bytes.size() % 2 != 0) return std::nullopt;
      String text(bytes.size() / 2 - 1, u'\0');
      const bool bigEndian = encoding == TextEncoding::UTF16BE;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 + 2 * i]);
        const auto b = static_cast<unsigned char>(bytes[3 + 2 * i]);
        text[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
      }
      return text;
    }
    case TextEncoding::UTF8: {
      encoding::Decoded decoded = encoding::Decoder(encoding::kUtf8).decode(bytes.substr(3));
      if (!decoded.complete) return std::nullopt;
      return std::move(decoded.text);
    }
    case TextEncoding::Ansi:
      break;
  }
  encoding::Decoded decoded = encoding::Decoder(encoding::kCodePage932).decode(bytes);
  if (!decoded.complete) return std::nullopt;
  return std::move(decoded.text);
}

}  // namespace

class INIReader::CINIReader {
 public:
  bool open(const String& path);
  std::optional<std::wstring> find(std::u16string_view path) const;

  Tree tree;
  String fullPath;
  bool opened = false;
};

bool INIReader::CINIReader::open(const String& path) {
  tree.clear();
  fullPath.clear();
  opened = false;

  const String full = FileSystem::FullPath(path);
  std::string bytes;
  const ReadResult read = ReadBytes(path, bytes);
  if (read == ReadResult::TooLarge) {
    Log(LogLevel::Warning, u"INIReader \"" + full + u"\" は " +
                               Utf8ToString(std::to_string(kMaxFileBytes)) + u" バイトを超えるため読み込みません。");
    return false;
  }
  if (read != ReadResult::Read) return false;

  const std::optional<String> text = Decode(bytes);
  try {
    if (!text) throw boost::property_tree::ini_parser_error("not text", "", 0);
    std::wistringstream stream(encoding::ToWide(*text));
    boost::property_tree::ini_parser::read_ini(stream, tree);
  } catch (const boost::property_tree::ptree_error&) {
    tree.clear();
    Log(LogLevel::Fail, u"INIReader \"" + full + u"\" のロードに失敗しました。");
    return false;
  }
  fullPath = full;
  opened = true;
  return true;
}

// Only keys hold values: an empty path (the whole file) or a section's name is no key.
std::optional<std::wstring> INIReader::CINIReader::find(std::u16string_view path) const {
  if (path.empty()) return std::nullopt;
  const boost::optional<const Tree&> node =
      tree.get_child_optional(Tree::path_type(encoding::ToWide(path), L'.'));
  if (!node || !node->empty()) return std::nullopt;
  return node->data();
}

INIReader::INIReader() : m_impl(std::make_shared<CINIReader>()) {}

INIReader::INIReader(const String& path) : INIReader() { open(path); }

bool INIReader::open(const String& path) { return m_impl->open(path); }

bool INIReader::isOpened() const { return m_impl->opened; }

String INIReader::path() const { return m_impl->fullPath; }

String INIReader::getString(std::u16string_view path, const String& defaultValue) const {
  const std::optional<std::wstring> value = m_impl->find(path);
  return value ? encoding::FromWide(*value) : defaultValue;
}

bool INIReader::getBool(std::u16string_view path, bool defaultValue) const {
  std::optional<std::wstring> value = m_impl->find(path);
  if (!value) return defaultValue;
  for (wchar_t& c : *value)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  if (*value == L"true") return true;
  if (*value == L"false") return false;
  return defaultValue;
}

std::int32_t INIReader::getInt(std::u16string_view path, std::int32_t defaultValue) const {
  const std::optional<std::wstring> value = m_impl->find(path);
  if (!value) return defaultValue;
  std::wistringstream stream(*value);
  stream.imbue(std::locale::classic());
  std::int32_t number = 0;
  if (!(stream >> number)) return defaultValue;
  return number;
}

}  // namespace vxl
