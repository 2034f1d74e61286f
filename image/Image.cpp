// The pixel buffer and the images derived from it.
#include "vxl/Image.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include <dlfcn.h>

#include <opencv2/imgproc/imgproc_c.h>

#include "image/Codecs.hpp"
#include "vxl/Log.hpp"
#include "vxl/String.hpp"

namespace vxl {
namespace {

bool ValidResizeTarget(std::int32_t width, std::int32_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSize && height <= kMaxImageSize;
}

// OpenCV, and the LAPACK, BLAS and TBB libraries behind it, are loaded on the first resize
// rather than with every program: a program that never resizes an image starts without them
// (a third of the engine's libraries, and the time to load them before main). The resampling
// is OpenCV's C entry point, which needs nothing of its C++ classes.
using ResizeFunction = decltype(&cvResize);
ResizeFunction LoadedResize() {
  static const ResizeFunction resize = [] {
    void* library = dlopen(VXL_OPENCV_IMGPROC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto function = library ? reinterpret_cast<ResizeFunction>(dlsym(library, "cvResize")) : nullptr;
    if (!function)
      Log(LogLevel::Fail, u"Image::resized() : " + Utf8ToString(VXL_OPENCV_IMGPROC_LIBRARY) + u" を読み込めませんでした。");
    return function;
  }();
  return resize;
}

Interpolation ChooseAuto(std::int32_t fromW, std::int32_t fromH, std::int32_t toW,
                         std::int32_t toH) {
  return toW < fromW / 2 || toH < fromH / 2 ? Interpolation::Area : Interpolation::Lanczos;
}

}  // namespace

Image::Image(std::int32_t width, std::int32_t height) { resize(width, height); }

Image::Image(std::int32_t width, std::int32_t height, Color color) {
  resize(width, height, color);
}

Image::Image(const String& path) : Image(load(path)) {}

Image::Image(Image&& other) noexcept
    : m_pixels(std::move(other.m_pixels)),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)) {
  other.m_pixels.clear();
}

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    m_pixels = std::move(other.m_pixels);
    other.m_pixels.clear();
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
  }
  return *this;
}

void Image::clear() {
  m_pixels.clear();
  m_width = 0;
  m_height = 0;
}

void Image::fill(Color color) { std::fill(m_pixels.begin(), m_pixels.end(), color); }

void Image::resize(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return clear();
  if (width == m_width && height == m_height) return;
  // A size that cannot be held leaves an empty image rather than an exception.
  try {
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
    return clear();
  } catch (const std::length_error&) {
    return clear();
  }
  m_width = width;
  m_height = height;
}

void Image::resize(std::int32_t width, std::int32_t height, Color color) {
  if (width == m_width && height == m_height) return;
  resize(width, height);
  fill(color);
}

void Image::swapRB() {
  for (Color& c : m_pixels) std::swap(c.r, c.b);
}

Image Image::swappedRB() const {
  Image copy(*this);
  copy.swapRB();
  return copy;
}

Image Image::resized(std::int32_t width, std::int32_t height, Interpolation method) const {
  if (isEmpty() || !ValidResizeTarget(width, height)) return {};
  if (width == m_width && height == m_height) return *this;
  if (method == Interpolation::Auto) method = ChooseAuto(m_width, m_height, width, height);
  Image result(width, height);
  if (result.isEmpty()) return {};
  const ResizeFunction resize = LoadedResize();
  if (!resize) return {};
  // Both buffers are wrapped, not copied: OpenCV writes straight into the result.
  CvMat source = cvMat(m_height, m_width, CV_8UC4, const_cast<Color*>(data()));
  CvMat target = cvMat(height, width, CV_8UC4, result.data());
  source.step = static_cast<int>(stride());
  target.step = static_cast<int>(result.stride());
  try {
    resize(&source, &target, static_cast<int>(method));
  } catch (const std::exception&) {  // OpenCV's errors are exceptions, also through its C entry
    return {};
  }
  return result;
}

Image Image::fitted(std::int32_t width, std::int32_t height, Interpolation method) const {
  if (isEmpty() || width <= 0 || height <= 0) return {};
  const double sx = static_cast<double>(width) / m_width;
  const double sy = static_cast<double>(height) / m_height;
  // Values beyond the largest image size are rejected by resized(); clamp before converting.
  auto scaled = [](double v) {
    return static_cast<std::int32_t>(std::clamp(v, 1.0, double{kMaxImageSize} + 1.0));
  };
  if (sy > sx) return resized(width, scaled(m_height * sx), method);
  return resized(scaled(m_width * sy), height, method);
}

Image Image::halved() const {
  if (isEmpty()) return {};
  const std::int32_t w = std::max(1, m_width / 2);
  const std::int32_t h = std::max(1, m_height / 2);
  Image result(w, h);
  if (result.isEmpty()) return {};
  const float sx = static_cast<float>(m_width - 1) / static_cast<float>(std::max(1, w - 1));
  const float sy = static_cast<float>(m_height - 1) / static_cast<float>(std::max(1, h - 1));
  for (std::int32_t y = 0; y < h; ++y) {
    const float fy = static_cast<float>(y) * sy;
    const std::int32_t y0 = std::min(static_cast<std::int32_t>(fy), m_height - 1);
    const std::int32_t y1 = std::min(y0 + 1, m_height - 1);
    const float ty = fy - static_cast<float>(y0);
    for (std::int32_t x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) * sx;
      const std::int32_t x0 = std::min(static_cast<std::int32_t>(fx), m_width - 1);
      const std::int32_t x1 = std::min(x0 + 1, m_width - 1);
      const float tx = fx - static_cast<float>(x0);
      const Color& p00 = at(x0, y0);
      const Color& p10 = at(x1, y0);
      const Color& p01 = at(x0, y1);
      const Color& p11 = at(x1, y1);
      auto mix = [&](std::uint8_t Color::*channel) {
        const float top = p10.*channel * tx + p00.*channel * (1.0f - tx);
        const float bottom = p11.*channel * tx + p01.*channel * (1.0f - tx);
        return static_cast<std::uint8_t>(std::min(255.0f, bottom * ty + top * (1.0f - ty)));
      };
      result.at(x, y) = {mix(&Color::r), mix(&Color::g), mix(&Color::b), mix(&Color::a)};
    }
  }
  return result;
}

namespace codec {

Image AllocateImage(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) return {};
  return Image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}

}  // namespace codec
}  // namespace vxl
