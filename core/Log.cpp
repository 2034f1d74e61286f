// The engine-wide log call. It needs nothing but the logger's interface, so that every
// subsystem can log without linking the engine object.
#include <cstdio>
#include <mutex>

#include "core/Logger.hpp"
#include "core/VoxilEngine.hpp"

namespace vxl {
namespace {

std::mutex gDebugOutputMutex;

}  // namespace

void WriteDebugOutput(int level, std::u16string_view text) {
  const std::string line = StringToUtf8(text);
  std::lock_guard lock(gDebugOutputMutex);
  std::fprintf(stderr, "[%d] %s\n", level, line.c_str());
  std::fflush(stderr);
}

void Log(int level, std::u16string_view text) {
  if (IVoxilLogger* logger = VoxilEngine::GetLogger())
    logger->write(level, text);
  else
    WriteDebugOutput(level, text);
}

void Log(int level, std::string_view utf8) { Log(level, Utf8ToString(utf8)); }

}  // namespace vxl
