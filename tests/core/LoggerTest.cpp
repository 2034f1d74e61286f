/*
 * Tests the HTML log page that CLogger writes, and its mirror on the debug output. PageOf runs one
 * logger from init to destruction inside StderrOf, so the page is closed before it is read back
 * from LogFile(), and the captured stderr holds the mirror lines in the form "[level] text". The
 * page is checked against an exact head, stylesheet and credits. The tests also cover how levels
 * turn into paragraph classes and filtering, escaping, once-only ids, entries written from two
 * threads, failure to create the file, and pictures. PictureOf takes a picture entry apart by hand
 * and decodes its base64 data back into an Image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "LogTestSupport.hpp"
#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>

#include "core/Logger.hpp"
#include "support/Process.hpp"
#include "vxl/Image.hpp"
#include "support/RunFolder.hpp"

namespace vxl {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The page must contain this stylesheet byte for byte. Each `p` class in it matches a level name
// used for entries, plus the two credit classes.
const std::string kStyleSheet =
    "body {\n"
    "\tbackground-color: #18202A;\n"
    "\tfont-family: 'Segoe UI','メイリオ','Meiryo','ヒラギノ角ゴ Pro W3','Hiragino Kaku Gothic Pro',"
    "'Osaka','ＭＳ Ｐゴシック','MS PGothic','Arial',sans-serif;\n"
    "}\n"
    "h2\t\t\t{ color: #FFEEDD; text-align: center; }\n"
    "p\t\t\t{ margin: 0px 12% 0px; padding: 5px 20px 5px; font-size: 14px; }\n"
    "p.error\t\t{ background: #F03000; color: #000011; }\n"
    "p.fail\t\t{ background: #E08000; color: #001122; }\n"
    "p.warning\t{ background: #D0D020; color: #001133; }\n"
    "p.script\t{ background: #20AA4A; color: #FFEEFF; }\n"
    "p.app\t\t{ background: #202A2A; color: #FFEEDD; }\n"
    "p.info\t\t{ background: #000A0A; color: #FFEEDD; }\n"
    "p.debug\t\t{ background: #001F2F; color: #FFEEDD; }\n"
    "p.advice\t{ background: #000A0A; color: #FFEEDD; }\n"
    "p.resource\t{ background: #008A20; color: #FFEEDD; }\n"
    "p.credit0\t{ color: #FFEEDD; text-align: center; font-size: 20px; }\n"
    "p.credit1\t{ color: #FFEEDD; text-align: center; font-size: 12px; }\n";

std::string Head(const std::string& escapedName) {
  // The head opens with the UTF-8 byte order mark. The already escaped name appears twice, in the
  // title and in the heading, and the tests compare the head as an exact prefix of the page.
  return "\xEF\xBB\xBF<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\" />\n<title>" +
         escapedName + " Log</title>\n<style>\n" + kStyleSheet + "</style>\n</head>\n<body>\n<h2>" +
         escapedName + " Log</h2>\n";
}

// The whole page of one logger's life: `body` runs between init and destruction.
std::string PageOf(const std::function<void(CLogger&)>& body, std::string* debugOutput = nullptr) {
  // The logger is destroyed at the end of this lambda, while stderr is still captured, so the
  // closing tags are written and any last mirror output is caught.
  std::string errors = StderrOf([&] {
    CLogger logger;
    logger.init();
    body(logger);
  });
  if (debugOutput) *debugOutput = errors;
  return ReadBytes(LogFile());
}

// The entries: what lies between the heading and the credits.
std::string EntriesOf(const std::string& page) {
  // The offset 10 is the length of " Log</h2>\n". The entries end just before "\n<br>\n", which
  // starts the credits, so the last entry keeps its "</p>\n".
  const std::size_t start = page.find(" Log</h2>\n") + 10;
  return page.substr(start, page.find("\n<br>\n") - start);
}

TEST(Logger, PageHeadCreditsAndClosingTags) {
  RunFolder folder(false);
  const std::string page = PageOf([](CLogger& log) { log.write(LogLevel::Info, u"started"); });
  const std::string name = StringToUtf8(ExecutableName());
  // Both this test and the failure message checked later depend on the test program being named
  // log_tests.
  EXPECT_EQ(name, "log_tests");
  ASSERT_EQ(page.substr(0, Head(name).size()), Head(name));
  EXPECT_EQ(EntriesOf(page), "<p class=\"info\">started</p>\n");

  // Thirteen credited items in order, each a title, its notices and a break.
  const std::string titles[] = {
      "Voxil Engine May 2014 v2", "libpng version 1.6.9 - February 6, 2014",
      "zlib version 1.2.8, April 28, 2013", "libjpeg-turbo version 1.3.0", "OpenJPEG version 1.5.0",
      "libwebp version 0.4.0", "libmpg123 version 1.16.0", "libogg version 1.3.0",
      "libvorbis version 1.3.3", "OpenCV version 2.4.8", "PolyPartition Library version r7",
      "tinyobjloader", "SoundTouch library"};
  std::size_t at = page.find("</p>\n\n<br>\n");
  ASSERT_NE(at, std::string::npos);
  // The offset 11 skips "</p>\n\n<br>\n", where the credits begin. Each credit is then a credit0
  // title, a credit1 paragraph of notices, and "</p>\n<br>\n", which is 10 characters.
  at += 11;
  for (const std::string& title : titles) {
    const std::string open = "<p class=\"credit0\">" + title + "</p>\n<p class=\"credit1\">";
    ASSERT_EQ(page.compare(at, open.size(), open), 0) << title << " at " << page.substr(at, 80);
    at = page.find("</p>\n<br>\n", at + open.size());
    ASSERT_NE(at, std::string::npos) << title;
    at += 10;
  }
  EXPECT_EQ(page.substr(at), "</body>\n</html>");
  // Only one blank line is allowed: the one between the last entry and the first credit break.
  EXPECT_EQ(Count(page, "\n\n"), 1u);  // line feeds only, no blank lines but the credits' start
  EXPECT_EQ(Count(page, "\r"), 0u);
}

TEST(Logger, OutputLevelsFilterTheFileAndTheDebugOutputAlike) {
  RunFolder folder(false);
  // Output level 0 keeps levels 0 to 3, level 1 adds app and info (4 and 5), and level 2 adds
  // debug (6). The out-of-range level 7 filters like level 0.
  const std::pair<int, std::string> cases[] = {
      {0, "error fail warning script"},
      {1, "error fail warning script app info"},
      {2, "error fail warning script app info debug"},
      {7, "error fail warning script"},
  };
  for (const auto& [outputLevel, kept] : cases) {
    std::string debug;
    const std::string page = PageOf(
        [outputLevel = outputLevel](CLogger& log) {
          log.setOutputLevel(outputLevel);
          for (int level = 0; level <= 6; ++level) log.write(level, u"m" + Utf8ToString(std::to_string(level)));
        },
        &debug);
    std::string classes;
    std::string mirrored;
    static const char* kNames[] = {"error", "fail", "warning", "script", "app", "info", "debug"};
    for (int level = 0; level <= 6; ++level) {
      const std::string entry = std::string("<p class=\"") + kNames[level] + "\">m" + std::to_string(level) + "</p>\n";
      // A level counts as kept only if its entry appears with the right class and text. The mirror
      // is checked the same way, and both lists must match.
      if (Contains(page, entry)) classes += (classes.empty() ? "" : " ") + std::string(kNames[level]);
      const std::string line = "[" + std::to_string(level) + "] m" + std::to_string(level) + "\n";
      if (Contains(debug, line)) mirrored += (mirrored.empty() ? "" : " ") + std::string(kNames[level]);
    }
    EXPECT_EQ(classes, kept) << outputLevel;
    EXPECT_EQ(mirrored, kept) << outputLevel;
  }
}

TEST(Logger, TextsAreEscapedExceptRawLines) {
  RunFolder folder(false);
  std::string debug;
  const std::string page = PageOf(
      [](CLogger& log) {
        log.write(LogLevel::Warning, u"<a href=\"x\">Tom & Jerry's</a>\nnext");
        log.writeRaw(u"<hr width=\"76%\">");
      },
      &debug);
  // The page escapes all five of <, >, &, " and ', keeps the line feed inside the paragraph, and
  // writes the raw line unescaped with no paragraph around it, followed by a line feed.
  EXPECT_EQ(EntriesOf(page),
            "<p class=\"warning\">&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;\nnext</p>\n"
            "<hr width=\"76%\">\n");
  // The mirror keeps the text as it is, on one line.
  EXPECT_TRUE(Contains(debug, "[2] <a href=\"x\">Tom & Jerry's</a> next\n")) << debug;
  EXPECT_EQ(EscapeHtml(u"a&b"), u"a&amp;b");
}

TEST(Logger, WriteOnceWritesAnIdOnlyTheFirstTimeItPasses) {
  RunFolder folder(false);
  const std::string page = PageOf([](CLogger& log) {
    log.writeOnce(LogLevel::Warning, u"first", 3);
    // This write is dropped because id 3 has already passed, even though its text differs.
    log.writeOnce(LogLevel::Warning, u"second", 3);
    log.writeOnce(LogLevel::Error, u"other id", 4);
    log.writeOnce(LogLevel::Debug, u"filtered", 5);  // dropped, so 5 stays unused
    log.writeOnce(LogLevel::Info, u"passes", 5);
  });
  EXPECT_EQ(EntriesOf(page),
            "<p class=\"warning\">first</p>\n<p class=\"error\">other id</p>\n<p class=\"info\">passes</p>\n");
}

TEST(Logger, NothingIsWrittenBeforeInitOrAfterTheEnd) {
  RunFolder folder(false);
  const std::string debug = StderrOf([] {
    CLogger logger;
    // Neither call reaches stderr or creates a file before init, as the two checks after the
    // lambda show.
    logger.write(LogLevel::Error, u"too early");
    logger.writeRaw(u"raw too early");
  });
  EXPECT_EQ(debug, "");
  EXPECT_FALSE(fs::exists(LogFile()));
}

TEST(Logger, ImageSettingsAreClamped) {
  CLogger logger;
  // The defaults are a 160 pixel limit and quality 75. Sizes below 1 become 1 and sizes above 8192
  // become 8192. A quality above 100 or below 0 becomes 100, while 0 itself stays 0.
  EXPECT_EQ(logger.imageMaxSize(), 160);
  EXPECT_EQ(logger.imageQuality(), 75);
  const std::pair<int, int> sizes[] = {{0, 1}, {-5, 1}, {10000, 8192}, {8192, 8192}, {320, 320}};
  for (const auto& [in, out] : sizes) {
    logger.setImageMaxSize(in);
    EXPECT_EQ(logger.imageMaxSize(), out) << in;
  }
  const std::pair<int, int> qualities[] = {{100, 100}, {250, 100}, {-1, 100}, {0, 0}, {90, 90}};
  for (const auto& [in, out] : qualities) {
    logger.setImageQuality(in);
    EXPECT_EQ(logger.imageQuality(), out) << in;
  }
}

// Two threads log at once: every entry arrives whole.
TEST(Logger, EntriesFromTwoThreadsDoNotInterleave) {
  RunFolder folder(false);
  const std::string page = PageOf([](CLogger& log) {
    const auto run = [&log](char16_t who) {
      for (int i = 0; i < 300; ++i) log.write(LogLevel::Info, String(40, who));
    };
    std::thread other(run, u'b');
    run(u'a');
    other.join();
  });
  const std::string entries = EntriesOf(page);
  EXPECT_EQ(Count(entries, "<p class=\"info\">" + std::string(40, 'a') + "</p>\n"), 300u);
  EXPECT_EQ(Count(entries, "<p class=\"info\">" + std::string(40, 'b') + "</p>\n"), 300u);
  // Each entry is 16 characters of `<p class="info">`, 40 letters and 5 characters of "</p>\n". An
  // exact total of 600 × 61 means nothing else sits between the entries.
  EXPECT_EQ(entries.size(), 600u * (16 + 40 + 5));
}

// A log that cannot be created costs the file, not the run or the debugger output.
TEST(Logger, AFileThatCannotBeCreatedLeavesTheDebugOutput) {
  RunFolder folder(false);
  // A directory at the log's path makes opening the file fail.
  fs::create_directory(LogFile());
  const std::string debug = StderrOf([] {
    CLogger logger;
    EXPECT_FALSE(logger.init());
    logger.write(LogLevel::Info, u"still here");
  });
  // The open failure is mirrored at level 1, and a later Info write still reaches the mirror at
  // level 5 while the directory stays in place.
  EXPECT_TRUE(Contains(debug, "[1] TextWriter \"log_tests_log.html\" のオープンに失敗しました。\n")) << debug;
  EXPECT_TRUE(Contains(debug, "[5] still here\n")) << debug;
  EXPECT_TRUE(fs::is_directory(LogFile()));
}

// A new run's log replaces the last one.
TEST(Logger, EachRunStartsANewPage) {
  RunFolder folder(false);
  PageOf([](CLogger& log) { log.write(LogLevel::Info, u"run one"); });
  // The page read here holds only the second run, so each init truncates the file instead of
  // appending to it.
  const std::string page = PageOf([](CLogger& log) { log.write(LogLevel::Info, u"run two"); });
  EXPECT_FALSE(Contains(page, "run one"));
  EXPECT_EQ(Count(page, "<!DOCTYPE html>"), 1u);
}

// The picture of the one image entry in `page`: its format, stated size and decoded pixels.
struct PictureEntry {
  std::string format;
  std::string text;
  int width = 0;
  int height = 0;
  Image image;
};

PictureEntry PictureOf(const std::string& page) {
  PictureEntry entry;
  const std::string start = "<img src=\"data:image/";
  std::size_t at = page.find(start);
  // If the page has no picture, the entry comes back empty, with zero size and a default Image.
  if (at == std::string::npos) return entry;
  at += start.size();
  const std::size_t semicolon = page.find(";base64,", at);
  entry.format = page.substr(at, semicolon - at);
  // The offset 8 is the length of ";base64,".
  const std::size_t dataStart = semicolon + 8;
  const std::size_t dataEnd = page.find('"', dataStart);
  std::string base64 = page.substr(dataStart, dataEnd - dataStart);
  // Padding is the count of trailing '=' signs, and a string with none gives 0. The Boost decoder
  // takes no '=', so the signs become 'A' (zero bits) and the extra bytes are cut off afterwards.
  // For example, "QQ==" has padding 2, decodes as "QQAA" to 3 bytes, and is cut back to 1.
  const std::size_t padding = base64.size() - base64.find_last_not_of('=') - 1;
  std::replace(base64.begin(), base64.end(), '=', 'A');
  using namespace boost::archive::iterators;
  using Decoder = transform_width<binary_from_base64<std::string::const_iterator>, 8, 6>;
  std::vector<std::uint8_t> bytes(Decoder(base64.cbegin()), Decoder(base64.cend()));
  bytes.resize(bytes.size() - padding);
  entry.image = Image::decode(bytes);
  // The stated width and height are read from the attributes that follow the closing quote of the
  // data.
  std::sscanf(page.c_str() + dataEnd, "\" width=\"%d\" height=\"%d\">", &entry.width, &entry.height);
  // The text starts after the `">` that closes the img tag and runs up to the paragraph's end.
  const std::size_t textStart = page.find("\">", dataEnd + 1) + 2;
  entry.text = page.substr(textStart, page.find("</p>", textStart) - textStart);
  return entry;
}

TEST(LoggerImages, LargePicturesAreScaledAndEncodedAsJpegByDefault) {
  RunFolder folder(false);
  // The 320 × 160 picture under the default limit of 160 shrinks to 160 × 80, keeping its aspect.
  // The default quality 75 gives JPEG.
  Image wide(320, 160, Color(200, 40, 40, 255));
  std::string debug;
  const std::string page = PageOf([&](CLogger& log) { log.writeImage(LogLevel::Warning, u"a <wide> one", wide); }, &debug);
  EXPECT_TRUE(Contains(EntriesOf(page), "<p class=\"warning\"><img src=\"data:image/jpeg;base64,/9j/")) << page;
  const PictureEntry entry = PictureOf(page);
  EXPECT_EQ(entry.format, "jpeg");
  EXPECT_EQ(entry.text, "a &lt;wide&gt; one");
  EXPECT_EQ(entry.width, 160);
  EXPECT_EQ(entry.height, 80);
  ASSERT_EQ(entry.image.width(), 160);
  ASSERT_EQ(entry.image.height(), 80);
  // JPEG is lossy, so the centre pixel only has to be near the original red, within 8.
  EXPECT_NEAR(entry.image.at(80, 40).r, 200, 8);
  EXPECT_TRUE(Contains(debug, "[2] a <wide> one\n"));
}

TEST(LoggerImages, QualityOneHundredKeepsThePixelsAsPng) {
  RunFolder folder(false);
  Image small(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) small.at(x, y) = Color(x * 80, y * 200, 7, 100 + x);
  const std::string page = PageOf([&](CLogger& log) {
    // The quality 250 is clamped to 100, which gives PNG. The decoded pixels, alpha included, must
    // then equal the source exactly.
    log.setImageQuality(250);
    log.writeImage(LogLevel::Info, u"small", small);
    // The default output level drops Debug, so the picture's text never reaches the page.
    log.writeImage(LogLevel::Debug, u"filtered", small);
  });
  const PictureEntry entry = PictureOf(page);
  EXPECT_EQ(entry.format, "png");
  EXPECT_EQ(entry.width, 3);
  EXPECT_EQ(entry.height, 2);
  ASSERT_EQ(entry.image.width(), 3);
  EXPECT_TRUE(std::equal(small.begin(), small.end(), entry.image.begin(),
                         [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }));
  EXPECT_FALSE(Contains(page, "filtered"));
}

TEST(LoggerImages, TheSmallestLimitAndAnEmptyPicture) {
  RunFolder folder(false);
  const std::string page = PageOf([](CLogger& log) {
    // A limit of 0 is clamped to 1, so the 50 × 20 picture shrinks to 1 × 1.
    log.setImageMaxSize(0);
    log.setImageQuality(100);
    log.writeImage(LogLevel::Info, u"dot", Image(50, 20, Color(1, 2, 3, 255)));
  });
  const PictureEntry entry = PictureOf(page);
  EXPECT_EQ(entry.width, 1);
  EXPECT_EQ(entry.height, 1);

  const std::string empty = PageOf([](CLogger& log) { log.writeImage(LogLevel::Info, u"nothing", Image()); });
  // An empty image gives a plain text entry with no img tag.
  EXPECT_EQ(EntriesOf(empty), "<p class=\"info\">nothing</p>\n");
}

TEST(LoggerProcess, TheLogIsNamedAfterTheExecutable) {
  RunFolder folder(false);
  const std::pair<std::string, std::string> cases[] = {
      {"a&b.exe", "a&b"}, {"game.v2.bin", "game.v2"}, {"plain", "plain"}};
  for (const auto& [program, name] : cases) {
    fs::copy_file(VXL_LOG_PROBE, program);
    ChildProcess child(fs::current_path() / program, fs::current_path());
    // The probe runs in the current folder under each copied name and must exit with 0 within 20
    // seconds.
    ASSERT_EQ(child.wait(std::chrono::seconds(20)), 0) << program;
    const std::string page = ReadBytes(name + "_log.html");
    std::string escaped = name == "a&b" ? "a&amp;b" : name;
    EXPECT_EQ(page.substr(0, Head(escaped).size()), Head(escaped)) << program;
    EXPECT_TRUE(Contains(page, "<p class=\"info\">probe &lt;ok&gt;</p>\n"));
    EXPECT_TRUE(Contains(child.errorOutput(), "[5] probe <ok>\n"));
  }
}

}  // namespace
}  // namespace vxl
