// A few bytes that claim a large picture are refused before the picture's memory is taken:
// every allocation of the decoding is watched, and the largest one must stay near the file's
// own size.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

#include "image/Codecs.hpp"

// ThreadSanitizer's runtime defines the allocation operators itself (the linker refuses a
// second set); the allocation watch is left to the other builds there.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VXL_WATCH_ALLOCATIONS 0
#endif
#endif
#ifndef VXL_WATCH_ALLOCATIONS
#define VXL_WATCH_ALLOCATIONS 1
#endif

namespace {

std::atomic<std::size_t> gLargest{0};
std::atomic<bool> gWatching{false};

#if VXL_WATCH_ALLOCATIONS
void* Allocate(std::size_t size) {
  if (gWatching.load(std::memory_order_relaxed)) {
    std::size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

#endif

}  // namespace

#if VXL_WATCH_ALLOCATIONS
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace vxl {
namespace {

codec::Buffer Bytes(std::string_view s) { return codec::Buffer(s.begin(), s.end()); }

std::size_t LargestAllocationOf(const codec::Buffer& file, ImageFormat format) {
  gLargest = 0;
  gWatching = true;
  const Image image = codec::Decode(file, format);
  gWatching = false;
  EXPECT_TRUE(image.isEmpty());
  return gLargest.load();
}

struct SmallFile {
  const char* name;
  ImageFormat format;
  codec::Buffer bytes;
};

TEST(SmallFileAllocation, ShortFilesClaimingLargePicturesAreRefusedBeforeAllocating) {
  if (!VXL_WATCH_ALLOCATIONS) GTEST_SKIP() << "allocations are not watched in this build";
  codec::Buffer tga(18, 0);
  tga[2] = 2;
  tga[12] = tga[13] = tga[14] = tga[15] = 0xFF;
  tga[16] = 32;
  const SmallFile cases[] = {
      {"ppm 8192 x 8192 in 23 bytes", ImageFormat::PPM, Bytes("P3\n8192 8192\n255\n1 2 3\n")},
      {"ppm samples without separators", ImageFormat::PPM, Bytes("P3\n4096 4096\n255\n" + std::string(1000, '7'))},
      {"tga 65535 x 65535 header only", ImageFormat::TGA, tga},
  };
  for (const SmallFile& file : cases)
    EXPECT_LT(LargestAllocationOf(file.bytes, file.format), 1u << 20) << file.name;
}

TEST(SmallFileAllocation, AFileThatHoldsItsPixelsStillLoads) {
  if (!VXL_WATCH_ALLOCATIONS) GTEST_SKIP() << "allocations are not watched in this build";
  const Image image = codec::DecodePPM(Bytes("P3\n2 2\n255\n1 2 3 4 5 6 7 8 9 0 0 0"));
  ASSERT_EQ(image.width(), 2);
  EXPECT_EQ(image.at(1, 1), Color(0, 0, 0, 255));
}

}  // namespace
}  // namespace vxl
