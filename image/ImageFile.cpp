// Loading and saving: format recognition, the file reads and writes, and the dispatch to
// the codecs.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "file/RegularFile.hpp"
#include "file/ReplaceFile.hpp"
#include "image/Codecs.hpp"
#include "vxl/Image.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

std::filesystem::path ToFsPath(const String& path) {
  return std::filesystem::path(StringToUtf8(path));
}

String Quoted(const String& path) { return u"\"" + path + u"\""; }

// Lower-cases A-Z only, as file names in other scripts must stay as they are.
String AsciiLower(std::u16string_view text) {
  String lower(text);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower;
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// The most bytes a picture within the size limit can need in a file: twelve characters a pixel
// for PPM's text ("255 255 255\n"), eight for the binary formats (16-bit RGBA stored without
// compression, as PNG and TIFF may), with room for headers, comments and metadata. Larger files
// are refused before they are read, as no picture that could be loaded is that large.
std::uint64_t LargestFileFor(ImageFormat format) {
  constexpr std::uint64_t kPixels = std::uint64_t{kMaxImageSize} * kMaxImageSize;
  constexpr std::uint64_t kSlack = 16 << 20;
  return kPixels * (format == ImageFormat::PPM ? 12 : 8) + kSlack;
}

// Closes a descriptor when it goes.
struct FileDescriptor {
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int fd;
};

// Up to `limit` bytes from `offset`; fewer only at the end of the file or on a read error.
std::vector<std::uint8_t> ReadAt(int fd, std::uint64_t offset, std::uint64_t limit) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(limit));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void LogRefusal(std::u16string_view caller, const String& path, const std::string& reason) {
  if (reason.empty()) return;  // the reader has logged it
  const String what = path.empty() ? String(u"画像") : u"ファイル" + Quoted(path) + u" ";
  Log(LogLevel::Fail, String(caller) + u" : " + what + u"は読み込めません (" + Utf8ToString(reason) + u")。");
}

// The reader of `format` on `bytes`, a refusal logged in one line with the file's name.
Image DecodeLogged(std::span<const std::uint8_t> bytes, ImageFormat format, std::u16string_view caller,
                   const String& path) {
  Image image = codec::Decode(bytes, format);
  if (image.isEmpty()) LogRefusal(caller, path, codec::RefusalReason(format));
  return image;
}

// Replaces the file with `bytes` through a temporary file beside it, so that a failed write (a
// full disk) leaves the old file whole. Writers that stand for the engine's binary writer log a
// failure as its open failure; the PNG writer logs nothing.
bool WriteWholeFile(const String& path, const codec::Buffer& bytes, bool logFailure) {
  const bool written = ReplaceFileWith(ToFsPath(path), [&](std::FILE* out) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  });
  if (!written && logFailure) Log(LogLevel::Fail, u"BinaryWriter " + Quoted(path) + u" のオープンに失敗しました。");
  return written;
}

codec::Buffer Encode(const Image& image, ImageFormat format) {
  switch (format) {
    case ImageFormat::DDS: return codec::EncodeDDS(image);
    case ImageFormat::PNG: return codec::EncodePNG(image, 0xF8);
    case ImageFormat::JPEG: return codec::EncodeJPEG(image, 90);
    case ImageFormat::JPEG2000: return codec::EncodeJPEG2000(image, 10.0);
    case ImageFormat::WebP: return codec::EncodeWebP(image, 95.0, 1);
    case ImageFormat::GIF: return codec::EncodeGIF(image);
    case ImageFormat::TIFF: return codec::EncodeTIFF(image);
    case ImageFormat::TGA: return codec::EncodeTGA(image);
    case ImageFormat::PPM: return codec::EncodePPM(image);
    default: return codec::EncodeBMP(image);  // BMP, Unspecified and unknown values
  }
}

}  // namespace

// ---- Recognition ----

ImageFormat ImageFormatFromPath(std::u16string_view path) {
  const String lower = AsciiLower(path);
  const std::size_t dot = lower.find_last_of(u'.');
  const std::size_t slash = lower.find_last_of(u"/\\");
  if (dot == String::npos || (slash != String::npos && dot < slash)) return ImageFormat::Unspecified;
  const std::u16string_view ext = std::u16string_view(lower).substr(dot + 1);
  if (ext == u"dds") return ImageFormat::DDS;
  if (ext == u"png") return ImageFormat::PNG;
  if (ext == u"jpg" || ext == u"jpeg") return ImageFormat::JPEG;
  if (ext == u"jp2") return ImageFormat::JPEG2000;
  if (ext == u"bmp") return ImageFormat::BMP;
  if (ext == u"webp") return ImageFormat::WebP;
  if (ext == u"gif") return ImageFormat::GIF;
  if (ext == u"tif" || ext == u"tiff") return ImageFormat::TIFF;
  if (ext == u"tga") return ImageFormat::TGA;
  if (ext == u"ppm") return ImageFormat::PPM;
  return ImageFormat::Unspecified;
}

