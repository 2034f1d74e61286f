/*
 * Creates engine/config.ini from the built-in default text when it is absent, opens it with the
 * INI reader, and answers typed lookups by converting UTF-8 keys and defaults to the reader's
 * string type and the results back.
 */
#include "core/Config.hpp"

#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"
#include "vxl/TextWriter.hpp"

namespace vxl {

const char16_t* const kDefaultConfigText =
    u"; Voxil Engine Config\n"
    u"; May 2014 v2\n"
    u"[Window]\n"
    u"iWidth = 640\n"
    u"iHeight = 480\n"
    u"bFullscreen = false\n"
    u"bDisplaySplash = true\n"
    u"bSaveScreenshot = true\n"
    u"\n"
    u"[D3D11]\n"
    u"eDriverType = Hardware\n"
    u"bPreloadShader = false\n"
    u"\n"
    u"[Asset]\n"
    u"bEnableWarning = true\n";

bool CConfig::init() {
  if (!FileSystem::Exists(kConfigPath)) {
    Log(LogLevel::Info, u"config が見つからなかったので、デフォルトの config を作成しました。");
    TextWriter writer(kConfigPath, OpenMode::Trunc, TextEncoding::UTF8);
    writer.write(kDefaultConfigText);
    writer.close();
  }
  // Reached also after the defaults were written, so a file that could not be written or opened
  // still gives false here.
  if (m_reader.open(kConfigPath)) return true;
  Log(LogLevel::Warning, u"config の読み込みに失敗しました。");
  return false;
}

std::int32_t CConfig::getInt(const std::string& key, std::int32_t defaultValue) const {
  return m_reader.getInt(Utf8ToString(key), defaultValue);
}

bool CConfig::getBool(const std::string& key, bool defaultValue) const {
  return m_reader.getBool(Utf8ToString(key), defaultValue);
}

// Enumerations are plain strings: the stored text, or defaultValue, comes back as UTF-8 without
// being checked against any list of names.
std::string CConfig::getEnum(const std::string& key, const std::string& defaultValue) const {
  return StringToUtf8(m_reader.getString(Utf8ToString(key), Utf8ToString(defaultValue)));
}

std::unique_ptr<IVoxilConfig> CreateConfig() { return std::make_unique<CConfig>(); }

}  // namespace vxl
