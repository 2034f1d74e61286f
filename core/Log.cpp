// The engine-wide log call. It needs nothing but the logger's interface, so that every
// subsystem can log without linking the engine object.
#include <cstdio>
#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "core/Logger.hpp"
#include "core/VoxilEngine.hpp"

namespace vxl {
namespace {

std::mutex gDebugOutputMutex;

// The texts LogOnce has written in this process.
std::mutex gOnceMutex;
std::set<String> gOnceTexts;

}  // namespace

void WriteDebugOutput(int level, std::u16string_view text) {
  std::string line = "[" + std::to_string(level) + "] " + StringToUtf8(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';  // one entry, one line: tests and tools grep them
  line += '\n';
  std::lock_guard lock(gDebugOutputMutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void Log(int level, std::u16string_view text) {
  if (IVoxilLogger* logger = VoxilEngine::GetLogger())
    logger->write(level, text);
  else
    WriteDebugOutput(level, text);
}

void Log(int level, std::string_view utf8) { Log(level, Utf8ToString(utf8)); }

void SetLogLevel(int outputLevel) {
  if (IVoxilLogger* logger = VoxilEngine::GetLogger()) logger->setOutputLevel(std::clamp(outputLevel, 0, 2));
}

void LogOnce(int level, std::u16string_view text) {
  {
    std::lock_guard lock(gOnceMutex);
    if (!gOnceTexts.emplace(text).second) return;
  }
  Log(level, text);
}

void LogOnce(int level, std::string_view utf8) { LogOnce(level, Utf8ToString(utf8)); }

void LogImage(const Image& image, std::u16string_view caption) {
  if (IVoxilLogger* logger = VoxilEngine::GetLogger()) logger->writeImage(LogLevel::App, caption, image);
}

}  // namespace vxl
