// Waves: made silent, as tones, from functions of time, or from files; saved as files.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/WaveFiles.hpp"
#include "vxl/BinaryReader.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
namespace {

// The ASF header object's identifier as stored: the first bytes of every WMA file.
constexpr std::array<std::uint8_t, 16> kAsfHeader = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                     0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// A frame count asked for by the caller, or nothing when it cannot be held.
bool FitsWave(double count) { return count >= 0.0 && count <= static_cast<double>(Wave::kMaxFrames); }

void LogTooLong() { Log(LogLevel::Fail, "Wave: 長さが扱える範囲を超えています。"); }

void LogUnreadable(const String& path, const char* kind) {
  Log(LogLevel::Fail, u"Wave::load() : ファイル\"" + path + u"\" は " + Utf8ToString(kind) +
                          u" 形式のため読み込めません。");
}

void LogDamaged(const String& path, const char* kind) {
  Log(LogLevel::Fail, u"Wave::load() : ファイル\"" + path + u"\" を " + Utf8ToString(kind) +
                          u" ファイルとして読み込めませんでした。");
}

// The compressed kinds other than Ogg Vorbis, named as the log names them.
enum class Compressed : std::uint8_t { None, Mp3, Aac, Wma, Flac, Opus };

const char* KindName(Compressed kind) {
  switch (kind) {
    case Compressed::Mp3: return "MP3";
    case Compressed::Aac: return "AAC";
    case Compressed::Wma: return "WMA";
    case Compressed::Flac: return "FLAC";
    case Compressed::Opus: return "Opus";
    case Compressed::None: break;
  }
  return "";
}

// By the first bytes where they tell, else by the extension.
Compressed DetectCompressed(const std::array<std::uint8_t, 64>& head, std::size_t got, const String& path) {
  const auto at = [&](std::size_t offset, const char* text) {
    const std::size_t n = std::strlen(text);
    return offset + n <= got && std::memcmp(head.data() + offset, text, n) == 0;
  };
  if (got >= kAsfHeader.size() && std::equal(kAsfHeader.begin(), kAsfHeader.end(), head.begin()))
    return Compressed::Wma;
  if (at(0, "fLaC")) return Compressed::Flac;
  if (at(0, "OggS") && at(28, "OpusHead")) return Compressed::Opus;
  if (at(4, "ftyp")) return Compressed::Aac;
  const String extension = FileSystem::Extension(path);
  if (extension == u"m4a" || extension == u"mp4" || extension == u"aac") return Compressed::Aac;
  if (extension == u"wma") return Compressed::Wma;
  if (extension == u"flac") return Compressed::Flac;
  if (extension == u"opus") return Compressed::Opus;
  if (at(0, "ID3") || extension == u"mp3") return Compressed::Mp3;
  return Compressed::None;
}

Wave ReadCompressed(BinaryReader& file, const String& path, Compressed kind) {
  wavefile::ReadResult result =
      kind == Compressed::Mp3 ? wavefile::ReadMp3(file, path) : wavefile::ReadMedia(file, path);
  switch (result.outcome) {
    case wavefile::ReadOutcome::Read: return std::move(result.wave);
    case wavefile::ReadOutcome::NoLibrary: LogUnreadable(path, KindName(kind)); break;
    case wavefile::ReadOutcome::Unreadable: LogDamaged(path, KindName(kind)); break;
    case wavefile::ReadOutcome::TooLong: break;  // logged by the reader
  }
  return {};
}

}  // namespace

std::int16_t Wave::SampleValue(double amplitude) {
  const double scaled = amplitude * 32767.0;
  // Only products that truncate into the 32-bit range convert; NaN fails both tests.
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0;
  const auto wide = static_cast<std::int32_t>(scaled);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(wide) & 0xFFFF));
}

void Wave::setSampleRate(std::uint32_t rate) { m_sampleRate = std::clamp(rate, kMinSampleRate, kMaxSampleRate); }

Wave::Wave(std::size_t count, std::uint32_t sampleRate) {
  setSampleRate(sampleRate);
  if (count > kMaxFrames) {
    LogTooLong();
    return;
  }
  samples.assign(count, 0);
}

Wave::Wave(std::size_t count, std::uint32_t sampleRate, double frequency) : Wave(count, sampleRate) {
  const double step = 2.0 * std::numbers::pi * frequency / m_sampleRate;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::int16_t v = SampleValue(std::sin(step * static_cast<double>(i)));
    samples[i] = Frame(v, v);
  }
}

Wave::Wave(double duration, const std::function<double(double)>& function, std::uint32_t sampleRate) {
  setSampleRate(sampleRate);
  const double count = std::trunc(static_cast<double>(sampleRate) * duration);
  if (!FitsWave(count)) {
    if (!(duration <= 0.0)) LogTooLong();  // a negative or zero duration is simply nothing
    return;
  }
  samples.resize(static_cast<std::size_t>(count));
  // Time steps use the rate asked for, so the function sees the times the caller meant.
  const double step = 1.0 / static_cast<double>(sampleRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::int16_t v = SampleValue(function(static_cast<double>(i) * step));
    samples[i] = Frame(v, v);
  }
}

Wave::Wave(const String& path) : Wave(load(path)) {}

Wave Wave::load(const String& path) {
  BinaryReader file;
  if (!file.open(path)) {
    Log(LogLevel::Fail, u"Wave::load() : ファイル\"" + path + u"\" を開けませんでした。");
    return {};
  }
  // Up to 64 bytes, so that an Ogg stream's first packet tells Opus from Vorbis; fewer than 16
  // is no sound file at all.
  std::array<std::uint8_t, 64> head{};
  const auto got = static_cast<std::size_t>(std::max<std::int64_t>(
      file.read(head.data(), static_cast<std::int64_t>(std::min<std::uint64_t>(head.size(), file.size()))), 0));
  if (got < 16) return {};
  file.setPos(0);

  if (std::memcmp(head.data(), "RIFF", 4) == 0) return wavefile::ReadWav(file);
  const Compressed kind = DetectCompressed(head, got, path);
  if (kind == Compressed::None && std::memcmp(head.data(), "Ogg", 3) == 0) {
    file.close();
    return wavefile::ReadOgg(path);
  }
  if (kind == Compressed::None) return {};
  return ReadCompressed(file, path, kind);
}

bool Wave::save(const String& path, int format) const {
  if (isEmpty()) return false;
  if (format == 0) {
    const String extension = FileSystem::Extension(path);
    if (extension == u"wav") format = 1;
    if (extension == u"ogg") format = 2;
    if (extension == u"mp3") format = 3;
    if (extension == u"m4a") format = 4;
    if (extension == u"wma") format = 5;
  }
  if (format == 2) return wavefile::WriteOgg(*this, path);
  if (format >= 3 && format <= 5) {
    Log(LogLevel::Fail, u"Wave::save() : ファイル\"" + path + u"\" の形式では保存できません。");
    return false;
  }
  return wavefile::WriteWav(*this, path);
}

}  // namespace vxl
