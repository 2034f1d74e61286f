// Waves: made silent, as tones, from functions of time, or from files; saved as files.
#include <algorithm>
#include <array>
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
  std::array<std::uint8_t, 16> head{};
  if (file.read(head.data(), head.size()) != static_cast<std::int64_t>(head.size())) return {};
  file.setPos(0);

  if (std::memcmp(head.data(), "RIFF", 4) == 0) return wavefile::ReadWav(file);
  if (std::memcmp(head.data(), "Ogg", 3) == 0) {
    file.close();
    return wavefile::ReadOgg(path);
  }
  if (head == kAsfHeader) {
    LogUnreadable(path, "WMA");
    return {};
  }
  const String extension = FileSystem::Extension(path);
  if (extension == u"mp3") LogUnreadable(path, "MP3");
  if (extension == u"m4a") LogUnreadable(path, "AAC");
  return {};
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
