// MP3 (libmpg123), AAC, WMA, FLAC and Opus (FFmpeg) files read into waves. The files are made by
// the system's ffmpeg when the tests start; what the engine reads is compared with what the
// reference decoders (mpg123, ffmpeg) write for the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "MediaFiles.hpp"
#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::StderrOf;
using test::WriteBytes;

struct Format {
  const char* name;
  const char* file;
  const char* codec;
  int rate;
  int channels;
  std::uint32_t expectedRate;
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

const Format kFormats[] = {
    {"Mp3", "tones.mp3", "libmp3lame -b:a 128k", 44100, 2, 44100},
    {"Mp3Mono", "mono.mp3", "libmp3lame -b:a 64k", 22050, 1, 22050},
    {"M4a", "tones.m4a", "aac -b:a 128k", 44100, 2, 44100},
    {"M4aMono", "mono.m4a", "aac -b:a 64k", 22050, 1, 22050},
    {"Adts", "tones.aac", "aac -f adts", 48000, 2, 48000},
    {"Wma", "tones.wma", "wmav2 -b:a 128k", 44100, 2, 44100},
    {"Flac", "tones.flac", "flac", 44100, 2, 44100},
    {"Opus", "tones.opus", "libopus -b:a 96k", 48000, 2, 48000},
};

// One folder of files for the whole program, each made when a test first asks for it.
class Media : public testing::Test {
 public:
  static void SetUpTestSuite() {
    s_dir = fs::temp_directory_path() / ("voxil-media-" + std::to_string(getpid()));
    fs::create_directories(s_dir);
  }
  static void TearDownTestSuite() { fs::remove_all(s_dir); }

