// GUI windows in the running engine: drawn into real frames (pixels read back) and operated by
// real X mouse events from xdotool while the game's thread runs frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <limits>
#include <string>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Sprite.hpp"
#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/GUI.hpp"
#include "vxl/Graphics2D.hpp"
#include "vxl/Image.hpp"
#include "vxl/Input.hpp"
#include "vxl/Print.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

using namespace std::chrono_literals;
using test::RunEngineWith;
using test::RunFolder;
using test::Shell;

constexpr int kPatience = test::kEventPatience;

Point Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The mouse of the engine's window, moved and clicked by xdotool. `everyFrame` runs after
// every frame, so that one-frame states can be counted.
class XMouse {
 public:
  XMouse() {
    EXPECT_TRUE(System::Update());
    window_ = test::WaitForWindowOf(getpid(), 5s);
    EXPECT_FALSE(window_.empty());
    const std::string gl = VoxilEngine::GetGraphics()->deviceDescription();
    EXPECT_NE(gl.find("llvmpipe"), std::string::npos) << gl;
  }

  std::function<void()> everyFrame = [] {};

  void moveTo(Point p) {
    Shell("xdotool mousemove --window " + window_ + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    EXPECT_TRUE(until([&] { return Mouse::Pos() == p; })) << "pointer at " << p.x << "," << p.y;
  }
  void down() {
    Shell("xdotool mousedown 1");
    EXPECT_TRUE(until([] { return KeyLButton.pressed(); }));
    frames(2);  // the GUI step works on the previous frame's mouse
  }
  void up() {
    Shell("xdotool mouseup 1");
    EXPECT_TRUE(until([] { return !KeyLButton.pressed(); }));
    frames(3);
  }
  void clickAt(Point p) {
    moveTo(p);
    down();
    up();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) step();
  }
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < kPatience; ++i) {
      if (!step()) return false;
      if (done()) return true;
    }
    return false;
  }

 private:
  bool step() {
    const bool running = System::Update();
    everyFrame();
    return running;
  }
  std::string window_;
};

GUIStyle Style() { return GUIStyle::FromColor(Color(0, 140, 220)); }

TEST(GuiRunTest, AButtonIsPushedForOneFrameByAClickOnItAndNotBesideIt) {
  RunFolder folder;
  RunEngineWith([] {
    GUI gui(Style());
    gui.setPos({40, 50});
    gui.addButton(u"go", u"Go");
    gui.addButton(u"other", u"Other");
    XMouse mouse;
    gui.getRect();  // lays the window out: widget rectangles are the last layout's
    const Rect r = gui.getWidgetRect(WidgetType::Button, u"go");
    ASSERT_GT(r.w, 0);
    int pushes = 0, otherPushes = 0;
    mouse.everyFrame = [&] {
      pushes += gui.getButtonState(u"go").pushed;
      otherPushes += gui.getButtonState(u"other").pushed;
    };
    mouse.clickAt({r.x + r.w / 2, r.y + r.h + 4});  // just below it, still inside the window
    mouse.clickAt({r.x - 8, r.y + r.h / 2});        // left of it, in the padding
    EXPECT_EQ(pushes, 0);
    mouse.moveTo(Centre(r));
    mouse.down();
    EXPECT_TRUE(gui.getButtonState(u"go").held);
    EXPECT_TRUE(gui.getButtonState(u"go").pressed);
    mouse.up();
    mouse.frames(5);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(otherPushes, 0);
    // Pressed on it, released beside it: no push.
    mouse.down();
    mouse.moveTo({r.x + r.w / 2, r.y + r.h + 4});
    mouse.up();
    EXPECT_EQ(pushes, 1);
  });
}

TEST(GuiRunTest, ASliderFollowsADragAndStopsAtTheTracksEnds) {
  RunFolder folder;
  RunEngineWith([] {
    GUI gui(Style());
    gui.setPos({30, 30});
    gui.addSlider(u"volume", 0, 100, 0);
    XMouse mouse;
    gui.getRect();
    const SliderState start = gui.getSliderState(u"volume");
    ASSERT_EQ(start.pos, 0);
    const Rect r = gui.getWidgetRect(WidgetType::Slider, u"volume");
    const int trackX = r.x + start.knobWidth / 2, y = r.y + r.h / 2;
    mouse.moveTo({r.x + start.knobWidth / 2, y});  // on the knob
    mouse.down();
    mouse.moveTo({trackX + 60, y + 5});
    EXPECT_TRUE(mouse.until([&] { return gui.getSliderState(u"volume").pos == 60; }));
    EXPECT_TRUE(gui.getSliderState(u"volume").dragging);
    mouse.moveTo({trackX + start.length + 80, y});
    EXPECT_TRUE(mouse.until([&] { return gui.getSliderState(u"volume").pos == start.length; }));
    mouse.up();
    EXPECT_FALSE(gui.getSliderState(u"volume").dragging);
    EXPECT_DOUBLE_EQ(gui.getSliderState(u"volume").value(), 100.0);
    // A click on the track moves the knob there.
    mouse.clickAt({trackX + 35, y});
    EXPECT_EQ(gui.getSliderState(u"volume").pos, 35);
  });
}

