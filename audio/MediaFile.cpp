// AAC (M4A and ADTS), WMA, FLAC and Opus files through FFmpeg. FFmpeg only ever sees the bytes of
// the file the engine opened: its own file and network access stays shut, since a hostile file
// (an MP4 reference, an HLS playlist) could otherwise make it open other paths or URLs.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "audio/WaveFiles.hpp"
#include "vxl/BinaryReader.hpp"

namespace vxl::wavefile {
namespace {

// The containers: MP4/M4A (and its family), ASF (WMA), FLAC, Ogg (Opus) and raw ADTS AAC.
constexpr const char* kFormats = "mov,asf,flac,ogg,aac";
constexpr std::array kCodecs = {AV_CODEC_ID_AAC,   AV_CODEC_ID_ALAC,  AV_CODEC_ID_FLAC,
                                AV_CODEC_ID_OPUS,  AV_CODEC_ID_VORBIS, AV_CODEC_ID_MP3,
                                AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAV2, AV_CODEC_ID_WMAPRO,
                                AV_CODEC_ID_WMALOSSLESS};
constexpr int kIoBytes = 1 << 16;

int ReadPacket(void* opaque, std::uint8_t* buffer, int bytes) {
  const std::int64_t got = static_cast<FileSource*>(opaque)->read(buffer, bytes);
  return got > 0 ? static_cast<int>(got) : AVERROR_EOF;
}

std::int64_t SeekPacket(void* opaque, std::int64_t offset, int whence) {
  auto* source = static_cast<FileSource*>(opaque);
  if (whence & AVSEEK_SIZE) return source->size();
  const std::int64_t pos = source->seek(offset, whence & ~AVSEEK_FORCE);
  return pos < 0 ? AVERROR(EIO) : pos;
}

// Every other file a demuxer asks for is refused.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

struct IoDeleter {
  void operator()(AVIOContext* io) const {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
struct FormatDeleter {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerDeleter {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

bool Allowed(AVCodecID id) { return std::find(kCodecs.begin(), kCodecs.end(), id) != kCodecs.end(); }

// The stream's declared length in frames at its own rate; 0 when unknown.
std::int64_t DeclaredFrames(const AVFormatContext& format, const AVStream& stream, int rate) {
  if (stream.duration > 0 && stream.time_base.den > 0)
    return av_rescale_q(stream.duration, stream.time_base, AVRational{1, rate});
  if (format.duration > 0) return av_rescale(format.duration, rate, AV_TIME_BASE);
  return 0;
}

class MediaDecoder {
 public:
  MediaDecoder(BinaryReader& file, const String& path) : m_source(file), m_path(path) {}

  ReadResult run() {
    if (!openInput() || !openDecoder()) return {{}, ReadOutcome::Unreadable};
    const int rate = m_codec->sample_rate;
    if (DeclaredFrames(*m_format, *m_format->streams[m_stream], rate) > static_cast<std::int64_t>(kMaxFileFrames)) {
      LogTooLong(m_path);
      return {{}, ReadOutcome::TooLong};
    }
    m_wave.setSampleRate(static_cast<std::uint32_t>(std::min(rate, 0x7FFFFFFF)));
    if (!openResampler()) return {{}, ReadOutcome::Unreadable};
    const ReadOutcome outcome = decodeAll();
    if (outcome != ReadOutcome::Read) return {{}, outcome};
    if (m_wave.isEmpty()) return {{}, ReadOutcome::Unreadable};
    return {std::move(m_wave), ReadOutcome::Read};
  }

 private:
  bool openInput() {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBytes));
    if (!buffer) return false;
    m_io.reset(avio_alloc_context(buffer, kIoBytes, 0, &m_source, &ReadPacket, nullptr, &SeekPacket));
    if (!m_io) {
      av_free(buffer);
      return false;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format) return false;
    format->pb = m_io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = &RefuseOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    av_dict_set(&options, "protocol_blacklist", "all", 0);
    // On failure FFmpeg frees the context itself.
    const int opened = avformat_open_input(&format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return false;
    m_format.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    m_stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return m_stream >= 0;
  }

  bool openDecoder() {
    const AVCodecParameters* parameters = m_format->streams[m_stream]->codecpar;
    if (!Allowed(parameters->codec_id)) return false;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) return false;
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec || avcodec_parameters_to_context(m_codec.get(), parameters) < 0) return false;
    // One thread: the waves are decoded on the caller's thread, as the other readers do.
    m_codec->thread_count = 1;
    if (avcodec_open2(m_codec.get(), codec, nullptr) < 0) return false;
    return m_codec->sample_rate > 0 && m_codec->ch_layout.nb_channels > 0;
  }

  // 16-bit stereo at the stream's rate, within the rates a wave takes. One channel is written to
  // both as it is (FFmpeg would lower it by 3 dB); more are mixed down to two.
  bool openResampler() {
    m_rate = m_codec->sample_rate;
    m_channels = m_codec->ch_layout.nb_channels;
    m_sampleFormat = m_codec->sample_fmt;
    m_mono = m_channels == 1;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    if (m_mono) out = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, static_cast<int>(m_wave.sampleRate()),
                            &m_codec->ch_layout, m_codec->sample_fmt, m_codec->sample_rate, 0, nullptr) < 0)
      return false;
    m_resampler.reset(resampler);
    return swr_init(resampler) >= 0;
  }

