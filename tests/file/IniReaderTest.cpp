/*
 * Tests INIReader on files written byte by byte: typed lookups by section.key with their defaults,
 * and the text encodings a file may use. It also covers malformed and oversized files, and what a
 * failed or repeated open leaves behind. One bad line makes the whole load fail, so no value of a
 * malformed file can be read. Log lines are matched with the level in brackets: [1] for a failed
 * load and [2] for an oversized file, both naming the full path.
 */
#include <gtest/gtest.h>

#include "support/Files.hpp"
#include "support/RunFolder.hpp"
#include "vxl/IniReader.hpp"

namespace vxl {
namespace {

using test::StderrOf;
using test::RunFolder;
using test::WriteBytes;

// Spaces around keys and values are dropped, and lines starting with ; or # are comments.
const std::string kIni =
    "; comment\n"
    "# another\n"
    "[Window]\n"
    "  iWidth =  800px  \n"
    "iHeight=0x10\n"
    "iDepth = abc\n"
    "iNeg = -12\n"
    "iHuge = 99999999999\n"
    "bFullscreen = TRUE\n"
    "bSplash = yes\n"
    "bOff = False\n"
    "[D3D11]\n"
    "eDriverType = WARP\n"
    "eEmpty =\n"
    "name = 日本語 テキスト\n";

TEST(INIReader, TypedLookupsAndTheirDefaults) {
  RunFolder folder(false);
  // A UTF-8 mark is put in front, which the reader must skip before the first comment line.
  WriteBytes("a.ini", "\xEF\xBB\xBF" + kIni);
  INIReader ini;
  ASSERT_TRUE(ini.open(u"a.ini"));
  EXPECT_TRUE(ini.isOpened());
  EXPECT_EQ(ini.getInt(u"Window.iWidth", 640), 800);
  // 0x10 reads as 0: parsing takes the leading digits and stops at x, just as 800px gives 800.
  EXPECT_EQ(ini.getInt(u"Window.iHeight", 480), 0);
  EXPECT_EQ(ini.getInt(u"Window.iDepth", 32), 32);
  EXPECT_EQ(ini.getInt(u"Window.iNeg", 0), -12);
  // 99999999999 is past the int range, so the default 7 comes back instead of a wrapped number.
  EXPECT_EQ(ini.getInt(u"Window.iHuge", 7), 7);
  EXPECT_EQ(ini.getInt(u"Window.iMissing", 5), 5);
  EXPECT_TRUE(ini.getBool(u"Window.bFullscreen", false));
  // yes is neither true nor false, so the default is returned: true here and false on the next
  // line. TRUE and False are matched without regard to case.
  EXPECT_TRUE(ini.getBool(u"Window.bSplash", true));
  EXPECT_FALSE(ini.getBool(u"Window.bSplash", false));
  EXPECT_FALSE(ini.getBool(u"Window.bOff", true));
  EXPECT_EQ(ini.getString(u"D3D11.eDriverType", u""), u"WARP");
  // A key with nothing after the = gives an empty string, not the default.
  EXPECT_EQ(ini.getString(u"D3D11.eEmpty", u"x"), u"");
  EXPECT_EQ(ini.getString(u"D3D11.name", u""), u"日本語 テキスト");
  // A lookup needs both section and key; a missing section, a key alone, a section alone or an
  // empty name all give the default.
  EXPECT_EQ(ini.getString(u"Asset.bEnableWarning", u"d"), u"d");
  EXPECT_EQ(ini.getString(u"iWidth", u"d"), u"d");
  EXPECT_EQ(ini.getString(u"Window", u"d"), u"d");  // a section is not a key
  EXPECT_EQ(ini.getString(u"", u"d"), u"d");
}

// Builds a UTF-16 file from ASCII text: the mark for the chosen byte order, then each character
// with a zero byte before it (big-endian) or after it (little-endian).
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

TEST(INIReader, EveryEncodingLoads) {
  RunFolder folder(false);
  const std::string body = "[S]\r\nk = 12\r\nb = true\r\n";
  // The same settings appear as UTF-8 with and without a mark, as UTF-16 in both orders, and as a
  // file without a mark whose last value is not ASCII. Both CR LF and LF line ends are used.
  const std::string files[] = {"\xEF\xBB\xBF" + body, body, Utf16(body, false), Utf16(body, true),
                               "[S]\nk = 12\nb = true\nj = \x93\xFA\x96\x7B\n"};
  for (const std::string& bytes : files) {
    WriteBytes("e.ini", bytes);
    INIReader ini(u"e.ini");
    EXPECT_TRUE(ini.isOpened()) << bytes;
    EXPECT_EQ(ini.getInt(u"S.k", 0), 12) << bytes;
    EXPECT_TRUE(ini.getBool(u"S.b", false)) << bytes;
  }
  // After the loop e.ini holds the last case, the file without a mark, so its non-ASCII value is
  // checked once here.
  EXPECT_EQ(INIReader(u"e.ini").getString(u"S.j", u""), u"日本");
}

TEST(INIReader, MalformedFilesAreLoggedAndLoadNothing) {
  RunFolder folder(false);
  const std::string files[] = {
      "[D3D11]\na = 1\n[D3D11]\nb = 2\n",   // a section twice
      "[S]\nk = 1\nk = 2\n",                // a key twice
      "[S]\nk = 1\njust text\n",            // neither comment, section nor key
      "[S\nk = 1\n",                        // an unclosed section
      "[S]\n= 1\n",                         // no key
      "\xEF\xBB\xBF[S]\nk = \xFF\n",        // not UTF-8 after a UTF-8 mark
      std::string("\xFF\xFE[\0S\0]\0\n", 9),  // odd UTF-16 length
  };
  for (const std::string& bytes : files) {
    WriteBytes("bad.ini", bytes);
    INIReader ini;
    std::string log = StderrOf([&] { EXPECT_FALSE(ini.open(u"bad.ini")); });
    EXPECT_NE(log.find("[1] INIReader \"" + (std::filesystem::current_path() / "bad.ini").string() +
                       "\" のロードに失敗しました。"),
              std::string::npos)
        << log;
    EXPECT_FALSE(ini.isOpened());
    // Even keys on lines before the bad one, such as S.k and D3D11.a, give the default, because
    // the failed load keeps nothing.
    EXPECT_EQ(ini.getInt(u"S.k", 9), 9);
    EXPECT_EQ(ini.getInt(u"D3D11.a", 9), 9);
  }
}

// A settings file is small: one at the limit loads, one byte more (or a sparse gigabyte) is
// refused with a warning and read no further than the limit.
TEST(INIReader, FilesPastTheSizeLimitAreRefused) {
  RunFolder folder(false);
  // The file is padded with a comment of x characters so that, with its final line feed, it is
  // exactly kMaxFileBytes long.
  std::string atLimit = "[S]\nk = 1\n;";
  atLimit.resize(INIReader::kMaxFileBytes - 1, 'x');
  atLimit += '\n';
  WriteBytes("limit.ini", atLimit);
  INIReader ini;
  ASSERT_TRUE(ini.open(u"limit.ini"));
  EXPECT_EQ(ini.getInt(u"S.k", 0), 1);

  // One line feed more puts this file a byte over the limit.
  WriteBytes("over.ini", atLimit + "\n");
  test::WriteSparseFile("huge.ini", "[S]\nk = 1\n", std::uintmax_t{1} << 30);
  for (const char* name : {"over.ini", "huge.ini"}) {
    const std::string log = StderrOf([&] { EXPECT_FALSE(ini.open(Utf8ToString(name))); });
    EXPECT_NE(log.find("[2] INIReader \"" + (std::filesystem::current_path() / name).string() + "\""),
              std::string::npos)
        << log;
    // The reader held limit.ini's values before, so a refused open also drops what was loaded
    // earlier.
    EXPECT_EQ(ini.getInt(u"S.k", 0), 0);
  }
}

TEST(INIReader, MissingFileIsQuietAndAReloadForgetsTheFirstFile) {
  RunFolder folder(false);
  INIReader ini;
  // A missing file fails without any log line, unlike a malformed one.
  const std::string log = StderrOf([&] { EXPECT_FALSE(ini.open(u"missing.ini")); });
  EXPECT_EQ(log, "");

  WriteBytes("good.ini", "[S]\nk = 1\n");
  WriteBytes("other.ini", "[T]\nk = 2\n");
  WriteBytes("bad.ini", "[S]\nk = 1\nk = 1\n");
  ASSERT_TRUE(ini.open(u"good.ini"));
  EXPECT_TRUE(ini.open(u"other.ini"));
  // Opening other.ini replaces the sections of good.ini rather than merging them.
  EXPECT_EQ(ini.getInt(u"S.k", 0), 0);
  EXPECT_EQ(ini.getInt(u"T.k", 0), 2);
  StderrOf([&] { EXPECT_FALSE(ini.open(u"bad.ini")); });
  // The failed load also clears the values of the last good file and its path.
  EXPECT_EQ(ini.getInt(u"T.k", 0), 0);
  EXPECT_TRUE(ini.path().empty());
}

}  // namespace
}  // namespace vxl
