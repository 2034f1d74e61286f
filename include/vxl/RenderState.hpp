#pragma once
// How 2D drawing is blended, sampled and masked. The numbers of every enumeration are the ones
// the engine stores and logs (those of the Direct3D 11 enumerations), so that a number read
// from a file or a log names the same mode here. Records compare field by field: equal records
// share one device object.
#include <compare>
#include <cstdint>

namespace vxl {

/// Blend factor: what a colour is multiplied by before the blend operation combines the two.
enum class Blend : std::int32_t {
  Zero = 1,            ///< (0, 0, 0)
  One = 2,             ///< (1, 1, 1)
  SrcColor = 3,        ///< the drawn colour
  InvSrcColor = 4,     ///< one minus the drawn colour
  SrcAlpha = 5,        ///< the drawn alpha
  InvSrcAlpha = 6,     ///< one minus the drawn alpha
  DestAlpha = 7,       ///< the target's alpha
  InvDestAlpha = 8,    ///< one minus the target's alpha
  DestColor = 9,       ///< the target's colour
  InvDestColor = 10,   ///< one minus the target's colour
  SrcAlphaSat = 11,    ///< min(drawn alpha, 1 - target alpha)
};

/// How the two weighted colours combine.
enum class BlendOp : std::int32_t {
  Add = 1,          ///< source + destination
  Subtract = 2,     ///< source - destination
  RevSubtract = 3,  ///< destination - source
  Min = 4,          ///< the smaller of the two, channel by channel (factors ignored)
  Max = 5,          ///< the larger of the two (factors ignored)
};

/// Texture filtering for minification, magnification and between mip levels.
enum class Filter : std::int32_t {
  Point = 0x00,                     ///< nearest everywhere (pixel art)
  MinMagPointMipLinear = 0x01,      ///< nearest texels, blended mip levels
  MinPointMagLinearMipPoint = 0x04, ///< linear only when magnified
  MinPointMagMipLinear = 0x05,      ///< linear when magnified and between mip levels
  MinLinearMagMipPoint = 0x10,      ///< linear only when minified
  MinLinearMagPointMipLinear = 0x11,///< linear when minified and between mip levels
  MinMagLinearMipPoint = 0x14,      ///< bilinear within the nearest mip level
  Linear = 0x15,                    ///< linear everywhere (trilinear)
  Anisotropic = 0x55,               ///< anisotropic, up to the sampler's maximum
};

/// What a texture coordinate outside 0..1 reads.
enum class Address : std::int32_t {
  Wrap = 1,        ///< the texture repeats
  Mirror = 2,      ///< the texture repeats, every other copy mirrored
  Clamp = 3,       ///< the edge texel
  Border = 4,      ///< transparent black
  MirrorOnce = 5,  ///< mirrored once around 0, then as mirror (no mirror-once on this device)
};

/// Comparison of the stencil reference value with the stored one.
enum class Comparison : std::int32_t {
  Never = 1,         ///< never passes
  Less = 2,          ///< reference < stored
  Equal = 3,         ///< reference == stored
  LessEqual = 4,     ///< reference <= stored
  Greater = 5,       ///< reference > stored
  NotEqual = 6,      ///< reference != stored
  GreaterEqual = 7,  ///< reference >= stored
  Always = 8,        ///< always passes
};

/// What a drawn pixel that passes the stencil test writes into the stencil buffer.
enum class StencilOp : std::int32_t {
  Keep = 1,     ///< leaves it
  Zero = 2,     ///< writes 0
  Replace = 3,  ///< writes the reference value
  IncrSat = 4,  ///< adds 1, stopping at 255
  DecrSat = 5,  ///< subtracts 1, stopping at 0
  Invert = 6,   ///< inverts its bits
  Incr = 7,     ///< adds 1, wrapping to 0
  Decr = 8,     ///< subtracts 1, wrapping to 255
};

/// How drawn colours combine with what is on the target: result = src * drawn (op) dest * target.
struct BlendState {
  BlendOp op = BlendOp::Add;          ///< the combination
  Blend dest = Blend::InvSrcAlpha;    ///< factor of the target's colour
  Blend src = Blend::SrcAlpha;        ///< factor of the drawn colour
  bool enable = true;                 ///< off: the drawn colour replaces the target's
  auto operator<=>(const BlendState&) const = default;  ///< field by field, so that states sort and compare

  /// Ordinary translucency: the drawn colour over the target by its alpha.
  static constexpr BlendState Default() { return {}; }
  /// Light: the drawn colour, weighted by its alpha, added to the target.
  static constexpr BlendState Additive() { return {BlendOp::Add, Blend::One, Blend::SrcAlpha, true}; }
  /// Shadow: the drawn colour, weighted by its alpha, taken from the target.
  static constexpr BlendState Subtractive() {
    return {BlendOp::RevSubtract, Blend::One, Blend::SrcAlpha, true};
  }
  /// Tint: the target multiplied by the drawn colour.
  static constexpr BlendState Multiplicative() { return {BlendOp::Add, Blend::SrcColor, Blend::Zero, true}; }
  /// No blending: the drawn colour and alpha replace the target's.
  static constexpr BlendState Opaque() { return {BlendOp::Add, Blend::Zero, Blend::One, false}; }
};

/// How textures are read: filtering and what lies outside 0..1.
struct SamplerState {
  std::int32_t maxAnisotropy = 0;  ///< the most samples anisotropic filtering takes
  Address address = Address::Wrap; ///< for both texture axes
  Filter filter = Filter::Linear;  ///< the filtering
  auto operator<=>(const SamplerState&) const = default;  ///< field by field, so that states sort and compare

  /// Filter and addressing only: anisotropic filtering takes anisotropy 4.
  static constexpr SamplerState Of(Filter filter, Address address) {
    return {filter == Filter::Anisotropic ? 4 : 0, address, filter};
  }
  /// Smooth scaling, repeating outside 0..1 (the default).
  static constexpr SamplerState Linear() { return {}; }
  /// Hard texel edges when magnified (pixel art), repeating outside 0..1.
  static constexpr SamplerState Nearest() { return Of(Filter::Point, Address::Wrap); }
};

/// The stencil test: which pixels are drawn, and what drawing them leaves in the stencil buffer.
struct StencilState {
  Comparison func = Comparison::Always;  ///< the test of the reference value against the stored one
  StencilOp passOp = StencilOp::Keep;    ///< written where the test passes
  bool useStencilShaders = false;        ///< with stencilEnable: transparent texels mark nothing
  bool stencilEnable = false;            ///< the test and the writes on
  auto operator<=>(const StencilState&) const = default;  ///< field by field, so that states sort and compare
};

}  // namespace vxl