  ReadOutcome decodeAll() {
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame) return ReadOutcome::Unreadable;
    // Till the end, or a file cut short, whose decoded part stays. A damaged packet is skipped,
    // as players do; the output is drained after every packet, so a refusal is never "full".
    while (av_read_frame(m_format.get(), packet.get()) >= 0) {
      if (packet->stream_index == m_stream) avcodec_send_packet(m_codec.get(), packet.get());
      av_packet_unref(packet.get());
      const ReadOutcome received = receive(*frame);
      if (received != ReadOutcome::Read) return received;
    }
    avcodec_send_packet(m_codec.get(), nullptr);
    const ReadOutcome received = receive(*frame);
    if (received != ReadOutcome::Read) return received;
    return append(nullptr, 0);
  }

  ReadOutcome receive(AVFrame& frame) {
    while (avcodec_receive_frame(m_codec.get(), &frame) >= 0) {
      // A stream whose layout or rate changes midway is not one wave.
      const bool changed = frame.sample_rate != m_rate || frame.ch_layout.nb_channels != m_channels ||
                           frame.format != m_sampleFormat;
      if (changed) {
        av_frame_unref(&frame);
        return ReadOutcome::Unreadable;
      }
      const ReadOutcome appended = append(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
      av_frame_unref(&frame);
      if (appended != ReadOutcome::Read) return appended;
    }
    return ReadOutcome::Read;
  }

  // Converts `count` input frames (none: what the resampler still holds) onto the wave.
  ReadOutcome append(const std::uint8_t** input, int count) {
    const int room = swr_get_out_samples(m_resampler.get(), count);
    if (room < 0) return ReadOutcome::Unreadable;
    if (m_wave.length() + static_cast<std::size_t>(room) > kMaxFileFrames + std::size_t{1}) {
      LogTooLong(m_path);
      return ReadOutcome::TooLong;
    }
    const std::size_t at = m_wave.length();
    const std::size_t values = m_mono ? static_cast<std::size_t>(room) : 0;
    m_scratch.resize(values);
    m_wave.samples.resize(at + static_cast<std::size_t>(room));
    std::uint8_t* out = m_mono ? reinterpret_cast<std::uint8_t*>(m_scratch.data())
                               : reinterpret_cast<std::uint8_t*>(m_wave.samples.data() + at);
    const int got = swr_convert(m_resampler.get(), &out, room, input, count);
    if (got < 0) return ReadOutcome::Unreadable;
    m_wave.samples.resize(at + static_cast<std::size_t>(got));
    if (m_mono)
      for (int i = 0; i < got; ++i) m_wave.samples[at + i] = Wave::Frame(m_scratch[i], m_scratch[i]);
    if (m_wave.length() > kMaxFileFrames) {
      LogTooLong(m_path);
      return ReadOutcome::TooLong;
    }
    return ReadOutcome::Read;
  }

  FileSource m_source;
  const String& m_path;
  // Declared in the order of their use, so they go in the reverse.
  std::unique_ptr<AVIOContext, IoDeleter> m_io;
  std::unique_ptr<AVFormatContext, FormatDeleter> m_format;
  std::unique_ptr<AVCodecContext, CodecDeleter> m_codec;
  std::unique_ptr<SwrContext, ResamplerDeleter> m_resampler;
  int m_stream = -1;
  // The input's layout as the resampler was set up for it.
  int m_rate = 0, m_channels = 0, m_sampleFormat = 0;
  bool m_mono = false;
  Wave m_wave;
  std::vector<std::int16_t> m_scratch;
};

}  // namespace

bool MediaLibraryReady() {
  for (const char* name : {"mov", "asf", "flac", "ogg", "aac"})
    if (!av_find_input_format(name)) return false;
  for (const AVCodecID id : {AV_CODEC_ID_AAC, AV_CODEC_ID_WMAV2, AV_CODEC_ID_FLAC, AV_CODEC_ID_OPUS})
    if (!avcodec_find_decoder(id)) return false;
  return true;
}

ReadResult ReadMedia(BinaryReader& file, const String& path) {
  // FFmpeg's own messages would repeat, frame by frame, what the engine logs once.
  av_log_set_level(AV_LOG_QUIET);
  MediaDecoder decoder(file, path);
  return decoder.run();
}

}  // namespace vxl::wavefile
