#pragma once
// The components of the compressed sound files (slots 9 and 10): MP3 through libmpg123, loaded
// at run time, and AAC, M4A, WMA, FLAC and Opus through FFmpeg. Waves read them through
// Wave::load, which needs no engine; the components check at start-up that the libraries are
// there, so that a missing one is logged once instead of at every file.
#include <memory>

namespace vxl {

class IVoxilMP3 {
 public:
  virtual ~IVoxilMP3() = default;
  // True even without the library: a game without MP3 files runs on; the lack is logged.
  virtual bool init() = 0;
  virtual bool ready() const = 0;  // MP3 files can be read
};

class CMP3 final : public IVoxilMP3 {
 public:
  bool init() override;
  bool ready() const override { return m_ready; }

 private:
  bool m_ready = false;
};

std::unique_ptr<IVoxilMP3> CreateMP3();

class IVoxilMF {
 public:
  virtual ~IVoxilMF() = default;
  // False when FFmpeg lacks a demuxer or decoder of the formats; start-up then warns.
  virtual bool init() = 0;
  virtual bool ready() const = 0;
};

class CMF final : public IVoxilMF {
 public:
  bool init() override;
  bool ready() const override { return m_ready; }

 private:
  bool m_ready = false;
};

std::unique_ptr<IVoxilMF> CreateMF();

}  // namespace vxl
