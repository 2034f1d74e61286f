// Keys, text, wheel, focus and mouse of the engine running in a real window, driven by real X
// events from xdotool while the game's thread runs frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <thread>

#include "core/VoxilEngine.hpp"
#include "input/Input.hpp"
#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Input.hpp"
#include "vxl/System.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

using namespace std::chrono_literals;
using test::FocusedWindow;
using test::RunEngineWith;
using test::FramesUntil;
using test::RunFolder;
using test::Shell;

constexpr int kPatience = test::kEventPatience;

void X(const std::string& window, const std::string& command) {
  Shell("xdotool windowfocus --sync " + window + " " + command);
}

void Frames(int count, const std::function<void()>& eachFrame) {
  for (int i = 0; i < count; ++i) {
    System::Update();
    eachFrame();
  }
}

TEST(KeyTest, LettersNameTheirKeyAndConstantsKeepTheirCodes) {
  EXPECT_EQ(Key('r'), KeyR);
  EXPECT_EQ(Key('R'), KeyR);
  EXPECT_EQ(Key('a').code(), 0x41);
  EXPECT_EQ(Key(0x161).code(), 0x61);  // cut to one byte, not lowered
  // Codes 0x61..0x7A belong to keypad and function keys, not to 'a'..'z'.
  const std::pair<Key, int> codes[] = {
      {KeyLButton, 1},     {KeyXButton2, 6},   {KeyReturn, 13},      {KeyEscape, 27},  {KeySnapshot, 44},
      {Key0, 48},          {KeyZ, 90},         {KeyNumpad1, 0x61},   {KeyDivide, 0x6F}, {KeyF1, 0x70},
      {KeyF11, 0x7A},      {KeyF12, 0x7B},     {KeyNumLock, 144},    {KeyRMenu, 165},  {KeyOem1, 0xBA},
      {KeyOem3, 0xC0},     {KeyOem4, 0xDB},    {KeyOem102, 0xE2}};
  for (const auto& [key, code] : codes) EXPECT_EQ(key.code(), code);
}

TEST(InputRunTest, AKeyHeldOverFramesIsClickedOnceAndReleasedOnce) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    int clicked = 0, released = 0, pressed = 0, firstPressed = -1, clickedAt = -1, frame = 0;
    const auto tally = [&] {
      ++frame;
      if (KeyRight.pressed() && firstPressed < 0) firstPressed = frame;
      if (KeyRight.clicked()) clicked++, clickedAt = frame;
      released += KeyRight.released();
      pressed += KeyRight.pressed();
      // Held arrows are tracked keys; mouse buttons are not.
      if (KeyRight.pressed()) {
        EXPECT_TRUE(VoxilEngine::GetInput()->getKeyboardState().anyPressed);
      }
    };
    X(window, "keydown Right");
    ASSERT_TRUE(FramesUntil([] { return KeyRight.pressed(); }, tally));
    Frames(5, tally);
    X(window, "keyup Right");
    ASSERT_TRUE(FramesUntil([] { return !KeyRight.pressed(); }, tally));
    Frames(5, tally);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(clickedAt, firstPressed);
    EXPECT_EQ(released, 1);
    EXPECT_GE(pressed, 6);
  });
}

TEST(InputRunTest, TheLetterKeyAndItsLowerCaseNameAreTheSameKey) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    X(window, "keydown r");
    bool both = false;
    EXPECT_TRUE(FramesUntil([&] { return KeyR.pressed(); }, [&] { both = both || (Key('r').clicked() && KeyR.clicked()); }));
    EXPECT_TRUE(both);
    X(window, "keyup r");
  });
}

TEST(InputRunTest, TypedTextReachesTheTextOfTheFrame) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    X(window, "type --delay 30 'Ab1'");
    String typed;
    FramesUntil([&] { return typed.size() >= 3; }, [&] {
      const String chars = VoxilEngine::GetInput()->getChars();
      EXPECT_EQ(chars, VoxilEngine::GetInput()->getChars());  // the same all frame long
      typed += chars;
    });
    EXPECT_EQ(typed, u"Ab1");
    // Keys that type control characters hand them over too (backspace 8).
    X(window, "key BackSpace");
    String back;
    FramesUntil([&] { return !back.empty(); }, [&] { back += VoxilEngine::GetInput()->getChars(); });
    EXPECT_EQ(back, u"\b");
  });
}

