// Add-ons inside the running engine: when they are stepped against the game's frames, what
// they draw in the presented frame, and how a failing or misbehaving add-on is dropped while
// the game runs on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineHarness.hpp"
#include "support/Files.hpp"
#include "support/Pixels.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Addon.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

using test::StderrOf;

// The order of everything, game and add-ons, as one list of events.
std::vector<std::string> g_events;

// Appends each init, update and draw to g_events under its own name, so a test can read how add-on
// calls interleave with the game's frames. The default colour has alpha 0 and draws nothing; any
// colour with nonzero alpha makes draw paint a 50-pixel square at (100, 100).
class Recorder : public IAddon {
 public:
  explicit Recorder(std::string name, Color color = Color(0, 0, 0, 0)) : m_name(std::move(name)), m_color(color) {}
  bool init() override {
    g_events.push_back(m_name + " init");
    return true;
  }
  bool update() override {
    g_events.push_back(m_name + " update");
    return true;
  }
  void draw() const override {
    g_events.push_back(m_name + " draw");
    if (m_color.a) Rect(100, 100, 50, 50).draw(m_color);
  }

 private:
  std::string m_name;
  Color m_color;
};

// Reads one pixel from RGBA bytes stored row by row, four bytes per pixel. For (125, 125) in a
// 640-wide frame the index is (125 * 640 + 125) * 4 = 320500. Alpha is left out of the result.
Color At(const platform::FrameImage& frame, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * frame.width + x) * 4;
  return Color(frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]);
}

TEST(Addon, UpdatesBeforeEachGameFrameAndDrawsOverIt) {
  test::RunFolder folder;
  g_events.clear();
  platform::FrameImage frame;
  const int code = test::RunEngineWith([&] {
    ASSERT_TRUE(Addon::Register(u"a", std::make_unique<Recorder>("a", Color(255, 0, 0))));
    ASSERT_TRUE(Addon::Register(u"b", std::make_unique<Recorder>("b")));
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE(System::Update());
      g_events.push_back("game " + std::to_string(i));
    }
    // The game fills the window; the add-on's square lands on top of it.
    frame = test::PresentedFrame([] { Rect(0, 0, 640, 480).draw(Color(0, 0, 255)); });
    EXPECT_NE(Addon::Get<Recorder>(u"a"), nullptr);
  });
  EXPECT_EQ(code, 0);
  // Register calls init at once, in registration order. The first System::Update only updates the
  // add-ons. Each later update first draws them over the frame being presented and then updates
  // them. So the captured frame adds one more draw-and-update pair after game 3.
  const std::vector<std::string> expected = {
      "a init",   "b init",                                    // registration
      "a update", "b update", "game 1",                        // the first update presents nothing
      "a draw",   "b draw",   "a update", "b update", "game 2",  // draw into the frame, then update
      "a draw",   "b draw",   "a update", "b update", "game 3",
      "a draw",   "b draw",   "a update", "b update",  // the captured frame
  };
  EXPECT_EQ(g_events, expected);
  ASSERT_EQ(frame.width, 640);
  // (125, 125) lies inside a's square, which spans 100 to 149. (300, 300) lies outside it and
  // keeps the game's blue.
  EXPECT_TRUE(test::Near(At(frame, 125, 125), Color(255, 0, 0)));
  EXPECT_TRUE(test::Near(At(frame, 300, 300), Color(0, 0, 255)));
}

// With m_when 0, draw throws an int, not a std::exception, which the log reports as unknown.
// Otherwise update throws on its m_when-th call, so Thrower(2) fails on the second update.
class Thrower : public IAddon {
 public:
  explicit Thrower(int when) : m_when(when) {}
  bool update() override {
    if (++m_updates == m_when) throw std::runtime_error("update broke");
    return true;
  }
  void draw() const override {
    if (m_when == 0) throw 42;
  }

 private:
  int m_when;
  int m_updates = 0;
};

class Quitter : public IAddon {
 public:
  // Returns true on the first call and false on the second, and the test expects a false update to
  // drop the add-on.
  bool update() override { return ++m_updates < 2; }
  int m_updates = 0;
};

class Refuser : public IAddon {
 public:
  bool init() override { return false; }
};

// Removing itself from inside its own update must succeed and take effect at once, before update
// returns.
class RemovesItself : public IAddon {
 public:
  bool update() override {
    EXPECT_TRUE(Addon::Remove(u"self"));
    EXPECT_EQ(Addon::GetAddon(u"self"), nullptr);
    return true;
  }
};

TEST(Addon, FailingAddonsAreRemovedAndTheGameRunsOn) {
  test::RunFolder folder;
  std::string log;
  const int code = test::RunEngineWith([&] {
    log = StderrOf([&] {
      EXPECT_TRUE(Addon::Register(u"throws in update", std::make_unique<Thrower>(2)));
      EXPECT_TRUE(Addon::Register(u"throws in draw", std::make_unique<Thrower>(0)));
      EXPECT_TRUE(Addon::Register(u"quits", std::make_unique<Quitter>()));
      EXPECT_TRUE(Addon::Register(u"self", std::make_unique<RemovesItself>()));
      EXPECT_FALSE(Addon::Register(u"refuses", std::make_unique<Refuser>()));
      EXPECT_FALSE(Addon::Register(u"quits", std::make_unique<Quitter>()));  // the name is taken
      EXPECT_FALSE(Addon::Register(u"null", nullptr));
      EXPECT_EQ(Addon::Get<Thrower>(u"quits"), nullptr);  // not a Thrower
      EXPECT_NE(Addon::Get<Quitter>(u"quits"), nullptr);
      // Four updates are enough for every add-on to fail, quit or remove itself. Each update still
      // returns true, since the game runs on.
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(System::Update());
    });
    for (const char16_t* name : {u"throws in update", u"throws in draw", u"quits", u"self", u"refuses"})
      EXPECT_EQ(Addon::GetAddon(name), nullptr) << StringToUtf8(name);
    // A name whose add-on has already been dropped can't be removed again.
    EXPECT_FALSE(Addon::Remove(u"quits"));
  });
  EXPECT_EQ(code, 0);
  // The exception's what() text follows in parentheses. A thrown value without one shows as
  // unknown.
  EXPECT_NE(log.find("Addon: \"throws in update\" の update で例外が発生したため取り除きました (update broke)"),
            std::string::npos) << log;
  EXPECT_NE(log.find("Addon: \"throws in draw\" の draw で例外が発生したため取り除きました (unknown)"), std::string::npos)
      << log;
  EXPECT_NE(log.find("\"refuses\" の init が失敗しました"), std::string::npos) << log;
  EXPECT_NE(log.find("\"quits\" は登録済みです"), std::string::npos) << log;
}

TEST(Addon, OutsideTheEngineNothingIsRegistered) {
  // Outside RunEngineWith no engine is running, so Register refuses and logs why.
  const std::string log = StderrOf([] { EXPECT_FALSE(Addon::Register(u"x", std::make_unique<Quitter>())); });
  EXPECT_NE(log.find("Addon::Register() : エンジンの実行中"), std::string::npos) << log;
  EXPECT_EQ(Addon::GetAddon(u"x"), nullptr);
}

}  // namespace
}  // namespace vxl
