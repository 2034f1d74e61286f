#pragma once
// The render-state records the 2D renderer switches between. Numbers are those of the
// Direct3D 11 enumerations (blend factors, filters, comparisons, ...); the GPU layer maps them.
// Records compare field by field: equal records share one device object.
#include <compare>
#include <cstdint>

namespace vxl {

namespace Blend {
inline constexpr std::int32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5,
                              InvSrcAlpha = 6, DestAlpha = 7, InvDestAlpha = 8, DestColor = 9,
                              InvDestColor = 10;
}
namespace BlendOp {
inline constexpr std::int32_t Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5;
}
namespace Filter {
inline constexpr std::int32_t Point = 0x00, Linear = 0x15, Anisotropic = 0x55;
}
namespace Address {
inline constexpr std::int32_t Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5;
}
namespace Comparison {
inline constexpr std::int32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5,
                              NotEqual = 6, GreaterEqual = 7, Always = 8;
}
namespace StencilOp {
inline constexpr std::int32_t Keep = 1, Zero = 2, Replace = 3, IncrSat = 4, DecrSat = 5,
                              Invert = 6, Incr = 7, Decr = 8;
}

struct BlendState {
  std::int32_t op = BlendOp::Add;
  std::int32_t dest = Blend::InvSrcAlpha;
  std::int32_t src = Blend::SrcAlpha;
  bool enable = true;
  auto operator<=>(const BlendState&) const = default;
};

struct SamplerState {
  std::int32_t maxAnisotropy = 0;
  std::int32_t address = Address::Wrap;
  std::int32_t filter = Filter::Linear;
  auto operator<=>(const SamplerState&) const = default;

  // Filter and addressing only: anisotropic filtering takes anisotropy 4.
  static SamplerState Of(std::int32_t filter, std::int32_t address) {
    return {filter == Filter::Anisotropic ? 4 : 0, address, filter};
  }
};

struct StencilState {
  std::int32_t func = Comparison::Always;
  std::int32_t passOp = StencilOp::Keep;
  bool useStencilShaders = false;  // with stencilEnable: the stencil pipelines
  bool stencilEnable = false;
  auto operator<=>(const StencilState&) const = default;
};

struct DepthState {
  bool depthEnable = false;
  std::int32_t depthWrite = 0;
  auto operator<=>(const DepthState&) const = default;
};

}  // namespace vxl
