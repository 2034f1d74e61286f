// The built game as a player meets it: keys pressed on the X server, the window's frame read
// back, and the files it leaves in its run folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/Files.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"

namespace vxl::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kMark = "\xEF\xBB\xBF";
const std::string kDefaultRanking = kMark + "20000\n15000\n10000\n5000\n1000\n";

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The window's frame as the X server shows it.
struct Shot {
  int width = 640, height = 480;
  std::string rgb;

  bool valid() const { return rgb.size() == static_cast<std::size_t>(width * height * 3); }
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
            static_cast<unsigned char>(rgb[i + 2])};
  }
  bool white(int x, int y) const {
    const Rgb c = at(x, y);
    return c.r + c.g + c.b > 500;
  }
  // Text pixels in [x0, x1) x [y0, y1), and the columns they span.
  struct Ink {
    int pixels = 0, minX = 1 << 30, maxX = -1;
  };
  Ink ink(int x0, int y0, int x1, int y1) const {
    Ink ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (white(x, y)) ++ink.pixels, ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
    return ink;
  }
};

enum class Screen { Unknown, Title, Ranking, Play, Clear, GameOver };

const char* NameOf(Screen s) {
  const char* names[] = {"Unknown", "Title", "Ranking", "Play", "Clear", "GameOver"};
  return names[static_cast<int>(s)];
}

// Which scene drew the frame: the play panel's colour, then where the text lies. The title's
// name starts at y 100 and the ranking's heading at y 50; the end screens start at y 200, where
// "GAME OVER" runs much wider than "CLEAR".
Screen ScreenOf(const Shot& shot) {
  if (!shot.valid()) return Screen::Unknown;
  if (shot.at(630, 240) == Rgb{25, 25, 112}) return Screen::Play;
  if (shot.ink(0, 50, 640, 95).pixels > 0) return Screen::Ranking;
  if (shot.ink(0, 100, 640, 160).pixels > 0) return Screen::Title;
  const Shot::Ink heading = shot.ink(0, 200, 640, 245);
  if (heading.pixels == 0) return Screen::Unknown;
  return heading.maxX - heading.minX > 200 ? Screen::GameOver : Screen::Clear;
}

// The title menu's marker: which of the three places holds it, or -1.
int MarkerPlace(const Shot& shot) {
  int place = -1;
  for (int c = 0; c < 3; ++c)
    if (shot.ink(200, 200 + 100 * c, 226, 240 + 100 * c).pixels > 20) place = place == -1 ? c : -2;
  return place;
}

class Game {
 public:
  explicit Game(const RunFolder& folder) : m_folder(folder), m_process(BuiltRunDir() / "blockbreaker", folder.path()) {
    m_window = WaitForWindowOf(m_process.pid(), 20s);
  }

  const std::string& window() const { return m_window; }
  ChildProcess& process() { return m_process; }

  Shot capture() {
    const std::string png = (m_folder.path() / "shot.png").string();
    const std::string raw = (m_folder.path() / "shot.rgb").string();
    Shell("/usr/bin/import -window " + m_window + " " + png + " 2>/dev/null && /usr/bin/convert " + png +
          " -depth 8 rgb:" + raw);
    Shot shot;
    shot.rgb = ReadBytes(raw);
    return shot;
  }

  // Frames until `done` holds (or the time is up); the last one.
  Shot waitFor(const std::function<bool(const Shot&)>& done, std::chrono::seconds timeout = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Shot shot = capture();
    while (!done(shot) && std::chrono::steady_clock::now() < deadline && m_process.running()) {
      std::this_thread::sleep_for(50ms);
      shot = capture();
    }
    return shot;
  }
  Shot waitForScreen(Screen screen, std::chrono::seconds timeout = 30s) {
    Shot shot = waitFor([&](const Shot& s) { return ScreenOf(s) == screen; }, timeout);
    EXPECT_EQ(NameOf(ScreenOf(shot)), std::string(NameOf(screen)));
    return shot;
  }

  // Held long enough for several frames to see it, and let go before the next key.
  void tap(const std::string& key) { hold(key, 100ms); }
  void hold(const std::string& key, std::chrono::milliseconds time) {
    Shell("xdotool windowfocus --sync " + m_window + " keydown " + key + " sleep " +
          std::to_string(time.count() / 1000.0) + " keyup " + key + " sleep 0.1");
  }

  std::string log() const { return m_process.errorOutput(); }

  void endWithEscape() {
    tap("Escape");
    EXPECT_EQ(m_process.wait(20s), 0);
  }

 private:
  const RunFolder& m_folder;
  ChildProcess m_process;
  std::string m_window;
};

void ExpectRealDriver(const std::string& log) {
  EXPECT_NE(log.find("OpenGL driver type"), std::string::npos) << log;
  EXPECT_NE(log.find("llvmpipe"), std::string::npos) << "not Mesa's software rasteriser";
}

