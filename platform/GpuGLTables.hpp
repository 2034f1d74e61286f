#pragma once
// The engine's render-state enumerations as OpenGL constants (returned as plain numbers, so
// that this header needs no GL header). Every value of every enumeration has its entry: a new
// value without one does not compile.
#include <cstdint>

#include "vxl/RenderState.hpp"

namespace vxl::platform::gl {

std::uint32_t BlendFactor(Blend factor);
std::uint32_t BlendEquation(BlendOp op);
std::uint32_t CompareFunction(Comparison comparison);
std::uint32_t StencilOperation(StencilOp op);
std::uint32_t WrapMode(Address address);

// Minification and magnification filters of a sampler.
struct Filtering {
  std::uint32_t min = 0;
  std::uint32_t mag = 0;
  bool anisotropic = false;
  bool operator==(const Filtering&) const = default;
};
Filtering FilterModes(Filter filter);

}  // namespace vxl::platform::gl
