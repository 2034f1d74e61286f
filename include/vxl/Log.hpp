#pragma once
// The engine-wide log call. Levels: 0 error, 1 fail, 2 warning, 3 script, 4 app, 5 info, 6 debug.
#include <string_view>

#include "vxl/String.hpp"

namespace vxl {

class Image;

namespace LogLevel {
inline constexpr int Error = 0;
inline constexpr int Fail = 1;
inline constexpr int Warning = 2;
inline constexpr int Script = 3;
inline constexpr int App = 4;
inline constexpr int Info = 5;
inline constexpr int Debug = 6;
}  // namespace LogLevel

///@{
/// Writes one entry to the log. Safe from any thread, and before the engine exists
/// (then the line goes to standard error only).
void Log(int level, std::u16string_view text);
void Log(int level, std::string_view utf8);
inline void Log(int level, const char* utf8) { Log(level, std::string_view(utf8)); }
///@}

/// Which levels the log keeps: 0 keeps errors to script lines (0-3), 1 also app and info lines
/// (0-5, the default), 2 everything. Other values are taken as the nearest of these.
void SetLogLevel(int outputLevel);

///@{
/// Log(), but only the first time this text is logged through LogOnce in the run: for a warning
/// inside the frame loop.
void LogOnce(int level, std::u16string_view text);
void LogOnce(int level, std::string_view utf8);
inline void LogOnce(int level, const char* utf8) { LogOnce(level, std::string_view(utf8)); }
///@}

/// An entry holding a picture (scaled to fit the log's image size) and an optional caption.
/// An empty image logs the caption alone; without the engine nothing is written.
void LogImage(const Image& image, std::u16string_view caption = {});

}  // namespace vxl
