// GIF through giflib: the first frame, straight alpha from its transparent index; written as
// one frame with a palette of at most 256 colours (median cut when the picture has more).
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

constexpr std::uint8_t kOpaqueFrom = 128;  // alpha from which a pixel is written opaque

struct MemoryInput {
  Bytes file;
  std::size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                              in->file.size() - in->pos);
  if (n == 0) return 0;  // an empty file has no data pointer to copy from
  std::memcpy(out, in->file.data() + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

int AppendToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Buffer*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

struct GifReader {
  GifFileType* gif = nullptr;
  ~GifReader() {
    int ignored = 0;
    if (gif) DGifCloseFile(gif, &ignored);
  }
};

// Reads the rows of the frame just described, de-interlacing where needed.
bool ReadFrameIndices(GifFileType* gif, std::vector<GifByteType>& indices) {
  const int width = gif->Image.Width;
  const int height = gif->Image.Height;
  indices.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  auto readRow = [&](int y) {
    return DGifGetLine(gif, indices.data() + static_cast<std::size_t>(y) * width, width) == GIF_OK;
  };
  if (!gif->Image.Interlace) {
    for (int y = 0; y < height; ++y)
      if (!readRow(y)) return false;
    return true;
  }
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass])
      if (!readRow(y)) return false;
  return true;
}

Image Compose(const GifFileType& gif, const std::vector<GifByteType>& indices, int transparent) {
  const ColorMapObject* map = gif.Image.ColorMap ? gif.Image.ColorMap : gif.SColorMap;
  if (!map || !map->Colors) return {};
  const GifImageDesc& frame = gif.Image;
  // The picture is the logical screen; a file that leaves it 0 gets the frame's size.
  const std::int64_t width = gif.SWidth > 0 ? gif.SWidth : frame.Left + frame.Width;
  const std::int64_t height = gif.SHeight > 0 ? gif.SHeight : frame.Top + frame.Height;
  if (!WithinReaderLimit(width, height)) return RefuseSize("GIF", width, height);
  Image image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), Color(0, 0, 0, 0));
  for (int y = 0; y < frame.Height; ++y) {
    for (int x = 0; x < frame.Width; ++x) {
      const std::int64_t sx = std::int64_t{frame.Left} + x;
      const std::int64_t sy = std::int64_t{frame.Top} + y;
      if (sx >= width || sy >= height) continue;  // parts beyond the screen are cut off
      const int index = indices[static_cast<std::size_t>(y) * frame.Width + x];
      if (index == transparent) continue;
      Color c(0, 0, 0, 255);  // indices beyond the palette read black
      if (index < map->ColorCount) c = {map->Colors[index].Red, map->Colors[index].Green, map->Colors[index].Blue, 255};
      image.at(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)) = c;
    }
  }
  return image;
}

}  // namespace

Image DecodeGIF(Bytes file) {
  MemoryInput input{file};
  GifReader reader;
  int error = 0;
  reader.gif = DGifOpen(&input, ReadFromMemory, &error);
  if (!reader.gif) return {};
  GifFileType* gif = reader.gif;
  int transparent = NO_TRANSPARENT_COLOR;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  do {
    if (DGifGetRecordType(gif, &record) != GIF_OK) return {};
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) return {};
      // The control block before the first frame names its transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
          transparent = control.TransparentColor;
      }
      while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return {};
    } else if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK) return {};
      // Check the frame before giflib is asked to fill it.
      if (!WithinReaderLimit(gif->Image.Width, gif->Image.Height) || gif->Image.Left < 0 ||
          gif->Image.Top < 0)
        return {};
      std::vector<GifByteType> indices;
      if (!ReadFrameIndices(gif, indices)) return {};
      return Compose(*gif, indices, transparent);
    }
  } while (record != TERMINATE_RECORD_TYPE);
  return {};  // no frame at all
}

