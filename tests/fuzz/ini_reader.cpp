// Loads any bytes as an INI file and looks keys up in it: nothing may throw or crash, a failed
// load answers every lookup with its default.
#include <cstdlib>

#include "FuzzFile.hpp"
#include "vxl/IniReader.hpp"

namespace {

constexpr const char16_t* kPaths[] = {u"Window.iWidth", u"Window.bFullscreen", u"D3D11.eDriverType",
                                      u"S.k", u"a.b", u"", u".", u"a..b", u"k"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vxl::fuzz::WriteScratch(data, size);
  const vxl::String path = vxl::Utf8ToString(std::string(vxl::fuzz::ScratchPath()));
  vxl::INIReader ini;
  const bool loaded = ini.open(path);
  for (const char16_t* key : kPaths) {
    const vxl::String text = ini.getString(key, u"\uFFFF");
    const std::int32_t number = ini.getInt(key, -7);
    const bool flag = ini.getBool(key, true);
    if (!loaded && (text != u"\uFFFF" || number != -7 || !flag)) std::abort();
  }
  return 0;
}
