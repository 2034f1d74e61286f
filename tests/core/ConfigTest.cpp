/*
 * Tests the config component against real files in a scratch run folder. A missing
 * engine/config.ini is written with the default text and then read. Present values are parsed with
 * a fallback given on each call. A file the reader rejects, a directory in the file's place, or a
 * default file that cannot be written each make init() return false, with numbered lines on
 * stderr. Values are read after init() through getInt, getBool and getEnum, using "Section.key"
 * names.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LogTestSupport.hpp"
#include "core/Config.hpp"
#include "support/RunFolder.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The test compares this with the written file byte for byte, including the three leading bytes
// and the blank lines between sections, so any change to the written defaults must be made here
// too.
const std::string kDefaultFile =
    "\xEF\xBB\xBF"
    "; Voxil Engine Config\n"
    "; May 2014 v2\n"
    "[Window]\n"
    "iWidth = 640\n"
    "iHeight = 480\n"
    "bFullscreen = false\n"
    "bDisplaySplash = true\n"
    "bSaveScreenshot = true\n"
    "\n"
    "[D3D11]\n"
    "eDriverType = Hardware\n"
    "bPreloadShader = false\n"
    "\n"
    "[Asset]\n"
    "bEnableWarning = true\n";

TEST(Config, AMissingFileIsWrittenWithTheDefaultsAndRead) {
  RunFolder folder(false);
  // The folder exists but holds no config.ini, so init() has to create the file before it reads
  // it.
  fs::create_directory("engine");
  CConfig config;
  const std::string log = StderrOf([&] { EXPECT_TRUE(config.init()); });
  EXPECT_TRUE(Contains(log, "[5] config が見つからなかったので、デフォルトの config を作成しました。\n")) << log;
  EXPECT_EQ(ReadBytes("engine/config.ini"), kDefaultFile);
  EXPECT_EQ(config.getInt("Window.iWidth", 1), 640);
  EXPECT_EQ(config.getInt("Window.iHeight", 1), 480);
  EXPECT_TRUE(config.getBool("Window.bSaveScreenshot", false));
  EXPECT_EQ(config.getEnum("D3D11.eDriverType", ""), "Hardware");
  EXPECT_TRUE(config.getReader().isOpened());

  // The second start finds the file and leaves it alone.
  CConfig again;
  // The second object finds the file already there, so it must not log the creation line again or
  // change any bytes.
  EXPECT_FALSE(Contains(StderrOf([&] { EXPECT_TRUE(again.init()); }), "config が見つからなかった"));
  EXPECT_EQ(ReadBytes("engine/config.ini"), kDefaultFile);
}

TEST(Config, ValuesAndTheDefaultsOfUnusableOnes) {
  RunFolder folder(false);
  WriteBytes("engine/config.ini",
             "[Window]\niWidth = 800px\niHeight = wide\nbFullscreen = TRUE\nbDisplaySplash = yes\n"
             "[D3D11]\neDriverType = WARP\n");
  CConfig config;
  ASSERT_TRUE(config.init());
  // "800px" still gives 800 from its leading digits. "wide" has no digits, so the caller's 480
  // comes back.
  EXPECT_EQ(config.getInt("Window.iWidth", 640), 800);
  EXPECT_EQ(config.getInt("Window.iHeight", 480), 480);
  EXPECT_TRUE(config.getBool("Window.bFullscreen", false));
  // "yes" is not taken as a boolean, so whichever default the caller passes comes back; the next
  // line checks the other one.
  EXPECT_TRUE(config.getBool("Window.bDisplaySplash", true));
  EXPECT_FALSE(config.getBool("Window.bDisplaySplash", false));
  EXPECT_FALSE(config.getBool("Window.bSaveScreenshot", false));  // the key is absent
  EXPECT_TRUE(config.getBool("Asset.bEnableWarning", true));      // so is the section
  EXPECT_EQ(config.getEnum("D3D11.eDriverType", ""), "WARP");
  EXPECT_EQ(config.getEnum("D3D11.eMissing", "dflt"), "dflt");
}

TEST(Config, AFileThatCannotBeReadFailsTheStart) {
  RunFolder folder(false);
  // A key repeated within a section, and a line without "=", both make the reader fail to load.
  const std::pair<std::string, std::string> broken[] = {
      {"[Window]\niWidth = 1\niWidth = 2\n", "のロードに失敗しました。"},
      {"[Window]\niWidth 800\n", "のロードに失敗しました。"},
  };
  for (const auto& [bytes, readerLine] : broken) {
    WriteBytes("engine/config.ini", bytes);
    CConfig config;
    const std::string log = StderrOf([&] { EXPECT_FALSE(config.init()); });
    // The reader's line names the file by its absolute path, built here from the current
    // directory.
    EXPECT_TRUE(Contains(log, "[1] INIReader \"" + (fs::current_path() / "engine/config.ini").string() +
                                  "\" " + readerLine))
        << log;
    EXPECT_TRUE(Contains(log, "[2] config の読み込みに失敗しました。\n")) << log;
    // After a failed init() no values are held, so each getter returns its fallback.
    EXPECT_EQ(config.getInt("Window.iWidth", 640), 640);
    EXPECT_EQ(ReadBytes("engine/config.ini"), bytes);  // never rewritten
  }

  // A config.ini that exists but is not a file: refused as such, then the start fails.
  fs::remove("engine/config.ini");
  // A directory under the file's name is refused before any read or write, and it is left in
  // place.
  fs::create_directory("engine/config.ini");
  CConfig config;
  const std::string log = StderrOf([&] { EXPECT_FALSE(config.init()); });
  EXPECT_EQ(log,
            "[1] \"engine/config.ini\" は通常のファイルではないため読み込めません。\n"
            "[2] config の読み込みに失敗しました。\n");
  EXPECT_TRUE(fs::is_directory("engine/config.ini"));
}

TEST(Config, ADefaultFileThatCannotBeWrittenFailsTheStart) {
  RunFolder folder(false);
  // A plain file named "engine" stops the default file from being created under it.
  WriteBytes("engine", "a file where the folder should be");
  CConfig config;
  const std::string log = StderrOf([&] { EXPECT_FALSE(config.init()); });
  EXPECT_TRUE(Contains(log, "[1] TextWriter \"engine/config.ini\" のオープンに失敗しました。\n")) << log;
  EXPECT_TRUE(Contains(log, "[2] config の読み込みに失敗しました。\n")) << log;
}

}  // namespace
}  // namespace vxl
