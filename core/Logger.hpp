#pragma once
// The engine's log (slot 0). Every component writes to it through vxl::Log().
#include <memory>
#include <string_view>

#include "vxl/Log.hpp"
#include "vxl/String.hpp"

namespace vxl {

class IVoxilLogger {
 public:
  virtual ~IVoxilLogger() = default;
  virtual bool init() = 0;
  // One entry at a level (0 error ... 6 debug). Safe from any thread.
  virtual void write(int level, std::u16string_view text) = 0;
  // A line of raw HTML, written as it is.
  virtual void writeRaw(std::u16string_view html) = 0;
};

// Until the HTML log exists, entries go to standard error (the debugger-output mirror).
class CLogger final : public IVoxilLogger {
 public:
  bool init() override { return true; }
  void write(int level, std::u16string_view text) override;
  void writeRaw(std::u16string_view html) override;
};

std::unique_ptr<IVoxilLogger> CreateLogger();

// The debugger output: one line on standard error, "[level] text" (level -1 for raw lines).
void WriteDebugOutput(int level, std::u16string_view text);

}  // namespace vxl
