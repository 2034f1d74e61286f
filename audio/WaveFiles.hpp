#pragma once
// The file formats of waves, one per file: WavFile.cpp, OggFile.cpp, Mp3File.cpp (libmpg123,
// loaded at run time) and MediaFile.cpp (AAC, M4A, WMA, FLAC and Opus through FFmpeg).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "vxl/String.hpp"
#include "vxl/Wave.hpp"

namespace vxl {
class BinaryReader;

namespace wavefile {

// The longest wave a file may give: 1 GiB of 16-bit stereo. Files far smaller can stand for
// more (silence compresses some thousand times in Ogg), and a WAV's samples are read whole.
inline constexpr std::size_t kMaxFileFrames = std::size_t{1} << 28;
// The log line of a file past that length.
void LogTooLong(const String& path);

// From the start of an opened file; an empty wave when it is not a readable WAV file, logged
// when it is longer than kMaxFileFrames.
Wave ReadWav(BinaryReader& file);
// An empty wave when the file is not a readable Ogg Vorbis stream of one or two channels.
Wave ReadOgg(const String& path);

// How reading a compressed file ended; the caller words the log line.
enum class ReadOutcome : std::uint8_t { Read, Unreadable, TooLong, NoLibrary };
struct ReadResult {
  Wave wave;
  ReadOutcome outcome = ReadOutcome::Unreadable;
};

// The engine's file reader as a decoder's byte source: reads never run past the end (so the
// reader never fails) and seeks are checked against the file's size.
class FileSource {
 public:
  explicit FileSource(BinaryReader& file);
  std::int64_t read(void* buffer, std::int64_t bytes);
  // whence: SEEK_SET, SEEK_CUR or SEEK_END; -1 for a position outside the file.
  std::int64_t seek(std::int64_t offset, int whence);
  std::int64_t size() const { return m_size; }

 private:
  BinaryReader& m_file;
  std::int64_t m_pos = 0;
  std::int64_t m_size = 0;
};

// libmpg123 as the system installs it; null when it cannot be loaded (asked once per process).
inline constexpr const char* kMpg123Library = "libmpg123.so.0";
struct Mpg123;
const Mpg123* LoadMpg123();
// 16-bit stereo at the stream's rate, mono in both channels. Past kMaxFileFrames: logged, empty.
using Mp3Result = ReadResult;
Mp3Result ReadMp3(BinaryReader& file, const String& path);

// The containers and codecs FFmpeg reads for us. FFmpeg never opens a path or URL itself: it
// reads the opened file only, through the reader.
// The demuxers and decoders of AAC (M4A, ADTS), WMA, FLAC and Opus are in the FFmpeg build.
bool MediaLibraryReady();
ReadResult ReadMedia(BinaryReader& file, const String& path);

bool WriteWav(const Wave& wave, const String& path);
bool WriteOgg(const Wave& wave, const String& path);

// Writes through `write` into a new file beside `path` and moves it over `path` only when every
// byte reached the disk, so that a failed save leaves neither a partial file nor a damaged old
// one. `write` returns false when a write failed.
bool WriteFileWhole(const String& path, const std::function<bool(std::FILE*)>& write);

}  // namespace wavefile
}  // namespace vxl