TEST(GuiRunTest, CheckBoxesAndRadioButtonsToggleUnderClicks) {
  RunFolder folder;
  RunEngineWith([] {
    GUI gui(Style());
    gui.setPos({20, 20});
    gui.addCheckBox(u"opts", {{u"one"}, {u"two", true}});
    gui.addNewLine();
    gui.addRadioButton(u"pick", {{u"a"}, {u"b"}, {u"c"}}, 0);
    gui.addToggleSwitch(u"power", u"OFF", u"ON");
    XMouse mouse;
    gui.getRect();
    const Rect boxes = gui.getWidgetRect(WidgetType::CheckBox, u"opts");
    const CheckBoxState cb = gui.getCheckBoxState(u"opts");
    const int cell = cb.boxSize + cb.itemSpacing;
    mouse.clickAt({boxes.x + cb.boxSize / 2, boxes.y + cb.boxSize / 2});
    mouse.clickAt({boxes.x + cb.boxSize / 2, boxes.y + cell + cb.boxSize / 2});
    CheckBoxState after = gui.getCheckBoxState(u"opts");
    EXPECT_TRUE(after.items[0].checked);
    EXPECT_FALSE(after.items[1].checked);
    const Rect radios = gui.getWidgetRect(WidgetType::RadioButton, u"pick");
    mouse.clickAt({radios.x + cb.boxSize / 2, radios.y + 2 * cell + cb.boxSize / 2});
    EXPECT_EQ(gui.getRadioButtonState(u"pick").selected, 2);
    mouse.clickAt({radios.x + cb.boxSize / 2, radios.y + cell + cb.boxSize / 2});
    EXPECT_EQ(gui.getRadioButtonState(u"pick").selected, 1);
    mouse.clickAt(Centre(gui.getWidgetRect(WidgetType::ToggleSwitch, u"power")));
    EXPECT_TRUE(gui.getToggleSwitchState(u"power").isOn);
  });
}

TEST(GuiRunTest, DisabledHiddenAndCoveredWindowsTakeNoClicks) {
  RunFolder folder;
  RunEngineWith([] {
    GUI low(Style()), high(Style());
    low.setPos({40, 40});
    low.addButton(u"b", u"Low");
    high.setPos({60, 45});  // over the low window's button
    high.addButton(u"b", u"High");
    XMouse mouse;
    low.getRect();
    high.getRect();
    int lowPushes = 0, highPushes = 0;
    mouse.everyFrame = [&] {
      lowPushes += low.getButtonState(u"b").pushed;
      highPushes += high.getButtonState(u"b").pushed;
    };
    const Rect lowButton = low.getWidgetRect(WidgetType::Button, u"b");
    const Rect highButton = high.getWidgetRect(WidgetType::Button, u"b");
    const Point both{highButton.x + 5, highButton.y + 5};
    ASSERT_TRUE(lowButton.contains(both));
    // Equal orders: the window made later is on top and takes the click alone.
    mouse.clickAt(both);
    EXPECT_EQ(highPushes, 1);
    EXPECT_EQ(lowPushes, 0);
    // Lower order goes under.
    high.setOrder(-1);
    mouse.clickAt(both);
    EXPECT_EQ(lowPushes, 1);
    EXPECT_EQ(highPushes, 1);
    // A disabled window ignores clicks and still covers what lies under it.
    low.setEnabled(false);
    mouse.clickAt(both);
    mouse.clickAt(Centre(lowButton));
    EXPECT_EQ(lowPushes, 1);
    EXPECT_EQ(highPushes, 1);
    // A hidden window cannot be pushed; the one under it can.
    low.setEnabled(true);
    low.setShown(false);
    mouse.clickAt(both);
    EXPECT_EQ(lowPushes, 1);
    EXPECT_EQ(highPushes, 2);
  });
}

// ---- Pixels ----

const std::uint8_t* PixelAt(const platform::FrameImage& f, int x, int y) {
  return &f.rgba[(static_cast<std::size_t>(y) * f.width + x) * 4];
}

