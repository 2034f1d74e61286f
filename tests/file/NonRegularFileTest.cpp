// Paths that are not regular files: a FIFO nobody writes would hold a reader forever, a device
// never ends, a folder has no bytes. Every reader refuses them at once with a log line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/BinaryReader.hpp"
#include "vxl/IniReader.hpp"
#include "vxl/TextReader.hpp"

namespace vxl {
namespace {

using test::RunFolder;
using test::StderrOf;

TEST(NonRegularFiles, EveryReaderRefusesThemWithoutWaiting) {
  RunFolder folder(false);
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  std::filesystem::create_directory("folder");
  for (const char* path : {"fifo", "folder", "/dev/zero"}) {
    const String name = Utf8ToString(path);
    const std::string refusal = std::string("[1] \"") + path + "\" は通常のファイルではないため読み込めません。\n";
    BinaryReader binary;
    std::string log = StderrOf([&] { EXPECT_FALSE(binary.open(name)) << path; });
    EXPECT_EQ(log, refusal + "[1] BinaryReader \"" + path + "\" のオープンに失敗しました。\n");
    TextReader text;
    log = StderrOf([&] { EXPECT_FALSE(text.open(name)) << path; });
    EXPECT_EQ(log, refusal + "[1] TextReader \"" + path + "\" のオープンに失敗しました。\n");
    INIReader ini;
    log = StderrOf([&] { EXPECT_FALSE(ini.open(name)) << path; });
    EXPECT_EQ(log, refusal);
  }
}

}  // namespace
}  // namespace vxl
