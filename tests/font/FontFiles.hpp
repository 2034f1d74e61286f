#pragma once
// The built-in typeface files as the build puts them into the run folder.
#include <array>
#include <string>

#include "support/RunFolder.hpp"

namespace vxl::test {

inline const std::array<std::string, 8> kTypefaceFiles = {
    "fonts/umeplus-p-gothic.ttf",       "fonts/mplus/mplus-1p-thin.otf",
    "fonts/mplus/mplus-1p-light.otf",   "fonts/mplus/mplus-1p-regular.otf",
    "fonts/mplus/mplus-1p-medium.otf",  "fonts/mplus/mplus-1p-bold.otf",
    "fonts/mplus/mplus-1p-heavy.otf",   "fonts/mplus/mplus-1p-black.otf",
};

inline std::string TypefaceFile(int index) {
  return (BuiltRunDir() / "engine" / kTypefaceFiles[index]).string();
}

}  // namespace vxl::test
