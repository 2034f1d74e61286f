// Writes a small log the way the engine does, for tests that look at the log's file name.
#include "core/Logger.hpp"

int main() {
  vxl::CLogger logger;
  logger.init();
  logger.write(vxl::LogLevel::Info, u"probe <ok>");
  return 0;
}