// One stage on a 12 x 11 grid whose only blocks are its last row, at y 260: every ball hits one
// block and comes back down in about a second.
const std::string kLowRowStage = "AREA 480 220\nBLOCK 40 20\nSTAGE low\nDATA\n" + [] {
  std::string rows;
  for (int i = 0; i < 10; ++i) rows += "0 0 0 0 0 0 0 0 0 0 0 0\n";
  return rows;
}() + "1\nEND\nEOF\n";

TEST(GameProgram, TitleMenuMovesItsMarkerWithinItsEndsAndExitEndsTheRun) {
  RunFolder folder;
  Game game(folder);
  ASSERT_FALSE(game.window().empty()) << game.log();
  Shot shot = game.waitForScreen(Screen::Title);
  EXPECT_EQ(MarkerPlace(shot), 0);
  EXPECT_EQ(Shell("xdotool getwindowname " + game.window()), "ブロック崩し");
  const std::pair<const char*, int> moves[] = {{"Up", 0}, {"Down", 1}, {"Down", 2}, {"Down", 2}, {"Up", 1}, {"Down", 2}};
  for (const auto& [key, wanted] : moves) {
    const int place = wanted;  // a plain local: lambdas may not capture structured bindings
    game.tap(key);
    shot = game.waitFor([&](const Shot& s) { return MarkerPlace(s) == place; }, 10s);
    EXPECT_EQ(MarkerPlace(shot), place) << "after " << key;
  }
  game.tap("Return");
  EXPECT_EQ(game.process().wait(20s), 0);
  const std::string log = game.log();
  EXPECT_NE(log.find("System::Update() : ExitEvent System::Exit() called"), std::string::npos) << log;
  ExpectRealDriver(log);
}

TEST(GameProgram, RankShowsTheDefaultTableAndCreatesItsFile) {
  RunFolder folder;
  Game game(folder);
  ASSERT_FALSE(game.window().empty()) << game.log();
  game.waitForScreen(Screen::Title);
  game.tap("Down");
  game.waitFor([](const Shot& s) { return MarkerPlace(s) == 1; });
  game.tap("Return");
  const Shot shot = game.waitForScreen(Screen::Ranking);
  EXPECT_EQ(ReadBytes("ranking.txt"), kDefaultRanking);
  // Six lines, 50 pixels apart from y 110, and nothing below them.
  for (int k = 1; k <= 6; ++k) EXPECT_GT(shot.ink(0, 50 * k + 60, 640, 50 * k + 100).pixels, 0) << "line " << k;
  EXPECT_EQ(shot.ink(0, 410, 640, 480).pixels, 0);
  game.tap("Return");
  EXPECT_EQ(MarkerPlace(game.waitForScreen(Screen::Title)), 1);  // back on RANK
  game.endWithEscape();
}

TEST(GameProgram, ClearingTheLastStageWritesTheScoreIntoTheRanking) {
  RunFolder folder;
  // One block straight above the paddle's centre: 120 for it, 2000 for the two spare balls.
  folder.writeFile("data.txt", "AREA 480 40\nBLOCK 40 20\nSTAGE one\nDATA\n0 0 0 0 0 0 1 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\nEND\nEOF\n");
  Game game(folder);
  ASSERT_FALSE(game.window().empty()) << game.log();
  game.waitForScreen(Screen::Title);
  game.tap("Return");
  game.waitForScreen(Screen::Play);
  game.tap("Return");
  game.waitForScreen(Screen::Clear);
  EXPECT_EQ(ReadBytes("ranking.txt"), kDefaultRanking);  // nothing written before Return
  game.tap("Return");
  game.waitForScreen(Screen::Ranking);
  EXPECT_EQ(ReadBytes("ranking.txt"), kMark + "20000\n15000\n10000\n5000\n2120\n1000\n");

  // A new game starts from 0. The block count since the paddle was last touched is the run's,
  // not the game's: this block is the second in a row and scores 140.
  game.tap("Return");
  game.waitForScreen(Screen::Title);
  game.tap("Return");
  game.waitForScreen(Screen::Play);
  game.tap("Return");
  game.waitForScreen(Screen::Clear);
  game.tap("Return");
  game.waitForScreen(Screen::Ranking);
  EXPECT_EQ(ReadBytes("ranking.txt"), kMark + "20000\n15000\n10000\n5000\n2140\n2120\n");
  game.endWithEscape();
}

// Launches each ball and moves the paddle out of its way until the game is over. The paddle
// starts in the middle and goes to one end, then to the other.
void LoseAllBalls(Game& game) {
  const std::pair<const char*, int> escapes[] = {{"Right", 450}, {"Left", 30}, {"Right", 450}};
  for (int ball = 0; ball < 3; ++ball) {
    game.tap("Return");
    game.hold(escapes[ball].first, 900ms);  // far enough to reach the other end
    if (ball == 2) break;
    // Lost: the next ball waits on the paddle at its new place.
    const int x = escapes[ball].second;
    const Shot shot = game.waitFor([x](const Shot& s) { return s.valid() && s.white(x, 386); }, 20s);
    ASSERT_TRUE(shot.white(x, 386)) << "ball " << ball + 1 << " did not come back to the paddle";
  }
  game.waitForScreen(Screen::GameOver);
}