namespace {

// The palette and the index of every pixel; pixels below kOpaqueFrom take the last entry,
// which is then the transparent colour.
struct Indexed {
  std::vector<GifColorType> palette;
  std::vector<GifByteType> indices;
  int transparent = NO_TRANSPARENT_COLOR;
};

bool HasTransparency(const Image& image) {
  return std::any_of(image.begin(), image.end(), [](const Color& c) { return c.a < kOpaqueFrom; });
}

// Exact when the opaque pixels use few enough colours.
bool IndexExactly(const Image& image, std::size_t limit, Indexed& out) {
  std::unordered_map<std::uint32_t, GifByteType> lookup;
  out.indices.resize(image.pixelCount());
  std::size_t i = 0;
  for (const Color& c : image) {
    if (c.a < kOpaqueFrom) {
      out.indices[i++] = 0;  // fixed up once the palette is complete
      continue;
    }
    const std::uint32_t key = Color(c.r, c.g, c.b, 0).toWord();
    auto [it, added] = lookup.try_emplace(key, static_cast<GifByteType>(lookup.size()));
    if (added) {
      if (lookup.size() > limit) return false;
      out.palette.push_back({c.r, c.g, c.b});
    }
    out.indices[i++] = it->second;
  }
  return true;
}

bool IndexByMedianCut(const Image& image, int limit, Indexed& out) {
  const std::size_t n = image.pixelCount();
  std::vector<GifByteType> r(n), g(n), b(n);
  for (std::size_t i = 0; i < n; ++i) {
    r[i] = image.data()[i].r;
    g[i] = image.data()[i].g;
    b[i] = image.data()[i].b;
  }
  int size = limit;
  out.palette.assign(256, {0, 0, 0});
  out.indices.resize(n);
  if (GifQuantizeBuffer(static_cast<unsigned>(image.width()), static_cast<unsigned>(image.height()),
                        &size, r.data(), g.data(), b.data(), out.indices.data(),
                        out.palette.data()) != GIF_OK)
    return false;
  out.palette.resize(static_cast<std::size_t>(size));
  return true;
}

bool IndexImage(const Image& image, Indexed& out) {
  const bool transparency = HasTransparency(image);
  const int limit = transparency ? 255 : 256;
  if (!IndexExactly(image, static_cast<std::size_t>(limit), out)) {
    out = {};
    if (!IndexByMedianCut(image, limit, out)) return false;
  }
  if (transparency) {
    out.transparent = static_cast<int>(out.palette.size());
    out.palette.push_back({0, 0, 0});
    for (std::size_t i = 0; i < out.indices.size(); ++i)
      if (image.data()[i].a < kOpaqueFrom) out.indices[i] = static_cast<GifByteType>(out.transparent);
  }
  // A colour table holds a power of two of entries.
  std::size_t entries = 2;
  while (entries < out.palette.size()) entries *= 2;
  out.palette.resize(entries, {0, 0, 0});
  return true;
}

struct GifWriter {
  GifFileType* gif = nullptr;
  ColorMapObject* map = nullptr;
  ~GifWriter() {
    int ignored = 0;
    if (gif) EGifCloseFile(gif, &ignored);
    GifFreeMapObject(map);
  }
  // Closing writes the trailer; returns whether that worked.
  bool close() {
    int error = 0;
    const bool ok = EGifCloseFile(gif, &error) == GIF_OK;
    gif = nullptr;
    return ok;
  }
};

}  // namespace

Buffer EncodeGIF(const Image& image) {
  if (image.isEmpty() || image.width() > 0xFFFF || image.height() > 0xFFFF) return {};
  Indexed indexed;
  if (!IndexImage(image, indexed)) return {};
  Buffer out;
  GifWriter writer;
  int error = 0;
  writer.map = GifMakeMapObject(static_cast<int>(indexed.palette.size()), indexed.palette.data());
  writer.gif = EGifOpen(&out, AppendToBuffer, &error);
  if (!writer.map || !writer.gif) return {};
  EGifSetGifVersion(writer.gif, true);
  if (EGifPutScreenDesc(writer.gif, image.width(), image.height(), 8, 0, writer.map) != GIF_OK)
    return {};
  if (indexed.transparent != NO_TRANSPARENT_COLOR) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, indexed.transparent};
    GifByteType block[4];
    const std::size_t length = EGifGCBToExtension(&control, block);
    if (EGifPutExtension(writer.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) != GIF_OK)
      return {};
  }
  if (EGifPutImageDesc(writer.gif, 0, 0, image.width(), image.height(), false, nullptr) != GIF_OK)
    return {};
  for (std::int32_t y = 0; y < image.height(); ++y)
    if (EGifPutLine(writer.gif, indexed.indices.data() + static_cast<std::size_t>(y) * image.width(),
                    image.width()) != GIF_OK)
      return {};
  if (!writer.close()) return {};
  return out;
}

}  // namespace vxl::codec
