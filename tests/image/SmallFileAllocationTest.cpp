// A few bytes that claim a large picture are refused before the picture's memory is taken:
// every allocation of the decoding is watched, and the largest one must stay near the file's
// own size.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

#include "ImageTestSupport.hpp"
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
// The libraries behind some readers (libpng) allocate with malloc, which is watched too, except
// where a sanitizer's runtime owns malloc.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VXL_WATCH_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VXL_WATCH_MALLOC 0
#endif
#endif
#ifndef VXL_WATCH_MALLOC
#define VXL_WATCH_MALLOC 1
#endif

namespace {

std::atomic<std::size_t> gLargest{0};
std::atomic<bool> gWatching{false};

[[maybe_unused]] void Note(std::size_t size) {
  if (!gWatching.load(std::memory_order_relaxed)) return;
  std::size_t seen = gLargest.load(std::memory_order_relaxed);
  while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
  }
}

#if VXL_WATCH_ALLOCATIONS
void* Allocate(std::size_t size) {
  Note(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
#endif

}  // namespace

#if VXL_WATCH_MALLOC
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
  Note(size);
  return __libc_malloc(size);
}
#endif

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

// libpng reads a text chunk into memory of the length the chunk claims before it reads the
// bytes: 49 bytes claiming a 1.9 GB comment took 1.9 GB.
TEST(SmallFileAllocation, APngChunkClaimingGigabytesIsNotAllocated) {
  if (!VXL_WATCH_MALLOC) GTEST_SKIP() << "malloc is the sanitizer's in this build";
  codec::Buffer png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  test::PutPngChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0});  // 1 x 1, 8-bit RGB
  test::PutPngChunk(png, "tEXt", Bytes(std::string_view("Comment\0hi", 10)), 1'950'701'605);
  EXPECT_LT(LargestAllocationOf(png, ImageFormat::PNG), 1u << 20);
}

TEST(SmallFileAllocation, AFileThatHoldsItsPixelsStillLoads) {
  if (!VXL_WATCH_ALLOCATIONS) GTEST_SKIP() << "allocations are not watched in this build";
  const Image image = codec::DecodePPM(Bytes("P3\n2 2\n255\n1 2 3 4 5 6 7 8 9 0 0 0"));
  ASSERT_EQ(image.width(), 2);
  EXPECT_EQ(image.at(1, 1), Color(0, 0, 0, 255));
}

}  // namespace
}  // namespace vxl
