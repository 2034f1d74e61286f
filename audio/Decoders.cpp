/*
 * Start-up checks for the compressed-sound components: the MP3 component records whether libmpg123
 * loaded and succeeds either way, while the FFmpeg component fails when FFmpeg lacks a needed
 * format.
 */
#include "audio/Decoders.hpp"

#include <string>

#include "audio/WaveFiles.hpp"
#include "vxl/Log.hpp"

namespace vxl {

bool CMP3::init() {
  m_ready = wavefile::LoadMpg123() != nullptr;
  if (!m_ready)
    Log(LogLevel::Warning, std::string(wavefile::kMpg123Library) + " を読み込めないため MP3 ファイルを読み込めません。");
  return true;
}

std::unique_ptr<IVoxilMP3> CreateMP3() { return std::make_unique<CMP3>(); }

bool CMF::init() {
  m_ready = wavefile::MediaLibraryReady();
  return m_ready;
}

std::unique_ptr<IVoxilMF> CreateMF() { return std::make_unique<CMF>(); }

}  // namespace vxl
