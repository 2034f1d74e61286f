#pragma once
// Textures as the game holds them: small values sharing a counted handle on an entry of the
// texture component's table. Id 0 is the null texture (16 x 16 opaque yellow), which every
// failed creation returns and which still draws.
#include <cstdint>

#include "vxl/Color.hpp"
#include "vxl/Resource.hpp"
#include "vxl/String.hpp"

namespace vxl {

class Image;
struct Rect;
struct TextureRegion;

/// Frees a texture when its last handle goes.
struct TextureTag {
  static void Release(std::uint32_t id);  ///< frees texture `id`
};

/// Pixel formats, numbered as the engine stores them.
enum class TextureFormat : std::int32_t {
  RGBA8 = 28,  ///< four bytes, straight alpha
  A8 = 65,     ///< one byte of coverage; draws white with that alpha
};

/// An image on the GPU, for drawing. Copies share the texture.
class Texture : public Resource<TextureTag> {
 public:
  Texture() = default;  ///< the null texture
  /// The image's pixels; `mipmapped` adds smaller copies so that it shrinks without shimmer. The
  /// null texture for an empty image.
  explicit Texture(const Image& image, bool mipmapped = false);
  /// An image file's pixels (as Image(path) reads them); the null texture when it cannot be read.
  explicit Texture(const String& path, bool mipmapped = false);

  bool isNull() const { return id() == 0; }  ///< creation failed (or never happened)
  std::int32_t width() const;   ///< in pixels
  std::int32_t height() const;  ///< in pixels
  TextureFormat format() const;  ///< its pixel format
  bool hasMipmaps() const;      ///< made with smaller copies
  /// A different texture (copies of one texture are equal).
  bool operator!=(const Texture& other) const { return id() != other.id(); }

  /// The part (x, y, w, h) in pixels, drawn at that size.
  TextureRegion operator()(double x, double y, double w, double h) const;
  /// The top-left part of size (w, h).
  TextureRegion operator()(double w, double h) const;

 protected:
  /// The id a texture component's create operation returned, for derived textures.
  struct Created {
    std::uint32_t id;  ///< 0 when the creation failed
  };
  explicit Texture(Created created) : Resource(created.id) {}  ///< takes over that id
};

/// A texture the CPU rewrites: whole, or a rectangle at a time. Rewritten during a frame, it
/// shows its old pixels in what was drawn before and its new ones in what is drawn after.
class DynamicTexture : public Texture {
 public:
  DynamicTexture() = default;  ///< the null texture; fill(image) gives it a size
  /// A texture of that size and format (RGBA8 or A8), for fill() to write; the null texture
  /// when it cannot be made.
  DynamicTexture(std::int32_t width, std::int32_t height, TextureFormat format = TextureFormat::RGBA8);
  /// A null dynamic texture first becomes one of the image's size. False when it cannot.
  bool fill(const Image& image);
  /// Every pixel set to the colour. False for a null texture or one that is not RGBA8.
  bool fill(Color color);
  /// The pixels of `region` that lie on the texture set to the colour; the rest of the region,
  /// however far off or negative in size, is ignored. False only when the texture cannot be
  /// written (null, or not RGBA8).
  bool fillRegion(const Rect& region, Color color);
  /// The same pixels copied from `image`, which has the texture's size (false otherwise).
  bool fillRegion(const Image& image, const Rect& region);
};

}  // namespace vxl
