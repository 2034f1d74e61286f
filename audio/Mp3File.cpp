// MP3 files, decoded by the system's libmpg123, loaded at run time: a machine without it still
// runs every game, only MP3 files stay unreadable.
#include <dlfcn.h>
#include <mpg123.h>

#include <array>
#include <cstring>
#include <mutex>

#include "audio/WaveFiles.hpp"
#include "vxl/BinaryReader.hpp"
#include "vxl/Log.hpp"

namespace vxl::wavefile {

struct Mpg123 {
  void* library = nullptr;
  decltype(&::mpg123_init) init = nullptr;
  decltype(&::mpg123_new) create = nullptr;
  decltype(&::mpg123_delete) destroy = nullptr;
  decltype(&::mpg123_param) param = nullptr;
  decltype(&::mpg123_format_none) formatNone = nullptr;
  decltype(&::mpg123_format) format = nullptr;
  decltype(&::mpg123_replace_reader_handle) replaceReader = nullptr;
  decltype(&::mpg123_open_handle) openHandle = nullptr;
  decltype(&::mpg123_getformat) getFormat = nullptr;
  decltype(&::mpg123_length) length = nullptr;
  decltype(&::mpg123_read) read = nullptr;
  decltype(&::mpg123_close) close = nullptr;
};

namespace {

template <class Function>
bool Lookup(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

Mpg123 LoadOnce() {
  Mpg123 m;
  m.library = dlopen(kMpg123Library, RTLD_NOW | RTLD_LOCAL);
  if (!m.library) return m;
  void* l = m.library;
  const bool found = Lookup(l, "mpg123_init", m.init) && Lookup(l, "mpg123_new", m.create) &&
                     Lookup(l, "mpg123_delete", m.destroy) && Lookup(l, "mpg123_param", m.param) &&
                     Lookup(l, "mpg123_format_none", m.formatNone) && Lookup(l, "mpg123_format", m.format) &&
                     Lookup(l, "mpg123_replace_reader_handle", m.replaceReader) &&
                     Lookup(l, "mpg123_open_handle", m.openHandle) && Lookup(l, "mpg123_getformat", m.getFormat) &&
                     Lookup(l, "mpg123_length", m.length) && Lookup(l, "mpg123_read", m.read) &&
                     Lookup(l, "mpg123_close", m.close);
  // mpg123_init is a no-op from version 1.27 on, but older libraries need it once per process.
  if (!found || m.init() != MPG123_OK) {
    dlclose(m.library);
    return {};
  }
  return m;
}

// The rates an MPEG audio stream can have; each may come out as mono or stereo, always 16 bits.
constexpr std::array<long, 9> kMpegRates = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr std::size_t kReadBytes = 1 << 16;

class Decoder {
 public:
  explicit Decoder(const Mpg123& m) : m_m(m) { m_handle = m.create(nullptr, nullptr); }
  ~Decoder() {
    if (!m_handle) return;
    if (m_opened) m_m.close(m_handle);
    m_m.destroy(m_handle);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  bool open(FileSource& source) {
    if (!m_handle) return false;
    // Quiet: a damaged file is reported once by the engine, not frame by frame on stderr.
    // Mono is written to both channels by the library itself, as the other readers do.
    m_m.param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
    m_m.formatNone(m_handle);
    for (const long rate : kMpegRates) m_m.format(m_handle, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (m_m.replaceReader(m_handle, &Read, &Seek, nullptr) != MPG123_OK) return false;
    m_opened = m_m.openHandle(m_handle, &source) == MPG123_OK;
    return m_opened;
  }

  mpg123_handle* handle() const { return m_handle; }

 private:
  static ssize_t Read(void* source, void* buffer, size_t bytes) {
    return static_cast<ssize_t>(static_cast<FileSource*>(source)->read(buffer, static_cast<std::int64_t>(bytes)));
  }
  static off_t Seek(void* source, off_t offset, int whence) {
    return static_cast<off_t>(static_cast<FileSource*>(source)->seek(offset, whence));
  }

  const Mpg123& m_m;
  mpg123_handle* m_handle = nullptr;
  bool m_opened = false;
};

}  // namespace

const Mpg123* LoadMpg123() {
  static const Mpg123 library = LoadOnce();
  return library.library ? &library : nullptr;
}

Mp3Result ReadMp3(BinaryReader& file, const String& path) {
  const Mpg123* m = LoadMpg123();
  if (!m) return {{}, ReadOutcome::NoLibrary};
  FileSource source(file);
  Decoder decoder(*m);
  if (!decoder.open(source)) return {{}, ReadOutcome::Unreadable};
  mpg123_handle* h = decoder.handle();
  long rate = 0;
  int channels = 0, encoding = 0;
  if (m->getFormat(h, &rate, &channels, &encoding) != MPG123_OK || channels != 2 ||
      encoding != MPG123_ENC_SIGNED_16)
    return {{}, ReadOutcome::Unreadable};

  // A length from the stream's header (or estimated from its size) is checked before decoding.
  const off_t declared = m->length(h);
  if (declared > static_cast<off_t>(kMaxFileFrames)) {
    LogTooLong(path);
    return {{}, ReadOutcome::TooLong};
  }
  Wave wave;
  wave.setSampleRate(static_cast<std::uint32_t>(rate));
  // Trusted only as far as a real MP3 can stand for it: about 11 frames per byte at 8 kbit/s.
  if (declared > 0 && static_cast<std::uint64_t>(declared) / 16 <= file.size())
    wave.samples.reserve(static_cast<std::size_t>(declared));

  std::vector<unsigned char> buffer(kReadBytes);
  for (;;) {
    std::size_t done = 0;
    const int status = m->read(h, buffer.data(), buffer.size(), &done);
    if (done > 0) {
      const std::size_t at = wave.samples.size();
      wave.samples.resize(at + done / 4);
      std::memcpy(wave.samples.data() + at, buffer.data(), done / 4 * 4);
    }
    if (wave.length() > kMaxFileFrames) {
      LogTooLong(path);
      return {{}, ReadOutcome::TooLong};
    }
    if (status == MPG123_DONE) break;
    if (status == MPG123_NEW_FORMAT) {
      // A stream that changes its rate midway is not one wave.
      long now = 0;
      int nowChannels = 0, nowEncoding = 0;
      m->getFormat(h, &now, &nowChannels, &nowEncoding);
      if (now != rate) return {{}, ReadOutcome::Unreadable};
      continue;
    }
    if (status != MPG123_OK) {
      // A file cut short or damaged midway keeps what was decoded before, as players do.
      if (wave.isEmpty()) return {{}, ReadOutcome::Unreadable};
      break;
    }
  }
  if (wave.isEmpty()) return {{}, ReadOutcome::Unreadable};
  return {std::move(wave), ReadOutcome::Read};
}

}  // namespace vxl::wavefile