  static fs::path Made(const char* file) {
    const fs::path path = s_dir / file;
    for (const Format& f : kFormats) {
      if (!fs::exists(path) && std::string(f.file) == file) {
        EXPECT_TRUE(test::EncodeTones(path, f.codec, f.rate, f.channels, 1.0)) << f.name;
      }
    }
    return path;
  }
  static String PathOf(const fs::path& file) { return Utf8ToString(file.string()); }
  static inline fs::path s_dir;
};

class MediaFormat : public Media, public testing::WithParamInterface<Format> {};

int MaxDifference(const Wave& a, const Wave& b) {
  int most = 0;
  for (std::size_t i = 0; i < std::min(a.length(), b.length()); ++i) {
    most = std::max(most, std::abs(Wave::Left(a.samples[i]) - Wave::Left(b.samples[i])));
    most = std::max(most, std::abs(Wave::Right(a.samples[i]) - Wave::Right(b.samples[i])));
  }
  return most;
}

TEST_P(MediaFormat, DecodesToTheReferenceDecodersSamples) {
  const fs::path file = Made(GetParam().file);
  const fs::path reference = test::ReferenceWav(file);
  ASSERT_FALSE(reference.empty());
  std::string log;
  Wave wave;
  log = StderrOf([&] { wave = Wave(PathOf(file)); });
  EXPECT_EQ(log, "");
  const Wave expected(PathOf(reference));
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(wave.sampleRate(), GetParam().expectedRate);
  EXPECT_EQ(wave.length(), expected.length());
  EXPECT_LE(MaxDifference(wave, expected), 1);
  // The tones are there: loud, and the left one in both channels of a mono file.
  const auto loud = std::count_if(wave.samples.begin(), wave.samples.end(),
                                  [](std::uint32_t f) { return std::abs(Wave::Left(f)) > 16000; });
  EXPECT_GT(loud, static_cast<long>(wave.length() / 4));
  if (GetParam().channels == 1) {
    for (std::uint32_t f : wave.samples) ASSERT_EQ(Wave::Left(f), Wave::Right(f));
  }
}

// Cut inside the headers, a file gives an empty wave and one log line naming its kind; cut
// midway, either that or the part before the cut (players play what is there), never more.
TEST_P(MediaFormat, TruncatedFilesAreRefusedOrKeepTheirDecodedPart) {
  const fs::path file = Made(GetParam().file);
  const std::string bytes = ReadBytes(file);
  const Wave whole(PathOf(file));
  ASSERT_FALSE(whole.isEmpty());
  for (const std::size_t keep : {std::size_t{40}, std::size_t{300}, bytes.size() / 2, bytes.size() - 7}) {
    const fs::path cut = s_dir / (std::to_string(keep) + "-" + GetParam().file);
    WriteBytes(cut, bytes.substr(0, keep));
    Wave wave;
    const std::string log = StderrOf([&] { wave = Wave(PathOf(cut)); });
    fs::remove(cut);
    if (wave.isEmpty()) {
      EXPECT_NE(log.find("Wave::load()"), std::string::npos) << keep;
      continue;
    }
    EXPECT_LE(wave.length(), whole.length()) << keep;
    EXPECT_EQ(wave.sampleRate(), whole.sampleRate()) << keep;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, MediaFormat, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

TEST_F(Media, FilesThatAreNotWhatTheirNameSaysAreLoggedAndEmpty) {
  test::RunFolder folder(false);
  const struct {
    const char* name;
    std::string bytes;
    const char* kind;
  } cases[] = {
      {"noise.mp3", std::string(4096, '\x5A'), "MP3"},
      {"noise.m4a", std::string(4096, '\x5A'), "AAC"},
      {"noise.wma", std::string(4096, '\x00'), "WMA"},
      {"noise.flac", "fLaC" + std::string(4092, '\x7F'), "FLAC"},
      {"noise.opus", std::string(4096, '\x33'), "Opus"},
  };
  for (const auto& c : cases) {
    WriteBytes(c.name, c.bytes);
    Wave wave;
    const std::string log = StderrOf([&] { wave = Wave(Utf8ToString(c.name)); });
    EXPECT_TRUE(wave.isEmpty()) << c.name;
    EXPECT_NE(log.find(c.kind), std::string::npos) << c.name << ": " << log;
  }
}

// A playlist or a reference inside a file must not make the decoder open other files: a
// playlist naming a readable sound file beside it gives nothing.
TEST_F(Media, APlaylistCannotMakeTheDecoderOpenAnotherFile) {
  test::RunFolder folder(false);
  fs::copy_file(Made("tones.flac"), "secret.flac");
  fs::copy_file(Made("tones.aac"), "secret.aac");
  const std::string here = fs::current_path().string();
  for (const std::string& target : {std::string("secret.flac"), here + "/secret.aac", "file:" + here + "/secret.flac"}) {
    WriteBytes("list.aac", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + target + "\n#EXT-X-ENDLIST\n");
    WriteBytes("list.m4a", "#EXTM3U\n#EXTINF:10,\n" + target + "\n");
    WriteBytes("list.opus", "ffconcat version 1.0\nfile " + target + "\n");
    for (const char16_t* name : {u"list.aac", u"list.m4a", u"list.opus"}) {
      Wave wave;
      StderrOf([&] { wave = Wave(name); });
      EXPECT_TRUE(wave.isEmpty()) << target;
    }
  }
}

// Finds `tag` in `bytes`; npos when it is not there.
std::size_t Find(const std::string& bytes, const std::string& tag) { return bytes.find(tag); }

void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A header that claims hours of sound past the budget (2^28 frames) is refused before any
// decoding, with the length's log line: the MP3's Info frame count and the FLAC stream's sample
// count.
TEST_F(Media, ADeclaredLengthPastTheBudgetIsRefused) {
  test::RunFolder folder(false);
  std::string mp3 = ReadBytes(Made("tones.mp3"));
  const std::size_t info = std::min(Find(mp3, "Info"), Find(mp3, "Xing"));
  ASSERT_NE(info, std::string::npos);
  ASSERT_TRUE(mp3[info + 7] & 1);  // the frame count is present
  PutBigEndian32(mp3, info + 8, 0x7FFFFFFF);
  WriteBytes("long.mp3", mp3);

  // STREAMINFO, the first block: 36 bits of sample count end it, from the low half of byte 21.
  std::string flac = ReadBytes(Made("tones.flac"));
  ASSERT_EQ(flac.substr(0, 4), "fLaC");
  flac[21] = static_cast<char>(flac[21] | 0x0F);
  PutBigEndian32(flac, 22, 0xFFFFFFFF);
  WriteBytes("long.flac", flac);

  for (const char16_t* name : {u"long.mp3", u"long.flac"}) {
    Wave wave;
    const std::string log = StderrOf([&] { wave = Wave(name); });
    EXPECT_TRUE(wave.isEmpty()) << StringToUtf8(name);
    EXPECT_NE(log.find("は長すぎるため読み込めません"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace vxl
