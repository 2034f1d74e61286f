#pragma once
// Textures as the game holds them.
#include <cstdint>

namespace vxl {

// A texture: a small value naming an entry of the texture component's table. Id 0 is the null
// texture, which every failed creation returns and which still draws. Until the texture
// component hands out textures, every value is the null texture.
class Texture {
 public:
  constexpr Texture() = default;
  constexpr std::uint32_t id() const { return id_; }
  constexpr bool isNull() const { return id_ == 0; }
  // Two textures are equal when they are the same texture object.
  constexpr bool operator==(const Texture&) const = default;

 private:
  std::uint32_t id_ = 0;
};

}  // namespace vxl