TEST(GameProgram, LosingEveryBallEndsTheGameRetryPlaysTheSameStageAgain) {
  RunFolder folder;
  folder.writeFile("data.txt", kLowRowStage);
  Game game(folder);
  ASSERT_FALSE(game.window().empty()) << game.log();
  game.waitForScreen(Screen::Title);
  game.tap("Return");
  const Shot start = game.waitForScreen(Screen::Play);
  const Rgb block = start.at(220, 270);
  EXPECT_NE(block, start.at(220, 200));  // the row is there, the field above it is empty
  LoseAllBalls(game);

  game.tap("r");
  const Shot retry = game.waitForScreen(Screen::Play);
  EXPECT_EQ(retry.at(220, 270), block);  // the block hit before is back
  LoseAllBalls(game);
  game.tap("Return");
  game.waitForScreen(Screen::Title);
  EXPECT_FALSE(fs::exists("ranking.txt.tmp"));
  game.endWithEscape();
}

// Started from a folder without "engine": the box says so, and the log names the folder that
// was looked for, so that a player who started the game from elsewhere sees why.
TEST(GameProgram, MissingEngineFolderLogsThePathSearched) {
  RunFolder folder(/*withEngine=*/false);
  ChildProcess game(BuiltRunDir() / "blockbreaker", folder.path(), {{"VOXIL_MESSAGE_BOX", "stderr"}});
  EXPECT_EQ(game.wait(20s), 255);
  const std::string log = game.errorOutput();
  const std::string searched = (fs::canonical(folder.path()) / "engine").string();
  const std::size_t line = log.find("engine フォルダがありません。\n");
  ASSERT_NE(line, std::string::npos) << log;
  const std::size_t next = log.find('\n', line) + 1;
  EXPECT_NE(log.substr(next, log.find('\n', next) - next).find(searched), std::string::npos) << log;
  EXPECT_NE(log.find("[Voxil エラー] engine フォルダがありません。"), std::string::npos) << log;
}

TEST(GameProgram, MissingStageFileLeadsBackToTheTitle) {
  RunFolder folder;
  Game game(folder);
  ASSERT_FALSE(game.window().empty()) << game.log();
  game.waitForScreen(Screen::Title);
  game.tap("Return");
  const Shot shot = game.waitFor([&](const Shot&) { return game.log().find("data.txt") != std::string::npos; }, 10s);
  EXPECT_NE(game.log().find("ステージファイル \"data.txt\" を読めません。"), std::string::npos) << game.log();
  // Still the title, and it still answers.
  EXPECT_EQ(NameOf(ScreenOf(game.waitForScreen(Screen::Title))), std::string("Title"));
  game.tap("Down");
  EXPECT_EQ(MarkerPlace(game.waitFor([](const Shot& s) { return MarkerPlace(s) == 1; })), 1);
  EXPECT_EQ(ReadBytes("ranking.txt"), kDefaultRanking);
  game.endWithEscape();
}

TEST(GameProgram, HostileStageFileKeepsTheGameResponsive) {
  RunFolder folder;
  // Sizes of zero and beyond any window, then 10 MB of junk without an END (and so no stage).
  std::string text = "BLOCK 0 0\nAREA 0 -5\nAREA 99999999999 99999999999\nBLOCK 0 20\nDATA\n";
  std::uint32_t seed = 12345;
  text.reserve(text.size() + (10 << 20));
  for (int i = 0; i < (10 << 20); ++i) {
    seed = seed * 1664525u + 1013904223u;
    char c = static_cast<char>(seed >> 24);
    text += c == 'E' ? 'e' : c;  // no END or EOF can appear by chance
  }
  folder.writeFile("data.txt", text);
  Game game(folder);
  ASSERT_FALSE(game.window().empty()) << game.log();
  game.waitForScreen(Screen::Title);
  game.tap("Return");
  game.waitForScreen(Screen::Clear);
  const std::string log = game.log();
  for (const char* refused : {"BLOCK の大きさ 0 × 0 は使えません", "AREA の大きさ 0 × -5 は使えません",
                              "AREA の大きさ 2147483647 × 2147483647 は使えません", "BLOCK の大きさ 0 × 20 は使えません"})
    EXPECT_NE(log.find(refused), std::string::npos) << refused;
  game.tap("Return");
  game.waitForScreen(Screen::Ranking);
  EXPECT_EQ(ReadBytes("ranking.txt"), kDefaultRanking + "0\n");
  game.endWithEscape();
}

}  // namespace
}  // namespace vxl::test
