// Loading and saving: format recognition, the file reads and writes, and the dispatch to
// the codecs.
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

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

// The whole file, or nothing (with the reader's log line) when it cannot be opened.
bool ReadWholeFile(const String& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(ToFsPath(path), std::ios::binary);
  if (!in) {
    Log(LogLevel::Fail, u"BinaryReader " + Quoted(path) + u" のオープンに失敗しました。");
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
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
  std::vector<std::uint8_t> file;
  if (!ReadWholeFile(path, file)) {
    Log(LogLevel::Fail, u"Image::load() : ファイル" + Quoted(path) + u" を開けませんでした。");
    return {};
  }
  const ImageFormat format = DetectImageFormat(file, path);
  if (format == ImageFormat::Unspecified) {
    Log(LogLevel::Fail, u"Image::load() : ファイル" + Quoted(path) + u" 不明な画像フォーマットです。");
    return {};
  }
  return codec::Decode(file, format);
}

Image Image::decode(std::span<const std::uint8_t> bytes, std::u16string_view path) {
  return codec::Decode(bytes, DetectImageFormat(bytes, path));
}

Image codec::Decode(Bytes file, ImageFormat format) {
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