// Text the UI thread takes in while a frame runs belongs to the next frame: the frame's text
// stays what it was at the frame's start.
TEST(InputRunTest, TextTypedDuringAFrameWaitsForTheNext) {
  RunFolder folder;
  RunEngineWith([] {
    ASSERT_TRUE(System::Update());
    IVoxilInput* input = VoxilEngine::GetInput();
    const String before = input->getChars();
    std::thread([input] { input->addChar(u'Z'); }).join();  // as the window procedure does
    EXPECT_EQ(input->getChars(), before);
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(input->getChars(), u"Z");
  });
}

// The first finger down in a touch message drives the mouse; the walk stops there, so another
// finger lifted in the same message does not take it away again.
TEST(InputRunTest, TheFirstFingerDownDrivesTheLeftButton) {
  struct Case {
    const char* name;
    std::vector<TouchRecord> records;
    bool leftHeld;
  };
  const Case cases[] = {
      {"one finger down", {{{10, 10}, 7, TouchPhase::Down}}, true},
      {"down, then another finger up", {{{10, 10}, 7, TouchPhase::Down}, {{20, 20}, 9, TouchPhase::Up}}, true},
      {"up first, then a finger down", {{{20, 20}, 9, TouchPhase::Up}, {{10, 10}, 7, TouchPhase::Down}}, true},
      {"only a finger up", {{{20, 20}, 9, TouchPhase::Up}}, false},
  };
  RunFolder folder;
  RunEngineWith([&] {
    ASSERT_TRUE(System::Update());
    IVoxilInput* input = VoxilEngine::GetInput();
    for (const Case& c : cases) {
      const TouchRecord lift[] = {{{0, 0}, 7, TouchPhase::Up}};
      input->addTouches(lift, 1);  // no primary finger before each case
      ASSERT_TRUE(System::Update());
      input->addTouches(c.records.data(), c.records.size());
      ASSERT_TRUE(System::Update());
      EXPECT_EQ(KeyLButton.pressed(), c.leftHeld) << c.name;
      if (c.leftHeld) {
        EXPECT_EQ(Mouse::Pos(), Point(10, 10)) << c.name;  // client pixels throughout
      }
    }
  });
}

TEST(InputRunTest, WheelNotchesBetweenTwoFramesAreSummedThenGone) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    Shell("xdotool mousemove --window " + window + " 50 50");
    System::Update();
    System::Update();
    // Buttons 5 and 7 are the wheel toward the user and to the right.
    Shell("xdotool click --repeat 2 --delay 20 5 click 7");
    std::this_thread::sleep_for(200ms);  // the window thread takes them in meanwhile
    const MouseState& mouse = VoxilEngine::GetInput()->getMouseState();
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(mouse.wheel, 2);
    EXPECT_EQ(mouse.horizontalWheel, 1);
    ASSERT_TRUE(System::Update());
    EXPECT_EQ(mouse.wheel, 0);
    EXPECT_EQ(mouse.horizontalWheel, 0);
    Shell("xdotool click 4");  // away from the user
    std::this_thread::sleep_for(200ms);
    System::Update();
    EXPECT_EQ(mouse.wheel, -1);
  });
}

TEST(InputRunTest, LosingTheFocusReleasesEveryKeyAndReportsUnfocus) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    X(window, "keydown Left");
    ASSERT_TRUE(FramesUntil([] { return KeyLeft.pressed(); }));
    const std::string root = Shell("xwininfo -root | awk '/Window id/ {print $4}'");
    Shell("xdotool windowfocus " + root);
    int released = 0;
    bool unfocusSeen = false;
    EXPECT_TRUE(FramesUntil([] { return !Window::Focused(); }, [&] {
      released += KeyLeft.released();
      unfocusSeen = unfocusSeen || (System::LastExitEvents() & ExitEvent::Unfocus);
    }));
    Frames(3, [&] {
      released += KeyLeft.released();
      unfocusSeen = unfocusSeen || (System::LastExitEvents() & ExitEvent::Unfocus);
      EXPECT_FALSE(KeyLeft.pressed());
      EXPECT_FALSE(VoxilEngine::GetInput()->getKeyboardState().anyPressed);
    });
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(unfocusSeen);
    Shell("xdotool keyup Left");
  });
}

