// TIFF through libtiff: 8-bit RGB(A) read directly, everything else through libtiff's RGBA
// interface with its premultiplied alpha undone; written as 8-bit RGBA, LZW-compressed.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

// The largest block libtiff may allocate for one file (strips, tiles, tables): a damaged
// header cannot make it reserve more.
constexpr tmsize_t kMaxSingleAllocation = 512 * 1024 * 1024;

// A file in memory: read from `in`, or written (and read back) in `out`.
struct MemoryFile {
  Bytes in;
  Buffer* out = nullptr;
  std::uint64_t pos = 0;
  std::uint64_t size() const { return out ? out->size() : in.size(); }
  const std::uint8_t* data() const { return out ? out->data() : in.data(); }
};

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (n <= 0 || f->pos >= f->size()) return 0;
  const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), f->size() - f->pos);
  std::memcpy(buffer, f->data() + f->pos, count);
  f->pos += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t h, void* buffer, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (!f->out || n < 0) return -1;
  const std::uint64_t end = f->pos + static_cast<std::uint64_t>(n);
  if (end > f->out->size()) f->out->resize(end);
  std::memcpy(f->out->data() + f->pos, buffer, static_cast<std::size_t>(n));
  f->pos = end;
  return n;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  if (whence == SEEK_END) base = f->size();
  f->pos = base + offset;
  return f->pos;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->size(); }
// A file being read is handed to libtiff whole, as the mapping of a file opened by path is:
// some layouts (uncompressed tiles) are read only through a mapping. libtiff never writes into
// what a read-only open maps. A file being written grows, so it is never mapped.
int MapProc(thandle_t h, void** base, toff_t* size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->out || f->in.empty()) return 0;
  *base = const_cast<std::uint8_t*>(f->in.data());
  *size = f->in.size();
  return 1;
}
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages are of no use to the engine's callers: a failure is an empty image.
int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr Open(MemoryFile& file, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, nullptr);
  TiffPtr tif(TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc,
                                SizeProc, MapProc, UnmapProc, options));
  TIFFOpenOptionsFree(options);
  return tif;
}

// 8-bit RGB or RGBA with unassociated alpha, samples interleaved, in strips: read as stored.
bool IsPlainRgb(TIFF* tif) {
  std::uint16_t bits = 0, samples = 0, photometric = 0, planar = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  if (bits != 8 || photometric != PHOTOMETRIC_RGB || planar != PLANARCONFIG_CONTIG ||
      orientation != ORIENTATION_TOPLEFT || TIFFIsTiled(tif))
    return false;
  if (samples == 3) return true;
  std::uint16_t extraCount = 0;
  std::uint16_t* extra = nullptr;
  return samples == 4 && TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) &&
         extraCount == 1 && extra[0] == EXTRASAMPLE_UNASSALPHA;
}

bool ReadPlainRgb(TIFF* tif, Image& image, int samples) {
  if (TIFFScanlineSize(tif) < static_cast<tmsize_t>(image.width()) * samples) return false;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  for (std::int32_t y = 0; y < image.height(); ++y) {
    if (TIFFReadScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) < 0) return false;
    for (std::int32_t x = 0; x < image.width(); ++x) {
      const std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * samples;
      image.at(x, y) = {p[0], p[1], p[2], samples == 4 ? p[3] : std::uint8_t{255}};
    }
  }
  return true;
}

// libtiff's RGBA interface gives premultiplied colour; images keep straight alpha.
void Unpremultiply(Image& image) {
  for (Color& c : image) {
    if (c.a == 0 || c.a == 255) continue;
    auto undo = [a = c.a](std::uint8_t v) {
      return static_cast<std::uint8_t>(std::min(255, (v * 255 + a / 2) / a));
    };
    c = {undo(c.r), undo(c.g), undo(c.b), c.a};
  }
}

bool ReadThroughRgba(TIFF* tif, Image& image) {
  char message[1024] = {};
  if (!TIFFRGBAImageOK(tif, message)) return false;
  // Packed as A<<24 | B<<16 | G<<8 | R: in memory the bytes R, G, B, A.
  if (!TIFFReadRGBAImageOriented(tif, static_cast<std::uint32_t>(image.width()),
                                 static_cast<std::uint32_t>(image.height()),
                                 reinterpret_cast<std::uint32_t*>(image.data()), ORIENTATION_TOPLEFT, 0))
    return false;
  Unpremultiply(image);
  return true;
}

}  // namespace

Image DecodeTIFF(Bytes file) {
  MemoryFile memory{file};
  TiffPtr tif = Open(memory, "r");
  if (!tif) return {};
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  if (!WithinReaderLimit(width, height)) return RefuseSize("TIFF", width, height);
  Image image = AllocateImage(width, height);
  if (image.isEmpty()) return {};
  std::uint16_t samples = 0;
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
  const bool ok = IsPlainRgb(tif.get()) ? ReadPlainRgb(tif.get(), image, samples)
                                        : ReadThroughRgba(tif.get(), image);
  return ok ? image : Image{};
}

Buffer EncodeTIFF(const Image& image) {
  if (image.isEmpty()) return {};
  Buffer out;
  MemoryFile memory{{}, &out};
  {
    TiffPtr tif = Open(memory, "w");
    if (!tif) return {};
    TIFF* t = tif.get();
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    std::vector<std::uint8_t> row(image.stride());
    for (std::int32_t y = 0; y < image.height(); ++y) {
      std::memcpy(row.data(), &image.at(0, y), row.size());
      if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) < 0) return {};
    }
    if (!TIFFWriteDirectory(t)) return {};
  }  // closing flushes the rest into `out`
  return out;
}

}  // namespace vxl::codec
