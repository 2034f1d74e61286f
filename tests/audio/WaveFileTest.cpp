/*
 * Tests the loading and saving of Wave against files built byte by byte in memory, using
 * little-endian helpers that put together RIFF chunks, fmt bodies and sample data. Each case
 * writes its file into a fresh folder, loads it, and compares the 16-bit stereo frames and the
 * sample rate that result. Broken or unsupported files must give an empty Wave, with or without a
 * log line as each case says. Saves must write exact headers, round-trip their frames, and fail
 * without leaving partial files. Ogg Vorbis streams are rewritten in place to test the length
 * limit checked before decoding, and FIFOs, folders and symbolic links test paths that are not
 * plain files.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RunFolder;
using test::StderrOf;
using test::WriteBytes;

// Low byte first, the order RIFF and Ogg headers use.
std::string Le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// Two 16-bit halves, low half first, e.g. 0x00010002 becomes 02 00 01 00.
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
// The float's IEEE bit pattern, copied with memcpy, written as a little-endian 32-bit value.
std::string F32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return Le32(bits);
}
// Each signed sample as its two's-complement 16 bits, little-endian.
std::string S16(std::initializer_list<std::int16_t> values) {
  std::string out;
  for (std::int16_t v : values) out += Le16(static_cast<std::uint16_t>(v));
  return out;
}

// A chunk with its pad byte after an odd-sized body.
std::string Chunk(const std::string& id, const std::string& body) {
  // The size field counts only the body; e.g. "abc" gives id, size 3, "abc" and one zero byte, 12
  // bytes in all.
  return id + Le32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// The 16-byte PCM fmt body, with `extension` appended after the bit depth, so Le16(0) makes it 18
// bytes. Block align is channels × bits / 8 and byte rate is rate × align: stereo 16-bit at 44100
// Hz gives 4 and 176400.
std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                const std::string& extension = "") {
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits) +
                           extension);
}
// The RIFF size counts "WAVE" and every chunk after it.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(4 + chunks.size()) + "WAVE" + chunks; }

using Frames = std::vector<std::uint32_t>;
// One stereo frame in Wave's packed form.
std::uint32_t F(std::int16_t left, std::int16_t right) { return Wave::Frame(left, right); }

// A file image with the frames and sample rate it must load as.
struct ReadCase {
  const char* name;
  std::string file;
  Frames frames;
  std::uint32_t sampleRate;
};

// Names the case in gtest output instead of printing the whole file image.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class WavRead : public testing::TestWithParam<ReadCase> {};

// The file is written and loaded in a fresh folder for each case.
TEST_P(WavRead, GivesTheFramesAndRate) {
  RunFolder folder(false);
  WriteBytes("in.wav", GetParam().file);
  const Wave wave(u"in.wav");
  EXPECT_EQ(wave.samples, GetParam().frames);
  EXPECT_EQ(wave.sampleRate(), GetParam().sampleRate);
}

// A quiet NaN, to check that float samples that are not numbers come out as silence.
const float kNaNf = std::numeric_limits<float>::quiet_NaN();

// 8-bit samples are unsigned around 128, so 0x80 is 0, 0xFF is (255 − 128) × 256 = 32512 and 0x00
// is −32768; mono goes to both channels. Float 0.5 reads as 16383 and −1.0 as −32767, a rate of
// 1,000,000 is clamped to 192000, chunks before or between fmt and data are skipped along with
// their pad bytes, and a data size past the file's end keeps only the whole frames there: of five
// samples, two frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavRead,
    testing::Values(
        ReadCase{"EightBitMono", Riff(Fmt(1, 1, 8000, 8) + Chunk("data", std::string("\x80\xFF\x00", 3))),
                 {F(0, 0), F(32512, 32512), F(-32768, -32768)}, 8000},
        ReadCase{"EightBitStereo", Riff(Fmt(1, 2, 11025, 8) + Chunk("data", std::string("\x00\xFF", 2))),
                 {F(-32768, 32512)}, 11025},
        ReadCase{"SixteenBitMono", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", S16({1000, -2}))),
                 {F(1000, 1000), F(-2, -2)}, 22050},
        ReadCase{"SixteenBitStereo", Riff(Fmt(1, 2, 44100, 16) + Chunk("data", S16({1, -1, 32767, -32768}))),
                 {F(1, -1), F(32767, -32768)}, 44100},
        ReadCase{"FloatStereo",
                 Riff(Fmt(3, 2, 48000, 32) + Chunk("data", F32(0.5f) + F32(-1.0f) + F32(kNaNf) + F32(1e6f))),
                 {F(16383, -32767), F(0, 0)}, 48000},
        ReadCase{"FloatMono", Riff(Fmt(3, 1, 48000, 32) + Chunk("data", F32(-0.5f))), {F(-16383, -16383)}, 48000},
        ReadCase{"RateOutOfRangeIsClamped", Riff(Fmt(1, 2, 1000000, 16) + Chunk("data", S16({5, 6}))),
                 {F(5, 6)}, 192000},
        ReadCase{"OddListChunkWithPadBeforeFmt",
                 Riff(Chunk("LIST", "abc") + Fmt(1, 2, 44100, 16) + Chunk("data", S16({7, 8}))), {F(7, 8)}, 44100},
        ReadCase{"OddChunkBetweenFmtAndData",
                 Riff(Fmt(1, 2, 44100, 16) + Chunk("junk", "x") + Chunk("data", S16({7, 8}))), {F(7, 8)}, 44100},
        ReadCase{"FmtOf18Bytes", Riff(Fmt(1, 2, 44100, 16, Le16(0)) + Chunk("data", S16({3, 4}))), {F(3, 4)},
                 44100},
        ReadCase{"FmtOf40BytesExtensible",
                 Riff(Fmt(0xFFFE, 2, 44100, 16, Le16(22) + std::string(22, '\x01')) + Chunk("data", S16({3, 4}))),
                 {F(3, 4)}, 44100},
        // Sizes larger than the file: only the whole frames that are there.
        ReadCase{"DataClaimsFourGiB",
                 Riff(Fmt(1, 2, 44100, 16)) + "data" + Le32(0xFFFFFFFF) + S16({1, 2, 3, 4, 5}), {F(1, 2), F(3, 4)},
                 44100}),
    [](const auto& info) { return std::string(info.param.name); });

// A file image that must not load.
struct BadCase {
  const char* name;
  std::string file;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class WavReject : public testing::TestWithParam<BadCase> {};

// The Wave is loaded through Wave::load into a default one, and stderr must stay empty.
TEST_P(WavReject, GivesAnEmptyWaveQuietly) {
  RunFolder folder(false);
  WriteBytes("in.wav", GetParam().file);
  Wave wave;
  const std::string log = StderrOf([&] { wave = Wave::load(u"in.wav"); });
  EXPECT_TRUE(wave.isEmpty());
  EXPECT_EQ(log, "");
}

// Each case fails on one part: too short for a header, no WAVE tag, no fmt, an fmt shorter than 16
// bytes, no data, data shorter than one frame, 24-bit or 32-bit integer samples, three or zero
// channels, a chunk size that skips past the end, or an "OggS" start with nothing decodable after
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavReject,
    testing::Values(BadCase{"ZeroBytes", ""}, BadCase{"FifteenBytes", "RIFF" + Le32(16) + "WAVEfmt"},
                    BadCase{"NotWave", Riff("").replace(8, 4, "AVI ") + Fmt(1, 2, 44100, 16)},
                    BadCase{"NoFmt", Riff(Chunk("data", S16({1, 2})))},
                    BadCase{"FmtOf14Bytes", Riff(Chunk("fmt ", std::string(14, '\x01')) + Chunk("data", S16({1, 2})))},
                    BadCase{"NoData", Riff(Fmt(1, 2, 44100, 16) + Chunk("LIST", "abcd"))},
                    BadCase{"DataShorterThanAFrame", Riff(Fmt(1, 2, 44100, 16)) + "data" + Le32(4) + "ab"},
                    BadCase{"TwentyFourBit", Riff(Fmt(1, 2, 44100, 24) + Chunk("data", std::string(6, '\0')))},
                    BadCase{"ThreeChannels", Riff(Fmt(1, 3, 44100, 16) + Chunk("data", std::string(6, '\0')))},
                    BadCase{"ZeroChannels", Riff(Fmt(1, 0, 44100, 16) + Chunk("data", std::string(4, '\0')))},
                    BadCase{"ThirtyTwoBitIntegers", Riff(Fmt(1, 2, 44100, 32) + Chunk("data", std::string(8, '\0')))},
                    BadCase{"ChunkSkipPastTheEnd",
                            Riff("LIST" + Le32(0xFFFFFFF0) + "ab" + Fmt(1, 2, 44100, 16) + Chunk("data", S16({1, 2})))},
                    BadCase{"BrokenOgg", "OggS" + std::string(200, '\x11')}),
    [](const auto& info) { return std::string(info.param.name); });

// Two frames at 22050 Hz: the RIFF size 44 is 4 for "WAVE", 24 for the fmt chunk and 16 for the
// data chunk, and the byte rate is 22050 × 4 = 88200; the samples are written as they are held.
TEST(WavWrite, ExactHeaderAndFramesAsInMemory) {
  RunFolder folder(false);
  Wave wave(2, 22050);
  wave.samples = {F(1, -1), F(0x1234, 0x5678)};
  ASSERT_TRUE(wave.save(u"out.wav"));
  const std::string expected = "RIFF" + Le32(44) + "WAVEfmt " + Le32(16) + Le16(1) + Le16(2) + Le32(22050) +
                               Le32(88200) + Le16(4) + Le16(16) + "data" + Le32(8) + S16({1, -1, 0x1234, 0x5678});
  EXPECT_EQ(ReadBytes("out.wav"), expected);
}

TEST(WavWrite, RoundTripKeepsFramesAndRate) {
  RunFolder folder(false);
  // The first 0.1 s runs at 1.2 times full scale and the rest at −0.7, and every seventh frame is
  // then replaced by its index on the left and −1 on the right, so the comparison catches frames
  // out of place.
  Wave wave(0.25, [](double t) { return std::sin(2 * M_PI * 330 * t) * (t < 0.1 ? 1.2 : -0.7); }, 32000);
  for (std::size_t i = 0; i < wave.length(); i += 7) wave.samples[i] = F(static_cast<std::int16_t>(i), -1);
  ASSERT_TRUE(wave.save(u"sub/round.wav"));  // missing folders are made
  const Wave back(u"sub/round.wav");
  EXPECT_EQ(back.sampleRate(), 32000u);
  EXPECT_EQ(back.samples, wave.samples);
}

// An empty wave writes nothing, a folder path through a regular file cannot be made, and MP3, M4A
// and WMA names are refused; afterwards the folder holds only "file".
TEST(WavWrite, NothingToWriteOrNowhereToWriteIsFalse) {
  RunFolder folder(false);
  EXPECT_FALSE(Wave().save(u"empty.wav"));
  EXPECT_FALSE(fs::exists("empty.wav"));
  WriteBytes("file", "x");
  EXPECT_FALSE(Wave(10).save(u"file/inside.wav"));
  for (const char16_t* path : {u"a.mp3", u"a.m4a", u"a.wma"}) EXPECT_FALSE(Wave(10).save(path));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"file"});
}

// A disk that fills up midway: the save fails and the earlier file stays as it was.
TEST(WavWrite, FailedWriteLeavesNoPartialFile) {
  // With SIGXFSZ ignored, writing past RLIMIT_FSIZE fails the write call instead of ending the
  // process. The 4096-byte limit is below the 40000 bytes of 10000 stereo frames, and it is put
  // back before any EXPECT runs, so the checks run without it. A failed save must leave neither a
  // new file nor a changed kept.wav.
  RunFolder folder(false);
  WriteBytes("kept.wav", "old");
  signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool newSaved = Wave(10000).save(u"new.wav");
  const bool keptSaved = Wave(10000).save(u"kept.wav");
  const bool oggSaved = Wave(44100, 44100, 440.0).save(u"new.ogg");
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(newSaved);
  EXPECT_FALSE(keptSaved);
  EXPECT_FALSE(oggSaved);
  EXPECT_EQ(ReadBytes("kept.wav"), "old");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"kept.wav"});
}

// Upward zero crossings of the left channel, as a frequency.
double Frequency(const Wave& wave) {
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = 1; i < wave.length(); ++i)
    if (Wave::Left(wave.samples[i - 1]) < 0 && Wave::Left(wave.samples[i]) >= 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  return crossings < 2 ? 0 : (crossings - 1) * double(wave.sampleRate()) / double(last - first);
}

// Vorbis is lossy, so the round trip checks rate, exact length and pitch, not the frames
// themselves.
TEST(OggVorbis, RoundTripKeepsLengthRateAndPitch) {
  RunFolder folder(false);
  const Wave tone(1.0, [](double t) { return 0.5 * std::sin(2 * M_PI * 523.25 * t); }, 48000);
  ASSERT_TRUE(tone.save(u"tone.ogg"));
  EXPECT_EQ(ReadBytes("tone.ogg").substr(0, 4), "OggS");
  const Wave back(u"tone.ogg");
  EXPECT_EQ(back.sampleRate(), 48000u);
  EXPECT_EQ(back.length(), tone.length());
  EXPECT_NEAR(Frequency(back), 523.25, 2.0);
  // Format 2 writes Ogg Vorbis whatever the name says.
  ASSERT_TRUE(tone.save(u"tone.bin", 2));
  EXPECT_EQ(Wave(u"tone.bin").length(), tone.length());
}

// Lengths at, around and well under 4096 frames must come back exact; from 1000 frames up, more
// than a quarter of the left samples above 16000 shows the tone itself survived, while the single
// frame is checked for length only.
TEST(OggVorbis, WavesOfOneBlockOrLessKeepEveryFrame) {
  RunFolder folder(false);
  for (std::size_t frames : {1u, 1000u, 4096u, 4097u}) {
    const Wave tone(frames, 44100, 1000.0);
    ASSERT_TRUE(tone.save(u"short.ogg")) << frames;
    const Wave back(u"short.ogg");
    EXPECT_EQ(back.length(), frames);
    int loud = 0;
    for (std::uint32_t f : back.samples) loud += std::abs(Wave::Left(f)) > 16000;
    if (frames >= 1000) {
      EXPECT_GT(loud, static_cast<int>(frames / 4)) << frames;
    }
  }
}

// Ogg's page checksum: CRC-32 of polynomial 0x04C11DB7, unreflected, over the page with its
// checksum field zero.
std::uint32_t OggChecksum(std::string_view page) {
  // Starts at 0 with no final inversion; each byte goes into the top eight bits and is shifted out
  // bit by bit, feeding the polynomial back in whenever a 1 leaves bit 31.
  std::uint32_t crc = 0;
  for (const char byte : page) {
    crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(byte)) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// The stream's last page made to declare `frames` as the stream's length (its granule
// position), as a file of long silence does, checksum mended.
void DeclareLength(std::string& ogg, std::uint64_t frames) {
  // Pages are walked by their 27-byte headers: byte 26 is the segment count and the segment
  // table's bytes add up to the body length. The loop stops once fewer than 27 bytes are left,
  // with `last` at the final page's start. The granule position, bytes 6 … 13, is written
  // little-endian, and the checksum field, bytes 22 … 25, is zeroed before the CRC is taken and
  // then overwritten with it.
  std::size_t last = 0;
  for (std::size_t at = 0; at + 27 <= ogg.size();) {
    last = at;
    const auto segments = static_cast<unsigned char>(ogg[at + 26]);
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(ogg[at + 27 + i]);
    at += 27 + segments + body;
  }
  const std::size_t segments = static_cast<unsigned char>(ogg[last + 26]);
  std::size_t end = last + 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) end += static_cast<unsigned char>(ogg[last + 27 + i]);
  for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<char>(frames >> (8 * i));
  ogg.replace(last + 22, 4, 4, '\0');
  ogg.replace(last + 22, 4, Le32(OggChecksum(std::string_view(ogg).substr(last, end - last))));
}

// A small file can stand for gigabytes of silence: the length the stream declares is checked
// before anything is decoded, and a wave past 1 GiB of 16-bit stereo is refused with a log line.
TEST(OggVorbis, DeclaredLengthPastTheBudgetIsRefusedBeforeDecoding) {
  // 441000 frames is ten seconds at 44100 Hz. Declaring the true length first shows that the
  // rewrite alone keeps the file loadable; 2^28 + 1 frames is then one frame past the budget.
  RunFolder folder(false);
  // Pages of their own for the start and the end of the stream, as in a long file.
  ASSERT_TRUE(Wave(441000, 44100, 440.0).save(u"tone.ogg"));
  std::string ogg = ReadBytes("tone.ogg");
  DeclareLength(ogg, 441000);  // the checksum mending itself keeps a loadable file
  WriteBytes("same.ogg", ogg);
  EXPECT_EQ(Wave(u"same.ogg").length(), 441000u);
  DeclareLength(ogg, (std::uint64_t{1} << 28) + 1);
  WriteBytes("long.ogg", ogg);
  Wave wave;
  const std::string log = StderrOf([&] { wave = Wave(u"long.ogg"); });
  EXPECT_TRUE(wave.isEmpty());
  EXPECT_NE(log.find("[1] Wave::load() : ファイル\"long.ogg\""), std::string::npos) << log;
}

// Fixtures made with libvorbisenc: 2,205 frames of 441 Hz at 22,050 Hz in one channel, and a
// stream of three channels.
TEST(OggVorbis, OneChannelGoesToBothAndThreeChannelsAreRefused) {
  // VXL_SOURCE_DIR gives the fixtures' path in the source tree. Every frame of the mono stream has
  // equal left and right.
  const Wave mono(Utf8ToString(VXL_SOURCE_DIR "/tests/audio/data/mono.ogg"));
  EXPECT_EQ(mono.sampleRate(), 22050u);
  ASSERT_EQ(mono.length(), 2205u);
  for (std::uint32_t f : mono.samples) ASSERT_EQ(Wave::Left(f), Wave::Right(f));
  EXPECT_NEAR(Frequency(mono), 441.0, 5.0);
  EXPECT_TRUE(Wave(Utf8ToString(VXL_SOURCE_DIR "/tests/audio/data/three.ogg")).isEmpty());
}

// A file that cannot be opened logs its name, an MP3 is refused with a line naming MP3, and bytes
// of no known kind give an empty Wave with nothing logged.
TEST(WaveLoad, UnopenableAndUnsupportedFilesAreLogged) {
  RunFolder folder(false);
  std::string log = StderrOf([] { EXPECT_TRUE(Wave(u"missing.wav").isEmpty()); });
  EXPECT_NE(log.find("[1] Wave::load() : ファイル\"missing.wav\" を開けませんでした。\n"), std::string::npos) << log;
  WriteBytes("song.mp3", std::string(64, '\xFF'));
  log = StderrOf([] { EXPECT_TRUE(Wave(u"song.mp3").isEmpty()); });
  EXPECT_NE(log.find("MP3"), std::string::npos) << log;
  WriteBytes("other.bin", std::string(64, 'x'));
  log = StderrOf([] { EXPECT_TRUE(Wave(u"other.bin").isEmpty()); });
  EXPECT_EQ(log, "");
}

// A WAV's samples are read whole: past 2^28 frames (1 GiB of 16-bit stereo) the file is refused
// with a log line before anything is allocated, however few bytes each frame takes.
TEST(WavLimits, FramesPastTheBudgetAreRefusedBeforeReading) {
  // 8-bit mono takes one byte per frame, so the data size field can hold 2^28 + 1 directly.
  // truncate() extends the file to its full length without writing it, and the refusal must come
  // from the declared size; the log line gives the limit, 268435456 = 2^28.
  RunFolder folder(false);
  const std::uint64_t frames = (std::uint64_t{1} << 28) + 1;
  WriteBytes("long.wav", Riff(Fmt(1, 1, 8000, 8)) + "data" + Le32(static_cast<std::uint32_t>(frames)));
  ASSERT_EQ(truncate("long.wav", static_cast<off_t>(fs::file_size("long.wav") + frames)), 0);  // sparse
  Wave wave;
  const std::string log = StderrOf([&] { wave = Wave::load(u"long.wav"); });
  EXPECT_TRUE(wave.isEmpty());
  EXPECT_NE(log.find("long.wav\" は長すぎるため読み込めません (268435456 サンプルまで)。"), std::string::npos) << log;
}

// Samples other than 16-bit stereo are converted piece by piece; every piece lands in its place.
TEST(WavLimits, LongConvertedFilesKeepEveryFrameInOrder) {
  // 40000 frames of 8-bit stereo, left byte i mod 251 and right byte i mod 7. Frames either side
  // of 16384, at 32768 and the last one are checked; e.g. frame 16383 has bytes 68 and 3, read as
  // (68 − 128) × 256 = −15360 and (3 − 128) × 256 = −32000.
  RunFolder folder(false);
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += {static_cast<char>(i % 251), static_cast<char>(i % 7)};
  WriteBytes("long8.wav", Riff(Fmt(1, 2, 8000, 8) + Chunk("data", bytes)));
  const Wave wave(u"long8.wav");
  ASSERT_EQ(wave.length(), 40000u);
  for (int i : {0, 16383, 16384, 32768, 39999})
    EXPECT_EQ(wave.samples[i], F(static_cast<std::int16_t>((i % 251 - 128) * 256), static_cast<std::int16_t>((i % 7 - 128) * 256)))
        << i;
}

// A FIFO nobody writes and a folder are refused at once, whatever their names say.
TEST(WaveLoad, PathsThatAreNotFilesAreRefusedWithoutWaiting) {
  // Opening a FIFO that no one writes to would block, so the path has to be refused without
  // opening it. Each Wave starts with 10 frames, so an empty result shows that load replaced it.
  RunFolder folder(false);
  ASSERT_EQ(mkfifo("fifo.wav", 0600), 0);
  ASSERT_EQ(mkfifo("fifo.ogg", 0600), 0);
  fs::create_directory("folder.wav");
  for (const char16_t* path : {u"fifo.wav", u"fifo.ogg", u"folder.wav"}) {
    Wave wave(10);
    const std::string log = StderrOf([&] { wave = Wave::load(path); });
    EXPECT_TRUE(wave.isEmpty());
    EXPECT_NE(log.find("は通常のファイルではないため読み込めません。"), std::string::npos) << log;
  }
}

// Saving over a symbolic link writes the file it names and keeps the link; the file keeps its mode.
TEST(WavWrite, SavingOverALinkOrAPrivateFileKeepsWhatTheFileWas) {
  // The target has mode 0600, and it must keep that mode after being saved through the link, while
  // link.wav stays a symbolic link.
  RunFolder folder(false);
  fs::create_directory("real");
  WriteBytes("real/target.wav", "old");
  fs::permissions("real/target.wav", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/target.wav", "link.wav");
  ASSERT_TRUE(Wave(10).save(u"link.wav"));
  EXPECT_TRUE(fs::is_symlink("link.wav"));
  EXPECT_EQ(Wave(u"real/target.wav").length(), 10u);
  EXPECT_EQ(fs::status("real/target.wav").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace vxl