TEST(InputRunTest, ByDefaultAClickGoesOnAndEscapeEndsTheRun) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    Shell("xdotool mousemove --window " + window + " 30 40 click 1");
    bool clickSeen = false;
    EXPECT_TRUE(FramesUntil([&] { return clickSeen; },
                            [&] { clickSeen = System::LastExitEvents() & ExitEvent::LeftClick; }));
    X(window, "key Escape");
    bool ended = false;
    for (int i = 0; i < kPatience && !ended; ++i) ended = !System::Update();
    EXPECT_TRUE(ended);
    EXPECT_EQ(System::LastExitEvents() & 0xFF, ExitEvent::EscapeKey | ExitEvent::AnyKey);
  });
}

TEST(InputRunTest, WithTheAnyKeyMaskAnyKeyEndsTheRun) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    System::SetExitEventMask(ExitEvent::AnyKey);
    X(window, "key a");
    bool ended = false;
    for (int i = 0; i < kPatience && !ended; ++i) ended = !System::Update();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(System::LastExitEvents() & ExitEvent::AnyKey);
  });
}

TEST(InputRunTest, MousePositionDeltaAndButtonsFollowThePointer) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    Shell("xdotool mousemove --window " + window + " 100 50");
    ASSERT_TRUE(FramesUntil([] { return Mouse::Pos() == Point(100, 50); }));
    Shell("xdotool mousemove --window " + window + " 130 45");
    Point delta;
    ASSERT_TRUE(FramesUntil([] { return Mouse::Pos() == Point(130, 45); }, [&] { delta = Mouse::Delta(); }));
    EXPECT_EQ(delta, Point(30, -5));  // one frame saw the whole move
    System::Update();
    EXPECT_EQ(Mouse::Delta(), Point(0, 0));
    // Outside the client area the position goes on, beyond its edges.
    Shell("xdotool mousemove 300 262");  // the client area starts at (320, 272)
    EXPECT_TRUE(FramesUntil([] { return Mouse::Pos() == Point(-20, -10); }));

    Shell("xdotool mousemove --window " + window + " 10 10 mousedown 3");
    EXPECT_TRUE(FramesUntil([] { return KeyRButton.pressed(); }));
    EXPECT_FALSE(VoxilEngine::GetInput()->getKeyboardState().anyPressed);  // buttons are not tracked
    Shell("xdotool mouseup 3");
    EXPECT_TRUE(FramesUntil([] { return KeyRButton.released(); }));
  });
}

// Outside the window the pointer sends the window no events: each frame asks where it is. Three
// moves, each checked one frame after the server has made it, so that a position that is only
// picked up now and then cannot pass by luck.
TEST(InputRunTest, TheCursorOutsideTheWindowIsReadEveryFrame) {
  RunFolder folder;
  RunEngineWith([] {
    FocusedWindow();
    Shell("xdotool mousemove --sync 300 262");  // the client area starts at (320, 272)
    ASSERT_TRUE(FramesUntil([] { return Mouse::Pos() == Point(-20, -10); }));
    for (const Point& p : {Point(200, 100), Point(250, 30), Point(10, 200)}) {
      Shell("xdotool mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y));
      System::Update();
      EXPECT_EQ(Mouse::Pos(), Point(p.x - 320, p.y - 272));
    }
  });
}

// The shapes' mouse tests combine their point test with the left button of the frame.
TEST(InputRunTest, ShapesSeeTheLeftButtonOnlyUnderThePointer) {
  RunFolder folder;
  RunEngineWith([] {
    const std::string window = FocusedWindow();
    const Rect under(100, 100, 50, 50);
    const Circle elsewhere(400, 300, 40);
    Shell("xdotool mousemove --window " + window + " 120 130");
    ASSERT_TRUE(FramesUntil([&] { return under.mouseOver(); }));
    EXPECT_FALSE(elsewhere.mouseOver());

    int clicked = 0, pressed = 0, released = 0, elsewhereSeen = 0;
    const auto tally = [&] {
      clicked += under.leftClicked();
      pressed += under.leftPressed();
      released += under.leftReleased();
      elsewhereSeen += elsewhere.leftClicked() + elsewhere.leftPressed() + elsewhere.leftReleased();
    };
    Shell("xdotool mousedown 1");
    ASSERT_TRUE(FramesUntil([&] { return pressed > 0; }, tally));
    Frames(10, tally);
    Shell("xdotool mouseup 1");
    ASSERT_TRUE(FramesUntil([&] { return released > 0; }, tally));
    Frames(5, tally);
    EXPECT_EQ(clicked, 1);
    EXPECT_GE(pressed, 11);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(elsewhereSeen, 0);
  });
}

}  // namespace
}  // namespace vxl
