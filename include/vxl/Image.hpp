#pragma once
// The CPU-side picture: 8-bit straight-alpha RGBA pixels, row-major, top row first.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vxl/Color.hpp"
#include "vxl/String.hpp"

namespace vxl {

/// File formats; the numbers are stable.
enum class ImageFormat : std::int32_t {
  Unspecified = 0,
  DDS = 1,
  PNG = 2,
  JPEG = 3,
  JPEG2000 = 4,
  BMP = 5,
  WebP = 6,
  GIF = 7,
  TIFF = 8,
  TGA = 9,
  PPM = 10,
};

/// Resampling methods; 0 to 4 are OpenCV's methods of the same numbers. Auto picks Area when
/// shrinking below half in either direction and Lanczos otherwise.
enum class Interpolation : std::int32_t {
  Nearest = 0,
  Linear = 1,
  Cubic = 2,
  Area = 3,
  Lanczos = 4,
  Auto = 5,
};

/// The largest width and height that readers and resizing accept (inclusive).
inline constexpr std::int32_t kMaxImageSize = 8192;

/// Pixels in memory, in rows from the top, each an RGBA Color. A copy copies the pixels.
class Image {
 public:
  // ---- Construction: empty, sized, filled, or loaded ----
  Image() = default;  ///< empty, 0 x 0
  Image(std::int32_t width, std::int32_t height);  ///< that size, its pixels unspecified
  Image(std::int32_t width, std::int32_t height, Color color);  ///< that size, every pixel `color`
  explicit Image(const String& path);  ///< a file read as load() reads it; empty when it cannot be
  Image(const Image&) = default;  ///< copies the pixels
  Image& operator=(const Image&) = default;  ///< copies the pixels
  Image(Image&& other) noexcept;  ///< leaves `other` empty
  Image& operator=(Image&& other) noexcept;  ///< leaves `other` empty

  // ---- Size and pixels (pixel (x, y) is element y * width + x) ----
  std::int32_t width() const { return m_width; }    ///< in pixels
  std::int32_t height() const { return m_height; }  ///< in pixels
  std::size_t stride() const { return static_cast<std::size_t>(m_width) * 4; }  ///< bytes per row
  std::size_t byteSize() const { return m_pixels.size() * 4; }  ///< bytes of all pixels
  std::size_t pixelCount() const { return m_pixels.size(); }    ///< width x height
  bool isEmpty() const { return m_pixels.empty(); }  ///< no pixels
  ///@{
  /// The first pixel; the rest follow row by row, with no gap between rows.
  Color* data() { return m_pixels.data(); }
  const Color* data() const { return m_pixels.data(); }
  ///@}
  ///@{
  /// Every pixel in order, for range-for loops.
  Color* begin() { return m_pixels.data(); }
  Color* end() { return m_pixels.data() + m_pixels.size(); }
  const Color* begin() const { return m_pixels.data(); }
  const Color* end() const { return m_pixels.data() + m_pixels.size(); }
  ///@}
  ///@{
  /// Pixel (x, y). No bounds check.
  Color& at(std::int32_t x, std::int32_t y) { return m_pixels[Index(x, y)]; }
  const Color& at(std::int32_t x, std::int32_t y) const { return m_pixels[Index(x, y)]; }
  ///@}

  // ---- Changing the buffer. A size of 0 (or below) in either direction makes it empty ----
  void clear();  ///< keeps the capacity
  void fill(Color color);  ///< every pixel set to the colour
  /// New pixels are unspecified; the existing bytes stay where they are (rows are not moved).
  void resize(std::int32_t width, std::int32_t height);
  /// When the size changes every pixel becomes `color`; an unchanged size keeps the pixels.
  void resize(std::int32_t width, std::int32_t height, Color color);
  void swapRB();  ///< RGBA <-> BGRA, in place
  Image swappedRB() const;  ///< a copy with red and blue swapped

  // ---- Derived images; empty when the source is empty or the size is 0 or above 8192 ----
  /// A copy scaled to width x height (Auto picks the filter by the direction of scaling).
  Image resized(std::int32_t width, std::int32_t height,
                Interpolation method = Interpolation::Auto) const;
  /// The largest image of this aspect ratio that fits into width x height.
  Image fitted(std::int32_t width, std::int32_t height,
               Interpolation method = Interpolation::Auto) const;
  /// Half the size in each direction (at least 1), bilinear: the next mipmap level.
  Image halved() const;

  // ---- Files and memory. Failures are logged; they never throw ----
  /// Reads any supported format, recognised by its first bytes (TGA and PPM by the name).
  /// Only regular files are read, and none larger than a picture of kMaxImageSize square can
  /// need (8 bytes a pixel, 12 for PPM text, and 16 MiB more); pictures wider or taller than
  /// kMaxImageSize are refused. Each refusal is logged with the file and the reason.
  static Image load(const String& path);
  /// Decodes a file held in memory; `path` only serves the name-based recognition.
  static Image decode(std::span<const std::uint8_t> bytes, std::u16string_view path = {});
  /// Unspecified takes the format from the extension; an unknown extension writes BMP.
  /// Returns whether the file was written. Saving over a symbolic link writes the file it names;
  /// a file saved over keeps its mode.
  bool save(const String& path, ImageFormat format = ImageFormat::Unspecified) const;
  ///@{
  /// A complete PNG or JPEG file in memory (empty for an empty image). The filter flags are
  /// libpng's PNG_FILTER_* bits (0xF8 allows all five); quality is clamped to 0..100.
  std::vector<std::uint8_t> encodePNG(std::uint32_t filterFlags = 0xF8) const;
  std::vector<std::uint8_t> encodeJPEG(std::int32_t quality = 90) const;
  ///@}

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
           static_cast<std::size_t>(x);
  }

  std::vector<Color> m_pixels;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
};

// ---- Format recognition ----

/// From the extension, lower-cased (A-Z only): "PIC.JPEG" is JPEG; unknown is Unspecified.
ImageFormat ImageFormatFromPath(std::u16string_view path);
/// From the first 16 bytes (fewer give Unspecified); TGA and text PPM ("P3") also need the
/// path's extension. Only the first 16 bytes of `head` are looked at.
ImageFormat DetectImageFormat(std::span<const std::uint8_t> head, std::u16string_view path);

}  // namespace vxl
