// Two JPEG files decoded one after the other, as a game loads its pictures: whatever the first
// one does to the decoder, the second must decode exactly as it does on its own. The first two
// bytes give the first file's length (big-endian); the rest is the second file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "image/Codecs.hpp"

namespace {

bool Same(const vxl::Image& a, const vxl::Image& b) {
  return a.width() == b.width() && a.height() == b.height() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t firstSize = std::min<std::size_t>(std::size_t{data[0]} << 8 | data[1], size - 2);
  const std::span<const std::uint8_t> first(data + 2, firstSize);
  const std::span<const std::uint8_t> second(data + 2 + firstSize, size - 2 - firstSize);
  (void)vxl::codec::DecodeJPEG(first);
  const vxl::Image afterFirst = vxl::codec::DecodeJPEG(second);
  (void)vxl::codec::DecodeJPEG(second);  // the second file, now after itself
  const vxl::Image afterItself = vxl::codec::DecodeJPEG(second);
  if (!Same(afterFirst, afterItself)) std::abort();  // the first file left state behind
  return 0;
}