::testing::AssertionResult IsColour(const platform::FrameImage& f, Point p, Color c) {
  const std::uint8_t* px = PixelAt(f, p.x, p.y);
  if (px[0] == c.r && px[1] == c.g && px[2] == c.b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << p.x << "," << p.y << ") is " << int(px[0]) << "," << int(px[1])
                                       << "," << int(px[2]) << ", not " << int(c.r) << "," << int(c.g) << ","
                                       << int(c.b);
}

TEST(GuiRunTest, TheWindowAndItsWidgetsAreDrawnWhereTheirRectanglesSay) {
  RunFolder folder;
  RunEngineWith([] {
    GUIStyle style = Style();
    style.background = Color(40, 60, 80, 255);  // opaque, so that pixels read plainly
    GUI gui(style);
    gui.setPos({100, 80});
    gui.addText(u"t", u"Hello", 200);
    gui.addNewLine();
    gui.addButton(u"b", u"OK");
    gui.addSpace(u"gap", {40, 40});
    gui.addHorizontalLine(u"line", 3);
    gui.addSlider(u"s", 0, 100, 0);
    XMouse mouse;
    mouse.moveTo({5, 5});  // away from everything: faces at rest
    const Rect w = gui.getRect();
    const Rect b = gui.getWidgetRect(WidgetType::Button, u"b");
    const Rect line = gui.getWidgetRect(WidgetType::HorizontalLine, u"line");
    VoxilEngine::GetGraphics()->captureNextFrame();
    ASSERT_TRUE(System::Update());
    platform::FrameImage frame;
    ASSERT_TRUE(VoxilEngine::GetGraphics()->takeCapturedFrame(frame));
    const Color clear(11, 22, 33);
    // The outline lies on the window's edge; outside it the cleared frame shows.
    EXPECT_TRUE(IsColour(frame, {w.x, w.y}, style.windowOutline));
    EXPECT_TRUE(IsColour(frame, {w.x + w.w - 1, w.y + w.h - 1}, style.windowOutline));
    EXPECT_TRUE(IsColour(frame, {w.x - 1, w.y + w.h / 2}, clear));
    EXPECT_TRUE(IsColour(frame, {w.x + w.w, w.y + w.h / 2}, clear));
    EXPECT_TRUE(IsColour(frame, {w.x + w.w / 2, w.y + w.h}, clear));
    EXPECT_TRUE(IsColour(frame, {w.x + 2, w.y + w.h / 2}, style.windowFrame));
    // Inside the content area, where no widget is, the background.
    const Rect gap = gui.getWidgetRect(WidgetType::Space, u"gap");
    EXPECT_TRUE(IsColour(frame, Centre(gap), *style.background));
    // The button: its border on its right edge, its face at rest inside, the background beside it.
    EXPECT_TRUE(IsColour(frame, {b.x + b.w - 1, b.y + b.h / 2}, style.borderColor));  // the face covers the left edge
    EXPECT_TRUE(IsColour(frame, {b.x + 4, b.y + b.h - 5}, style.fillColor));
    EXPECT_TRUE(IsColour(frame, {b.x - 2, b.y + b.h / 2}, *style.background));
    // The horizontal line spans the content width, as thick as asked.
    EXPECT_EQ(line.h, 3);
    EXPECT_TRUE(IsColour(frame, {line.x, line.y + 1}, style.lineColor));
    EXPECT_TRUE(IsColour(frame, {line.x + (w.w - 30) - 1, line.y + 1}, style.lineColor));
    EXPECT_TRUE(IsColour(frame, {line.x + (w.w - 30), line.y + 1}, *style.background));
    EXPECT_TRUE(IsColour(frame, {line.x + 5, line.y + 3}, *style.background));
    // The slider's knob, at the track's start, with its face at rest over the track.
    const SliderState slider = gui.getSliderState(u"s");
    ASSERT_GE(slider.knobWidth, 8);
    EXPECT_TRUE(IsColour(frame, {slider.rect.x + 4, slider.rect.y + slider.height - 5}, style.fillColor));
  });
}

// The game's transform and a stencil that rejects everything neither move nor hide the GUI and
// the print console, and the game has its states back for its next frame.
TEST(GuiRunTest, TheGuiAndTheConsoleDrawWithTheEngineStatesWhateverTheGameSet) {
  RunFolder folder;
  RunEngineWith([] {
    GUIStyle style = Style();
    style.background = Color(40, 60, 80, 255);
    GUI gui(style);
    gui.setPos({300, 200});
    gui.addText(u"t", u"Hello", 200);
    ASSERT_TRUE(System::Update());
    const Rect w = gui.getRect();
    StencilState rejectAll;
    rejectAll.func = Comparison::Never;
    rejectAll.stencilEnable = true;
    Graphics2D::SetTransform({2, 2}, {0, 0});
    Graphics2D::SetStencilState(rejectAll);
    Print(u"コンソール");
    VoxilEngine::GetGraphics()->captureNextFrame();
    ASSERT_TRUE(System::Update());
    platform::FrameImage frame;
    ASSERT_TRUE(VoxilEngine::GetGraphics()->takeCapturedFrame(frame));
    EXPECT_TRUE(IsColour(frame, {w.x, w.y}, style.windowOutline));
    EXPECT_TRUE(IsColour(frame, {w.x + w.w - 1, w.y + w.h - 1}, style.windowOutline));
    EXPECT_TRUE(IsColour(frame, {w.x + w.w + 4, w.y + w.h / 2}, Color(11, 22, 33)));  // not drawn twice as wide
    int white = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) white += IsColour(frame, {x, y}, Color(255, 255, 255)) ? 1 : 0;
    EXPECT_GT(white, 10) << "the console's text";
    const IVoxilSprite& sprite = *VoxilEngine::GetSprite();
    EXPECT_EQ(sprite.getTransform(), (SpriteTransform{2, 2, 0, 0}));
    EXPECT_EQ(sprite.getStencilState(), rejectAll);
  });
}

