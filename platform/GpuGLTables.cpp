// The engine's render-state enumerations as OpenGL constants. The switches have no default: the
// build treats a missing enumerator as an error. A value outside an enumeration (a number cast
// from a file) falls through to the engine's default for that state.
#include "platform/GpuGLTables.hpp"

#include <epoxy/gl.h>

namespace vxl::platform::gl {

// Each engine blend factor maps to the GL factor of the same meaning. For example, a SrcAlpha
// source with an InvSrcAlpha destination gives the usual alpha blend, the same pair the GL device
// sets for colour at start-up.
std::uint32_t BlendFactor(Blend factor) {
  switch (factor) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
  }
  // A value outside the enumeration blends with factor one, which leaves its term unscaled.
  return GL_ONE;
}

std::uint32_t BlendEquation(BlendOp op) {
  switch (op) {
    case BlendOp::Add: return GL_FUNC_ADD;
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    // GL ignores both blend factors under GL_MIN and GL_MAX, so a state using these names factors
    // that have no effect.
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
  }
  return GL_FUNC_ADD;
}

std::uint32_t CompareFunction(Comparison comparison) {
  switch (comparison) {
    case Comparison::Never: return GL_NEVER;
    case Comparison::Less: return GL_LESS;
    case Comparison::Equal: return GL_EQUAL;
    case Comparison::LessEqual: return GL_LEQUAL;
    case Comparison::Greater: return GL_GREATER;
    case Comparison::NotEqual: return GL_NOTEQUAL;
    case Comparison::GreaterEqual: return GL_GEQUAL;
    case Comparison::Always: return GL_ALWAYS;
  }
  // An unknown comparison always passes, so it neither discards fragments nor fails a stencil
  // test.
  return GL_ALWAYS;
}

std::uint32_t StencilOperation(StencilOp op) {
  switch (op) {
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    // The saturating ops map to GL_INCR and GL_DECR, which clamp at the ends of the stencil range.
    // The plain Incr and Decr map to the wrapping forms, so with 8 stencil bits, 255 incremented
    // becomes 0.
    case StencilOp::IncrSat: return GL_INCR;
    case StencilOp::DecrSat: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::Incr: return GL_INCR_WRAP;
    case StencilOp::Decr: return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

std::uint32_t WrapMode(Address address) {
  switch (address) {
    case Address::Wrap: return GL_REPEAT;
    case Address::Mirror: return GL_MIRRORED_REPEAT;
    case Address::Clamp: return GL_CLAMP_TO_EDGE;
    case Address::Border: return GL_CLAMP_TO_BORDER;
    case Address::MirrorOnce: return GL_MIRRORED_REPEAT;  // no mirror-once in GL 3.3 core
  }
  return GL_REPEAT;
}

// The minification filter carries the mip choice, while the magnification filter is only nearest
// or linear, because magnification never reads a smaller level. For example,
// MinPointMagLinearMipPoint gives GL_NEAREST_MIPMAP_NEAREST and GL_LINEAR.
Filtering FilterModes(Filter filter) {
  switch (filter) {
    case Filter::Point: return {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, false};
    case Filter::MinMagPointMipLinear: return {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, false};
    case Filter::MinPointMagLinearMipPoint: return {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, false};
    case Filter::MinPointMagMipLinear: return {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, false};
    case Filter::MinLinearMagMipPoint: return {GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST, false};
    case Filter::MinLinearMagPointMipLinear: return {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, false};
    case Filter::MinMagLinearMipPoint: return {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, false};
    case Filter::Linear: return {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, false};
    // Anisotropic is trilinear with the flag set, and that flag is the only field that tells it
    // apart from Linear.
    case Filter::Anisotropic: return {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true};
  }
  // An unknown filter falls back to trilinear without anisotropy.
  return {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, false};
}

}  // namespace vxl::platform::gl
