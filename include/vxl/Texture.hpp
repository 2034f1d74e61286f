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

struct TextureTag {
  static void Release(std::uint32_t id);
};

// Pixel formats, numbered as the engine stores them.
namespace TextureFormat {
inline constexpr std::int32_t RGBA8 = 28;  ///< four bytes, straight alpha
inline constexpr std::int32_t A8 = 65;     ///< one byte of coverage; draws white with that alpha
}  // namespace TextureFormat

class Texture : public Resource<TextureTag> {
 public:
  Texture() = default;  ///< the null texture
  explicit Texture(const Image& image, bool mipmapped = false);
  explicit Texture(const String& path, bool mipmapped = false);

  bool isNull() const { return id() == 0; }
  std::int32_t width() const;
  std::int32_t height() const;
  std::int32_t format() const;
  bool hasMipmaps() const;
  bool operator!=(const Texture& other) const { return id() != other.id(); }

  /// The part (x, y, w, h) in pixels, drawn at that size.
  TextureRegion operator()(double x, double y, double w, double h) const;
  /// The top-left part of size (w, h).
  TextureRegion operator()(double w, double h) const;

 protected:
  struct Created {
    std::uint32_t id;
  };
  explicit Texture(Created created) : Resource(created.id) {}
};

/// A texture the CPU rewrites: whole, or a rectangle at a time.
class DynamicTexture : public Texture {
 public:
  DynamicTexture() = default;
  DynamicTexture(std::int32_t width, std::int32_t height, std::int32_t format = TextureFormat::RGBA8);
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