ImageFormat DetectImageFormat(std::span<const std::uint8_t> head, std::u16string_view path) {
  if (head.size() < 16) return ImageFormat::Unspecified;
  head = head.first(16);
  if (StartsWith(head, {'D', 'D', 'S', ' '})) return ImageFormat::DDS;
  if (StartsWith(head, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::PNG;
  if (head[0] == 0xFF && head[1] >= 0xC0 && head[1] <= 0xFE) return ImageFormat::JPEG;
  if (StartsWith(head, {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}))
    return ImageFormat::JPEG2000;
  if (StartsWith(head, {'B', 'M'})) return ImageFormat::BMP;
  if (StartsWith(head, {'R', 'I', 'F', 'F'}) &&
      StartsWith(head.subspan(8), {'W', 'E', 'B', 'P', 'V', 'P', '8'}))
    return ImageFormat::WebP;
  if (StartsWith(head, {'G', 'I', 'F'})) return ImageFormat::GIF;
  if (StartsWith(head, {'I', 'I', 0x2A, 0}) || StartsWith(head, {'M', 'M', 0, 0x2A}))
    return ImageFormat::TIFF;
  const String lower = AsciiLower(path);
  if (EndsWith(lower, u".tga")) return ImageFormat::TGA;
  if (EndsWith(lower, u".ppm") && StartsWith(head, {'P', '3'})) return ImageFormat::PPM;
  return ImageFormat::Unspecified;
}

// ---- Loading ----

Image Image::load(const String& path) {
  // Opened as every reader opens files: a folder, a FIFO or a device is refused, never waited on.
  const FileDescriptor file(OpenRegularFileLogged(path));
  struct stat info {};
  if (file.fd < 0 || fstat(file.fd, &info) != 0) {
    Log(LogLevel::Fail, u"BinaryReader " + Quoted(path) + u" のオープンに失敗しました。");
    Log(LogLevel::Fail, u"Image::load() : ファイル" + Quoted(path) + u" を開けませんでした。");
    return {};
  }
  // The format is known from the first bytes, before the rest is read.
  const ImageFormat format = DetectImageFormat(ReadAt(file.fd, 0, 16), path);
  if (format == ImageFormat::Unspecified) {
    Log(LogLevel::Fail, u"Image::load() : ファイル" + Quoted(path) + u" 不明な画像フォーマットです。");
    return {};
  }
  const std::uint64_t largest = LargestFileFor(format);
  if (static_cast<std::uint64_t>(info.st_size) > largest) {
    LogRefusal(u"Image::load()", path,
               "ファイルの " + std::to_string(info.st_size) + " バイトは上限の " + std::to_string(largest) +
                   " バイトを超えています");
    return {};
  }
  // No further than the size just checked, as the file may grow meanwhile.
  const std::vector<std::uint8_t> bytes = ReadAt(file.fd, 0, static_cast<std::uint64_t>(info.st_size));
  return DecodeLogged(bytes, format, u"Image::load()", path);
}

Image Image::decode(std::span<const std::uint8_t> bytes, std::u16string_view path) {
  return DecodeLogged(bytes, DetectImageFormat(bytes, path), u"Image::decode()", String(path));
}

namespace {
// Why the last reader on this thread refused its file; readers run on any thread.
thread_local std::optional<std::string> t_refusal;
}  // namespace

Image codec::Refuse(std::string reason) {
  t_refusal = std::move(reason);
  return {};
}

Image codec::RefuseLogged() { return Refuse({}); }

Image codec::RefuseSize(const char* format, std::int64_t width, std::int64_t height) {
  return Refuse(std::string(format) + ": 画像の大きさ " + std::to_string(width) + " x " + std::to_string(height) +
                " は上限 " + std::to_string(kMaxImageSize) + " x " + std::to_string(kMaxImageSize) + " を超えています");
}

std::string codec::RefusalReason(ImageFormat format) {
  static constexpr const char* kNames[] = {"?",   "DDS", "PNG", "JPEG", "JPEG 2000", "BMP",
                                           "WebP", "GIF", "TIFF", "TGA", "PPM"};
  if (t_refusal) return *t_refusal;
  if (format == ImageFormat::Unspecified) return "不明な画像フォーマットです";
  const auto index = static_cast<std::size_t>(format);
  const char* name = index < std::size(kNames) ? kNames[index] : kNames[0];
  return std::string(name) + ": 壊れているか対応していない内容です";
}

Image codec::Decode(Bytes file, ImageFormat format) {
  t_refusal.reset();
  switch (format) {
    case ImageFormat::DDS: return DecodeDDS(file);
    case ImageFormat::PNG: return DecodePNG(file);
    case ImageFormat::JPEG: return DecodeJPEG(file);
    case ImageFormat::JPEG2000: return DecodeJPEG2000(file);
    case ImageFormat::BMP: return DecodeBMP(file);
    case ImageFormat::WebP: return DecodeWebP(file);
    case ImageFormat::GIF: return DecodeGIF(file);
    case ImageFormat::TIFF: return DecodeTIFF(file);
    case ImageFormat::TGA: return DecodeTGA(file);
    case ImageFormat::PPM: return DecodePPM(file);
    default: return {};
  }
}

// ---- Saving and encoding ----

bool Image::save(const String& path, ImageFormat format) const {
  if (isEmpty()) {
    Log(LogLevel::Fail, u"Image::save(" + Quoted(path) + u"): 空のイメージは保存できません。");
    return false;
  }
  if (format == ImageFormat::Unspecified) format = ImageFormatFromPath(path);
  const codec::Buffer bytes = Encode(*this, format);
  if (bytes.empty()) return false;
  return WriteWholeFile(path, bytes, format != ImageFormat::PNG);
}

std::vector<std::uint8_t> Image::encodePNG(std::uint32_t filterFlags) const {
  if (isEmpty()) {
    Log(LogLevel::Fail, u"Image::encodePNG(): 空のイメージはエンコードできません。");
    return {};
  }
  return codec::EncodePNG(*this, filterFlags);
}

std::vector<std::uint8_t> Image::encodeJPEG(std::int32_t quality) const {
  if (isEmpty()) {
    Log(LogLevel::Fail, u"Image::encodeJPEG(): 空のイメージはエンコードできません。");
    return {};
  }
  return codec::EncodeJPEG(*this, quality);
}

}  // namespace vxl
