#pragma once
// The engine-wide log call. Levels: 0 error, 1 fail, 2 warning, 3 script, 4 app, 5 info, 6 debug.
#include <string_view>

#include "vxl/String.hpp"

namespace vxl {

namespace LogLevel {
inline constexpr int Error = 0;
inline constexpr int Fail = 1;
inline constexpr int Warning = 2;
inline constexpr int Script = 3;
inline constexpr int App = 4;
inline constexpr int Info = 5;
inline constexpr int Debug = 6;
}  // namespace LogLevel

// Writes one entry to the log. Safe from any thread, and before the engine exists
// (then the line goes to standard error only).
void Log(int level, std::u16string_view text);
void Log(int level, std::string_view utf8);
inline void Log(int level, const char* utf8) { Log(level, std::string_view(utf8)); }

}  // namespace vxl
