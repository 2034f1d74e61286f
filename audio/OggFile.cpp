// Ogg Vorbis files: decoded with vorbisfile, encoded with vorbisenc.
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "audio/WaveFiles.hpp"
#include "file/Paths.hpp"
#include "file/RegularFile.hpp"
#include "vxl/Log.hpp"

namespace vxl::wavefile {
namespace {

constexpr int kReadBytes = 4096;
constexpr std::size_t kBlockFrames = 4096;
// The caller's quality 80, on vorbisenc's scale.
constexpr float kQuality = 80 * 0.01f;

class OggInput {
 public:
  // Opened as the other readers open files, so that a FIFO or a device is refused, not waited on.
  explicit OggInput(const String& path) {
    const int fd = OpenRegularFile(ToPath(path));
    std::FILE* stream = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!stream) {
      if (fd >= 0) close(fd);
      return;
    }
    // On success the file belongs to vorbisfile, which closes it in ov_clear.
    opened = ov_open_callbacks(stream, &file, nullptr, 0, OV_CALLBACKS_DEFAULT) == 0;
    if (!opened) std::fclose(stream);
  }
  ~OggInput() {
    if (opened) ov_clear(&file);
  }
  OggInput(const OggInput&) = delete;
  OggInput& operator=(const OggInput&) = delete;

  OggVorbis_File file{};
  bool opened = false;
};

void Append(Wave& wave, const char* bytes, long count, int channels) {
  const std::size_t values = static_cast<std::size_t>(count) / 2;
  const std::size_t at = wave.samples.size();
  if (channels == 2) {
    wave.samples.resize(at + values / 2);
    std::memcpy(wave.samples.data() + at, bytes, values / 2 * 4);
    return;
  }
  wave.samples.resize(at + values);
  for (std::size_t i = 0; i < values; ++i) {
    std::int16_t v;
    std::memcpy(&v, bytes + i * 2, 2);
    wave.samples[at + i] = Wave::Frame(v, v);
  }
}

}  // namespace

void LogTooLong(const String& path) {
  Log(LogLevel::Fail, u"Wave::load() : ファイル\"" + path + u"\" は長すぎるため読み込めません (" +
                          Utf8ToString(std::to_string(kMaxFileFrames)) + u" サンプルまで)。");
}

Wave ReadOgg(const String& path) {
  OggInput in(path);
  if (!in.opened) return {};
  const vorbis_info* info = ov_info(&in.file, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) return {};
  const int channels = info->channels;

  // The declared length is checked before anything is decoded: silence compresses some thousand
  // times, so a small file can stand for gigabytes.
  const ogg_int64_t declared = ov_pcm_total(&in.file, -1);
  if (declared > static_cast<ogg_int64_t>(kMaxFileFrames)) {
    LogTooLong(path);
    return {};
  }
  Wave wave;
  wave.setSampleRate(info->rate > 0 ? static_cast<std::uint32_t>(std::min<long>(info->rate, 0x7FFFFFFF)) : 44100);
  // Reserved at once for a length that music compresses to (a tenth or so), so the wave is not
  // copied while it grows; a claim far beyond the file's bytes is not taken on trust.
  const ogg_int64_t fileBytes = ov_raw_total(&in.file, -1);
  if (declared > 0 && fileBytes > 0 && declared / 64 <= fileBytes)
    wave.samples.reserve(static_cast<std::size_t>(declared));
  char buffer[kReadBytes];
  for (;;) {
    int section = 0;
    const long got = ov_read(&in.file, buffer, kReadBytes, 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) return {};
    // A chained stream may change its layout midway; such a stream is not one wave.
    const vorbis_info* now = ov_info(&in.file, section);
    if (!now || now->channels != channels) return {};
    Append(wave, buffer, got, channels);
    // Where no length is declared (or it understates the stream), the decoding stops at the budget.
    if (wave.length() > kMaxFileFrames) {
      LogTooLong(path);
      return {};
    }
  }
  return wave;
}

namespace {

class OggEncoder {
 public:
  OggEncoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~OggEncoder() {
    if (streamReady) ogg_stream_clear(&stream);
    if (blockReady) vorbis_block_clear(&block);
    if (dspReady) vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  OggEncoder(const OggEncoder&) = delete;
  OggEncoder& operator=(const OggEncoder&) = delete;

  bool start(std::uint32_t sampleRate) {
    if (vorbis_encode_init_vbr(&info, 2, static_cast<long>(sampleRate), kQuality) != 0) return false;
    vorbis_comment_add_tag(&comment, "ENCODER", "");
    dspReady = vorbis_analysis_init(&dsp, &info) == 0;
    if (!dspReady) return false;
    blockReady = vorbis_block_init(&dsp, &block) == 0;
    if (!blockReady) return false;
    std::random_device random;
    streamReady = ogg_stream_init(&stream, static_cast<int>(random())) == 0;
    return streamReady;
  }

  bool writeHeaders(std::FILE* out) {
    ogg_packet id, comments, codebooks;
    if (vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks) != 0) return false;
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
      if (!writePage(out, page)) return false;
    return true;
  }

  // Hands `count` frames to the encoder (0: the end of the wave) and writes what is ready.
  bool encode(const std::uint32_t* frames, std::size_t count, std::FILE* out) {
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (std::size_t i = 0; i < count; ++i) {
        buffer[0][i] = Wave::Left(frames[i]) / 32768.0f;
        buffer[1][i] = Wave::Right(frames[i]) / 32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    return drain(out);
  }

 private:
  bool drain(std::FILE* out) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page) != 0) {
          if (!writePage(out, page)) return false;
          if (ogg_page_eos(&page)) return true;
        }
      }
    }
    return true;
  }

  static bool writePage(std::FILE* out, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) ==
               static_cast<std::size_t>(page.body_len);
  }

  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  bool dspReady = false, blockReady = false, streamReady = false;
};

}  // namespace

bool WriteOgg(const Wave& wave, const String& path) {
  if (wave.isEmpty()) return false;
  OggEncoder encoder;
  if (!encoder.start(wave.sampleRate())) {
    Log(LogLevel::Fail, "Wave::save() : Ogg Vorbis エンコーダの初期化に失敗しました。");
    return false;
  }
  const bool written = WriteFileWhole(path, [&](std::FILE* out) {
    if (!encoder.writeHeaders(out)) return false;
    // Every frame, the last partial block included.
    for (std::size_t at = 0; at < wave.length(); at += kBlockFrames) {
      const std::size_t count = std::min(kBlockFrames, wave.length() - at);
      if (!encoder.encode(wave.samples.data() + at, count, out)) return false;
    }
    return encoder.encode(nullptr, 0, out);
  });
  if (!written) Log(LogLevel::Fail, u"Wave::save() : ファイル\"" + path + u"\" に書き込めませんでした。");
  return written;
}

}  // namespace vxl::wavefile