TEST(GuiRunTest, TheCursorTextureFollowsTheMouseWithItsHotspot) {
  RunFolder folder;
  RunEngineWith([] {
    XMouse mouse;
    const Texture red(Image(8, 8, Color(255, 0, 0)));
    GUICursor::Set(red(8, 8), {2, 3});
    mouse.moveTo({200, 150});
    const auto shot = [] {
      VoxilEngine::GetGraphics()->captureNextFrame();
      EXPECT_TRUE(System::Update());
      platform::FrameImage frame;
      EXPECT_TRUE(VoxilEngine::GetGraphics()->takeCapturedFrame(frame));
      return frame;
    };
    platform::FrameImage frame = shot();
    EXPECT_TRUE(IsColour(frame, {198, 147}, Color(255, 0, 0)));
    EXPECT_TRUE(IsColour(frame, {205, 154}, Color(255, 0, 0)));
    EXPECT_TRUE(IsColour(frame, {197, 147}, Color(11, 22, 33)));
    EXPECT_TRUE(IsColour(frame, {198, 155}, Color(11, 22, 33)));
    GUICursor::Set(std::nullopt);
    frame = shot();
    EXPECT_TRUE(IsColour(frame, {200, 150}, Color(11, 22, 33)));
  });
}

TEST(GuiRunTest, ATextBoxTakesRealKeysAfterAClickAndReportsReturn) {
  RunFolder folder;
  RunEngineWith([] {
    GUI gui(Style());
    gui.setPos({30, 30});
    gui.addTextBox(u"name", u"", 240, 8);
    XMouse mouse;
    gui.getRect();
    const Rect r = gui.getWidgetRect(WidgetType::TextBox, u"name");
    ASSERT_GT(r.w, 0);
    bool entered = false;
    mouse.everyFrame = [&] { entered |= gui.getTextBoxState(u"name").entered; };
    Shell("xdotool type --delay 20 'lost'");  // not active yet: the keys are the game's
    mouse.frames(10);
    EXPECT_EQ(gui.getTextBoxState(u"name").text, u"");

    mouse.clickAt(Centre(r));
    ASSERT_TRUE(gui.getTextBoxState(u"name").active);
    Shell("xdotool type --delay 20 'Player 12'");  // one more than the box takes
    EXPECT_TRUE(mouse.until([&] { return gui.getTextBoxState(u"name").text == u"Player 1"; }));
    // Sent at once, so that several may fall between two frames: they still count in order.
    Shell("xdotool key --delay 1 BackSpace Home Delete Return");
    EXPECT_TRUE(mouse.until([&] { return entered; }));
    const TextBoxState state = gui.getTextBoxState(u"name");
    EXPECT_EQ(state.text, u"layer ");
    EXPECT_FALSE(state.active);
  });
}

TEST(GuiRunTest, TheNullWindowTakesNoWidgets) {
  RunFolder folder;
  RunEngineWith([] {
    GUI none;
    for (int i = 0; i < 1000; ++i) none.addButton(u"b", u"B");
    none.addSlider(u"s", 0, 1, 0.5);
    ASSERT_TRUE(System::Update());
    EXPECT_FALSE(none.getButtonState(u"b").enabled);  // a real button reads enabled
    EXPECT_EQ(none.getSliderState(u"s").length, 0);
    EXPECT_EQ(none.getRect(), Rect());
    GUI real(Style());
    real.addButton(u"b", u"B");
    EXPECT_TRUE(real.getButtonState(u"b").enabled);
    EXPECT_FALSE(real.setSliderValue(u"missing", 0.5));
    real.addSlider(u"s", 0, 10, 0);
    EXPECT_FALSE(real.setSliderValue(u"s", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(real.setSliderValue(u"s", 5));
    EXPECT_EQ(real.getSliderState(u"s").pos, real.getSliderState(u"s").length / 2);
  });
}

}  // namespace
}  // namespace vxl
