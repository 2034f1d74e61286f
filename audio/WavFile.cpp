// WAV files: RIFF chunks, PCM of 8 or 16 bits and IEEE float of 32 bits, one or two channels.
// Every size in the file is checked against the bytes the file really holds.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "audio/WaveFiles.hpp"
#include "file/Paths.hpp"
#include "file/ReplaceFile.hpp"
#include "vxl/BinaryReader.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"

namespace vxl::wavefile {
namespace {

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
};

struct ChunkHeader {
  char id[4];
  std::uint32_t size;
};

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | std::uint32_t{U16(p + 2)} << 16; }

// Reads a file from the front, knowing how much of it is left.
class ChunkReader {
 public:
  explicit ChunkReader(BinaryReader& file) : m_file(file), m_size(file.size()) {}

  std::uint64_t left() const { return m_pos <= m_size ? m_size - m_pos : 0; }

  bool read(void* out, std::uint64_t count) {
    if (count > left()) return false;
    if (m_file.read(out, static_cast<std::int64_t>(count)) != static_cast<std::int64_t>(count)) return false;
    m_pos += count;
    return true;
  }

  // Past `count` bytes, or false at the end of the file.
  bool skip(std::uint64_t count) {
    if (count > left()) return false;
    m_pos += count;
    return m_file.setPos(static_cast<std::int64_t>(m_pos)) == static_cast<std::int64_t>(m_pos);
  }

  std::optional<ChunkHeader> header() {
    std::uint8_t raw[8];
    if (!read(raw, sizeof raw)) return std::nullopt;
    ChunkHeader h{};
    std::memcpy(h.id, raw, 4);
    h.size = U32(raw + 4);
    return h;
  }

  // The header of the next chunk called `id`, every chunk before it skipped with its pad byte.
  std::optional<ChunkHeader> find(const char* id) {
    while (auto h = header()) {
      if (std::memcmp(h->id, id, 4) == 0) return h;
      if (!skip(std::uint64_t{h->size} + (h->size & 1))) return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  BinaryReader& m_file;
  std::uint64_t m_size;
  std::uint64_t m_pos = 0;
};

std::optional<Format> ReadFormat(ChunkReader& in) {
  const auto chunk = in.find("fmt ");
  if (!chunk || chunk->size < 16) return std::nullopt;
  std::uint8_t raw[16];
  if (!in.read(raw, sizeof raw)) return std::nullopt;
  // Longer format chunks (18 and 40 bytes are common) carry extensions this reader does not need.
  const std::uint64_t rest = std::uint64_t{chunk->size} - 16 + (chunk->size & 1);
  if (!in.skip(std::min<std::uint64_t>(rest, in.left()))) return std::nullopt;
  return Format{U16(raw), U16(raw + 2), U32(raw + 4), U16(raw + 14)};
}

std::int16_t FromU8(std::uint8_t b) { return static_cast<std::int16_t>((b - 128) * 256); }
std::int16_t FromS16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }
std::int16_t FromF32(const std::uint8_t* p) {
  const std::uint32_t bits = U32(p);
  float value;
  std::memcpy(&value, &bits, 4);
  return Wave::SampleValue(value);
}

// Converts one frame of `channels` samples of `bytes` bytes each.
std::uint32_t ConvertFrame(const std::uint8_t* p, const Format& f) {
  const std::size_t step = f.bitsPerSample / 8;
  const std::uint8_t* second = f.channels == 2 ? p + step : p;
  switch (f.bitsPerSample) {
    case 8: return Wave::Frame(FromU8(*p), FromU8(*second));
    case 16: return Wave::Frame(FromS16(p), FromS16(second));
    default: return Wave::Frame(FromF32(p), FromF32(second));
  }
}

bool Readable(const Format& f) {
  if (f.channels != 1 && f.channels != 2) return false;
  return f.bitsPerSample == 8 || f.bitsPerSample == 16 || (f.bitsPerSample == 32 && f.tag == 3);
}

// Reads `frames` frames into the wave's own samples: 16-bit stereo, the wave's own layout,
// straight in; other layouts through a small buffer. The file's bytes are never held whole beside
// the wave, which would double the memory of a long file.
bool ReadFrames(ChunkReader& in, const Format& format, std::uint64_t frames, Wave& wave) {
  wave.samples.resize(static_cast<std::size_t>(frames));
  if (format.bitsPerSample == 16 && format.channels == 2)
    return in.read(wave.samples.data(), frames * 4);  // this platform is little-endian, like the format
  const std::uint64_t frameBytes = std::uint64_t{format.channels} * (format.bitsPerSample / 8);
  constexpr std::uint64_t kPieceFrames = 16384;
  std::vector<std::uint8_t> piece(static_cast<std::size_t>(kPieceFrames * frameBytes));
  for (std::uint64_t done = 0; done < frames;) {
    const std::uint64_t count = std::min(kPieceFrames, frames - done);
    if (!in.read(piece.data(), count * frameBytes)) return false;
    for (std::uint64_t i = 0; i < count; ++i)
      wave.samples[static_cast<std::size_t>(done + i)] = ConvertFrame(piece.data() + i * frameBytes, format);
    done += count;
  }
  return true;
}

}  // namespace

Wave ReadWav(BinaryReader& file) {
  ChunkReader in(file);
  std::uint8_t riff[12];
  if (!in.read(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return {};
  const auto format = ReadFormat(in);
  if (!format || !Readable(*format)) return {};
  const auto data = in.find("data");
  if (!data) return {};

  const std::uint64_t frameBytes = std::uint64_t{format->channels} * (format->bitsPerSample / 8);
  // A data chunk may claim more than the file holds (writers that stream leave it at its
  // largest); only what is there is read, and that is checked before anything is allocated.
  const std::uint64_t frames = std::min<std::uint64_t>(data->size, in.left()) / frameBytes;
  if (frames > kMaxFileFrames) {
    LogTooLong(file.path());
    return {};
  }
  Wave wave;
  wave.setSampleRate(format->sampleRate);
  if (!ReadFrames(in, *format, frames, wave)) return {};
  return wave;
}

bool WriteFileWhole(const String& path, const std::function<bool(std::FILE*)>& write) {
  return ReplaceFileWith(ToPath(FileSystem::FullPath(path)), write);
}

bool WriteWav(const Wave& wave, const String& path) {
  const std::uint64_t dataBytes = std::uint64_t{wave.length()} * 4;
  if (wave.isEmpty() || dataBytes + 36 > 0xFFFFFFFFu) return false;

  std::uint8_t header[44];
  auto put16 = [&](int at, std::uint16_t v) { header[at] = v & 0xFF; header[at + 1] = v >> 8; };
  auto put32 = [&](int at, std::uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
  std::memcpy(header, "RIFF", 4);
  put32(4, static_cast<std::uint32_t>(36 + dataBytes));
  std::memcpy(header + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 2);
  put32(24, wave.sampleRate());
  put32(28, wave.sampleRate() * 4);
  put16(32, 4);
  put16(34, 16);
  std::memcpy(header + 36, "data", 4);
  put32(40, static_cast<std::uint32_t>(dataBytes));

  // Frames are stored as they lie in memory: this platform is little-endian, like the format.
  const bool written = WriteFileWhole(path, [&](std::FILE* file) {
    return std::fwrite(header, 1, sizeof header, file) == sizeof header &&
           std::fwrite(wave.samples.data(), 4, wave.length(), file) == wave.length();
  });
  if (!written) Log(LogLevel::Fail, u"Wave::save() : ファイル\"" + path + u"\" に書き込めませんでした。");
  return written;
}

}  // namespace vxl::wavefile
