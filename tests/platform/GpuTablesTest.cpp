// The GL device's mapping of the engine's render-state enumerations, value by value, against
// the constants of the OpenGL 3.3 core registry (written out: tests include no GL header).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/GpuGLTables.hpp"

namespace vxl::platform::gl {
namespace {

// One expected mapping: an engine enumeration value and the GL constant it must become.
template <class E>
struct Row {
  E value;
  // Kept as an unsigned 32-bit number so it compares directly with what the mapping functions
  // return.
  std::uint32_t expected;
};

// Runs every row through the mapping `map`, which is a table function or a lambda picking one
// field of FilterModes.
template <class E, class F>
void ExpectTable(const std::vector<Row<E>>& rows, F map) {
  // Each failure names the engine value as an integer, so one wrong row is easy to find.
  for (const Row<E>& row : rows)
    EXPECT_EQ(map(row.value), row.expected) << "engine value " << static_cast<int>(row.value);
}

TEST(GpuTables, BlendFactorsAndOperations) {
  // Each of the eleven engine blend factors maps to its own distinct constant.
  ExpectTable<Blend>({{Blend::Zero, 0x0000},
                      {Blend::One, 0x0001},
                      {Blend::SrcColor, 0x0300},
                      {Blend::InvSrcColor, 0x0301},
                      {Blend::SrcAlpha, 0x0302},
                      {Blend::InvSrcAlpha, 0x0303},
                      {Blend::DestAlpha, 0x0304},
                      {Blend::InvDestAlpha, 0x0305},
                      {Blend::DestColor, 0x0306},
                      {Blend::InvDestColor, 0x0307},
                      {Blend::SrcAlphaSat, 0x0308}},
                     BlendFactor);
  // The equations are not in value order: Min and Max sit between Add and Subtract among the
  // constants.
  ExpectTable<BlendOp>({{BlendOp::Add, 0x8006},
                        {BlendOp::Subtract, 0x800A},
                        {BlendOp::RevSubtract, 0x800B},
                        {BlendOp::Min, 0x8007},
                        {BlendOp::Max, 0x8008}},
                       BlendEquation);
}

TEST(GpuTables, StencilComparisonsAndOperations) {
  // The eight comparisons map to eight consecutive constants, from 0x0200 up to 0x0207.
  ExpectTable<Comparison>({{Comparison::Never, 0x0200},
                           {Comparison::Less, 0x0201},
                           {Comparison::Equal, 0x0202},
                           {Comparison::LessEqual, 0x0203},
                           {Comparison::Greater, 0x0204},
                           {Comparison::NotEqual, 0x0205},
                           {Comparison::GreaterEqual, 0x0206},
                           {Comparison::Always, 0x0207}},
                          CompareFunction);
  // Saturating increments are GL's plain ones; the wrapping ones are GL's *_WRAP.
  ExpectTable<StencilOp>({{StencilOp::Keep, 0x1E00},
                          {StencilOp::Zero, 0x0000},
                          {StencilOp::Replace, 0x1E01},
                          {StencilOp::IncrSat, 0x1E02},
                          {StencilOp::DecrSat, 0x1E03},
                          {StencilOp::Invert, 0x150A},
                          {StencilOp::Incr, 0x8507},
                          {StencilOp::Decr, 0x8508}},
                         StencilOperation);
}

TEST(GpuTables, AddressModesAndFilters) {
  // Mirror and MirrorOnce both map to 0x8370, so MirrorOnce has no mode of its own here and is
  // sampled like Mirror.
  ExpectTable<Address>({{Address::Wrap, 0x2901},
                        {Address::Mirror, 0x8370},
                        {Address::Clamp, 0x812F},
                        {Address::Border, 0x812D},
                        {Address::MirrorOnce, 0x8370}},
                       WrapMode);
  // The two plain filters serve magnification; the four with a mip part serve minification.
  constexpr std::uint32_t kNearest = 0x2600, kLinear = 0x2601, kNearestMipNearest = 0x2700,
                          kLinearMipNearest = 0x2701, kNearestMipLinear = 0x2702, kLinearMipLinear = 0x2703;
  // Every minification entry includes a mip mode, so textures are always sampled through their mip
  // levels; Anisotropic takes the fully linear mode.
  const std::vector<Row<Filter>> min = {{Filter::Point, kNearestMipNearest},
                                        {Filter::MinMagPointMipLinear, kNearestMipLinear},
                                        {Filter::MinPointMagLinearMipPoint, kNearestMipNearest},
                                        {Filter::MinPointMagMipLinear, kNearestMipLinear},
                                        {Filter::MinLinearMagMipPoint, kLinearMipNearest},
                                        {Filter::MinLinearMagPointMipLinear, kLinearMipLinear},
                                        {Filter::MinMagLinearMipPoint, kLinearMipNearest},
                                        {Filter::Linear, kLinearMipLinear},
                                        {Filter::Anisotropic, kLinearMipLinear}};
  // Reads only the min field, the minification mode.
  ExpectTable<Filter>(min, [](Filter f) { return FilterModes(f).min; });
  // Magnification ignores the mip part, so Point and MinMagPointMipLinear, for example, both give
  // kNearest.
  const std::vector<Row<Filter>> mag = {{Filter::Point, kNearest},
                                        {Filter::MinMagPointMipLinear, kNearest},
                                        {Filter::MinPointMagLinearMipPoint, kLinear},
                                        {Filter::MinPointMagMipLinear, kLinear},
                                        {Filter::MinLinearMagMipPoint, kNearest},
                                        {Filter::MinLinearMagPointMipLinear, kNearest},
                                        {Filter::MinMagLinearMipPoint, kLinear},
                                        {Filter::Linear, kLinear},
                                        {Filter::Anisotropic, kLinear}};
  ExpectTable<Filter>(mag, [](Filter f) { return FilterModes(f).mag; });
  // The anisotropic flag is set for Filter::Anisotropic alone, not for Linear, which shares its
  // min and mag modes.
  for (const Row<Filter>& row : min)
    EXPECT_EQ(FilterModes(row.value).anisotropic, row.value == Filter::Anisotropic) << static_cast<int>(row.value);
}

// Numbers read from a file may lie outside an enumeration: they map to the default mode, and
// the stored numbers are the engine's own.
TEST(GpuTables, NumbersOutsideTheEnumerationsTakeTheDefaults) {
  // The value 99 lies outside Blend and falls back to the factor that Blend::One gives.
  EXPECT_EQ(BlendFactor(static_cast<Blend>(99)), 0x0001u);
  // 0 is not a BlendOp value here, so it takes the same equation as BlendOp::Add.
  EXPECT_EQ(BlendEquation(static_cast<BlendOp>(0)), 0x8006u);
  // -1 falls back to the constant of Comparison::Always.
  EXPECT_EQ(CompareFunction(static_cast<Comparison>(-1)), 0x0207u);
  // 6 lies outside Address and falls back to Wrap's constant.
  EXPECT_EQ(WrapMode(static_cast<Address>(6)), 0x2901u);
  // An unknown filter number takes all three of Linear's fields, the anisotropic flag included.
  EXPECT_EQ(FilterModes(static_cast<Filter>(0x54)), FilterModes(Filter::Linear));
  // The default states store engine enumeration numbers, not GL constants: these checks pin those
  // numbers.
  EXPECT_EQ(static_cast<int>(SamplerState{}.filter), 21);
  EXPECT_EQ(static_cast<int>(BlendState{}.dest), 6);
  EXPECT_EQ(static_cast<int>(StencilState{}.func), 8);
}

}  // namespace
}  // namespace vxl::platform::gl
