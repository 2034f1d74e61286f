#include "core/Logger.hpp"

namespace vxl {

void CLogger::write(int level, std::u16string_view text) { WriteDebugOutput(level, text); }

void CLogger::writeRaw(std::u16string_view html) { WriteDebugOutput(-1, html); }

std::unique_ptr<IVoxilLogger> CreateLogger() { return std::make_unique<CLogger>(); }

}  // namespace vxl
