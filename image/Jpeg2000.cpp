// JPEG 2000 (JP2 files) through OpenJPEG: colour, grey and an alpha channel where the file
// marks one; written as four 8-bit components.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "image/Codecs.hpp"

namespace vxl::codec {
namespace {

struct CodecDeleter {
  void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
  void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
  void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using OpjImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

// ---- Streams over memory ----

struct MemoryFile {
  Bytes in;      // when reading
  Buffer* out;   // when writing
  std::size_t pos = 0;
  std::size_t size() const { return out ? out->size() : in.size(); }
};

OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  if (f->pos >= f->in.size()) return static_cast<OPJ_SIZE_T>(-1);  // end of stream
  n = std::min<OPJ_SIZE_T>(n, f->in.size() - f->pos);
  std::memcpy(buffer, f->in.data() + f->pos, n);
  f->pos += n;
  return n;
}

OPJ_SIZE_T WriteBytes(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  if (f->pos + n > f->out->size()) f->out->resize(f->pos + n);
  std::memcpy(f->out->data() + f->pos, buffer, n);
  f->pos += n;
  return n;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T n, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(static_cast<OPJ_OFF_T>(f->pos) + n, 0,
                                                f->out ? INT64_MAX : static_cast<OPJ_OFF_T>(f->size()));
  const OPJ_OFF_T skipped = target - static_cast<OPJ_OFF_T>(f->pos);
  f->pos = static_cast<std::size_t>(target);
  if (f->out && f->pos > f->out->size()) f->out->resize(f->pos);
  return skipped;
}

OPJ_BOOL SeekTo(OPJ_OFF_T n, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  if (n < 0 || (!f->out && static_cast<std::size_t>(n) > f->in.size())) return OPJ_FALSE;
  f->pos = static_cast<std::size_t>(n);
  if (f->out && f->pos > f->out->size()) f->out->resize(f->pos);
  return OPJ_TRUE;
}

StreamPtr MakeStream(MemoryFile& file, bool input) {
  StreamPtr stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
  if (!stream) return stream;
  opj_stream_set_user_data(stream.get(), &file, nullptr);
  opj_stream_set_skip_function(stream.get(), SkipBytes);
  opj_stream_set_seek_function(stream.get(), SeekTo);
  if (input) {
    opj_stream_set_read_function(stream.get(), ReadBytes);
    opj_stream_set_user_data_length(stream.get(), file.in.size());
  } else {
    opj_stream_set_write_function(stream.get(), WriteBytes);
  }
  return stream;
}

// ---- Decoding ----

// A sample as 8 bits: signed samples are shifted to unsigned, deeper ones rounded down to 8.
std::uint8_t ToByte(const opj_image_comp_t& comp, std::int64_t v) {
  if (comp.sgnd) v += std::int64_t{1} << (comp.prec - 1);
  if (comp.prec > 8) v = (v >> (comp.prec - 8)) + ((v >> (comp.prec - 9)) & 1);
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
}

bool Usable(const opj_image_comp_t& comp) {
  return comp.data && comp.w > 0 && comp.h > 0 && comp.dx > 0 && comp.dy > 0 && comp.prec >= 1 &&
         comp.prec <= 31;
}

// The component's sample covering pixel (x, y); components may be subsampled or offset.
std::int64_t SampleAt(const opj_image_comp_t& comp, std::int64_t x, std::int64_t y) {
  const std::int64_t cx = std::clamp<std::int64_t>(x / comp.dx - comp.x0, 0, comp.w - 1);
  const std::int64_t cy = std::clamp<std::int64_t>(y / comp.dy - comp.y0, 0, comp.h - 1);
  return comp.data[cy * comp.w + cx];
}

// The decoder holds every component whole, a 32-bit sample each, before any becomes a pixel: a
// file of many components at the largest size would take gigabytes. What it may hold is what a
// picture of four components (red, green, blue, alpha) at the size limit needs.
constexpr std::uint64_t kMostSamples = std::uint64_t{4} * kMaxImageSize * kMaxImageSize;

// The samples of all components as the header declares them, each component subsampled.
std::uint64_t DecodedSamples(const opj_image_t& header) {
  const std::uint64_t width = header.x1 - std::min(header.x0, header.x1);
  const std::uint64_t height = header.y1 - std::min(header.y0, header.y1);
  std::uint64_t samples = 0;
  for (OPJ_UINT32 i = 0; i < header.numcomps; ++i) {
    const std::uint64_t dx = std::max<OPJ_UINT32>(header.comps[i].dx, 1);
    const std::uint64_t dy = std::max<OPJ_UINT32>(header.comps[i].dy, 1);
    samples += ((width + dx - 1) / dx) * ((height + dy - 1) / dy);
  }
  return samples;
}

Image ToImage(const opj_image_t& decoded) {
  if (decoded.numcomps < 1 || !WithinReaderLimit(decoded.x1, decoded.y1)) return {};
  for (OPJ_UINT32 i = 0; i < decoded.numcomps; ++i)
    if (!Usable(decoded.comps[i])) return {};
  // Grey files have one colour component; the alpha is the component the file marks as such.
  const OPJ_UINT32 colours = decoded.numcomps >= 3 ? 3 : 1;
  const opj_image_comp_t* alpha = nullptr;
  for (OPJ_UINT32 i = colours; i < decoded.numcomps && !alpha; ++i)
    if (decoded.comps[i].alpha) alpha = &decoded.comps[i];
  const opj_image_comp_t& red = decoded.comps[0];
  const opj_image_comp_t& green = decoded.comps[colours == 3 ? 1 : 0];
  const opj_image_comp_t& blue = decoded.comps[colours == 3 ? 2 : 0];
  Image image = AllocateImage(decoded.x1, decoded.y1);
  for (std::int32_t y = 0; y < image.height(); ++y)
    for (std::int32_t x = 0; x < image.width(); ++x)
      image.at(x, y) = {ToByte(red, SampleAt(red, x, y)), ToByte(green, SampleAt(green, x, y)),
                        ToByte(blue, SampleAt(blue, x, y)),
                        alpha ? ToByte(*alpha, SampleAt(*alpha, x, y)) : std::uint8_t{255}};
  return image;
}

// ---- Encoding ----

OpjImagePtr FromImage(const Image& image) {
  opj_image_cmptparm_t params[4];
  std::memset(params, 0, sizeof params);
  for (auto& p : params) {
    p.dx = p.dy = 1;
    p.w = static_cast<OPJ_UINT32>(image.width());
    p.h = static_cast<OPJ_UINT32>(image.height());
    p.prec = 8;
    p.sgnd = 0;
  }
  OpjImagePtr out(opj_image_create(4, params, OPJ_CLRSPC_SRGB));
  if (!out) return out;
  out->x0 = out->y0 = 0;
  out->x1 = static_cast<OPJ_UINT32>(image.width());
  out->y1 = static_cast<OPJ_UINT32>(image.height());
  out->comps[3].alpha = 1;  // written to the file's channel definition
  std::size_t i = 0;
  for (const Color& c : image) {
    out->comps[0].data[i] = c.r;
    out->comps[1].data[i] = c.g;
    out->comps[2].data[i] = c.b;
    out->comps[3].data[i] = c.a;
    ++i;
  }
  return out;
}

}  // namespace

Image DecodeJPEG2000(Bytes file) {
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  CodecPtr codec(opj_create_decompress(OPJ_CODEC_JP2));
  if (!codec || !opj_setup_decoder(codec.get(), &params)) return {};
  MemoryFile memory{file, nullptr};
  StreamPtr stream = MakeStream(memory, true);
  if (!stream) return {};
  opj_image_t* header = nullptr;
  if (!opj_read_header(stream.get(), codec.get(), &header)) {
    opj_image_destroy(header);
    return {};
  }
  OpjImagePtr decoded(header);
  // The header alone can claim a picture of gigabytes: refuse before decoding.
  if (!WithinReaderLimit(decoded->x1, decoded->y1)) return RefuseSize("JPEG 2000", decoded->x1, decoded->y1);
  if (DecodedSamples(*decoded) > kMostSamples)
    return Refuse("JPEG 2000: 成分 " + std::to_string(decoded->numcomps) + " 個の画像は大きすぎます");
  if (!opj_decode(codec.get(), stream.get(), decoded.get()) ||
      !opj_end_decompress(codec.get(), stream.get()))
    return {};
  return ToImage(*decoded);
}

Buffer EncodeJPEG2000(const Image& image, double rate) {
  if (image.isEmpty()) return {};
  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  params.tcp_numlayers = 1;
  params.tcp_rates[0] = static_cast<float>(rate > 0.0 ? rate : 0.0);  // 0: lossless
  params.cp_disto_alloc = 1;
  // Every resolution level halves the picture; a small picture cannot have the default six.
  int levels = 1;
  while (levels < params.numresolution && (std::min(image.width(), image.height()) >> levels) > 0)
    ++levels;
  params.numresolution = levels;
  OpjImagePtr source = FromImage(image);
  CodecPtr codec(opj_create_compress(OPJ_CODEC_JP2));
  if (!source || !codec || !opj_setup_encoder(codec.get(), &params, source.get())) return {};
  Buffer out;
  MemoryFile memory{{}, &out};
  StreamPtr stream = MakeStream(memory, false);
  if (!stream || !opj_start_compress(codec.get(), source.get(), stream.get()) ||
      !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get()))
    return {};
  stream.reset();  // flushes the last bytes into `out`
  return out;
}

}  // namespace vxl::codec
