// How each input widget follows the mouse frame by frame: a scripted left button and pointer,
// fed to the widgets' per-frame update as the GUI step does.
#include <gtest/gtest.h>

#include "gui/Button.hpp"
#include "gui/ItemLists.hpp"
#include "gui/Slider.hpp"
#include "gui/TextBox.hpp"
#include "gui/ToggleSwitch.hpp"

namespace vxl {
namespace {

// The widget sizes in the section headings derive from this value: the button's 112 is 4 * 28 and
// the toggle's 84 is 3 * 28.
constexpr std::int32_t kLineHeight = 28;

// The mouse over a run of frames; each call gives one frame's input.
class ScriptedMouse {
 public:
  // at keeps the button where the previous frame left it, so it moves the pointer without making a
  // click or release edge.
  GUIInput at(Point p) { return frame(p, down_); }
  GUIInput press(Point p) { return frame(p, true); }
  GUIInput release(Point p) { return frame(p, false); }

 private:
  // The edges come from comparing with the previous frame. leftClicked is true only on an
  // up-to-down change and leftReleased only on a down-to-up change, so pressing twice in a row
  // clicks once. delta is the move since the last frame.
  GUIInput frame(Point p, bool down) {
    GUIInput input;
    input.pos = p;
    input.delta = {p.x - pos_.x, p.y - pos_.y};
    input.leftDown = down;
    input.leftClicked = down && !down_;
    input.leftReleased = !down && down_;
    pos_ = p;
    down_ = down;
    return input;
  }
  // pos_ starts as a default Point, so the first frame's delta is measured from it.
  Point pos_;
  bool down_ = false;
};

// Runs the frames on the widget; returns in how many of them `flag` was true after the update.
template <class W, class Flag>
int FramesWith(W& widget, const std::vector<GUIInput>& frames, Flag flag, bool acceptInput = true) {
  int count = 0;
  for (const GUIInput& input : frames) {
    // The flag is read after every update. A state that lasts exactly one frame therefore counts
    // as 1, and one that lingers counts more.
    widget.update(acceptInput, input);
    count += flag(widget) ? 1 : 0;
  }
  return count;
}

// ---- Button at (10, 10), 112 x 28 ----

class ButtonTest : public ::testing::Test {
 protected:
  // With text 30 x 16 and no width the button is 112 x 28. At (10, 10) it spans x 10..121 and y
  // 10..37, so on (50, 20) is inside it and beside (130, 20) is just to its right.
  ButtonTest() : button(u"OK", {30, 16}, std::nullopt, true, kLineHeight) { button.setPos({10, 10}); }
  static bool Pushed(const WidgetButton& b) { return b.getButtonState().pushed; }

  WidgetButton button;
  ScriptedMouse mouse;
  const Point on{50, 20}, beside{130, 20};
};

// Pressing over the button gives held and pressed but not pushed. Moving off while held clears
// pressed only, and coming back restores it. Releasing over the button pushes, and the next two
// frames count no push.
TEST_F(ButtonTest, PressAndReleaseOnItPushesForExactlyOneFrame) {
  EXPECT_EQ(FramesWith(button, {mouse.at(on), mouse.press(on)}, Pushed), 0);
  EXPECT_TRUE(button.getButtonState().held);
  EXPECT_TRUE(button.getButtonState().pressed);
  button.update(true, mouse.at(beside));  // held but not over: not pressed
  EXPECT_TRUE(button.getButtonState().held);
  EXPECT_FALSE(button.getButtonState().pressed);
  button.update(true, mouse.at(on));
  EXPECT_TRUE(button.getButtonState().pressed);
  button.update(true, mouse.release(on));
  EXPECT_TRUE(button.getButtonState().pushed);
  EXPECT_FALSE(button.getButtonState().held);
  EXPECT_EQ(FramesWith(button, {mouse.at(on), mouse.at(on)}, Pushed), 0);
  EXPECT_EQ(button.getButtonState().rect, Rect(10, 10, 112, 28));
}

// A push needs both the press and the release over the button. Press on and release off, or press
// off and release on, both give nothing.
TEST_F(ButtonTest, APressOrAReleaseElsewhereDoesNotPush) {
  EXPECT_EQ(FramesWith(button, {mouse.press(on), mouse.at(beside), mouse.release(beside), mouse.at(on)}, Pushed), 0);
  EXPECT_EQ(FramesWith(button, {mouse.press(beside), mouse.at(on), mouse.release(on), mouse.at(on)}, Pushed), 0);
}

TEST_F(ButtonTest, NoPushWhereThePointerBelongsToAnotherWindowOrInputIsOff) {
  // here = false marks a frame in which another window owns the pointer, even though the position
  // lies over this button.
  auto covered = [&](GUIInput in) {
    in.here = false;
    return in;
  };
  EXPECT_EQ(FramesWith(button, {covered(mouse.press(on)), covered(mouse.release(on))}, Pushed), 0);
  EXPECT_EQ(FramesWith(button, {mouse.press(on), mouse.release(on)}, Pushed, false), 0);
  button.enabled = false;
  EXPECT_EQ(FramesWith(button, {mouse.press(on), mouse.release(on)}, Pushed), 0);
  EXPECT_FALSE(button.getButtonState().enabled);
}

// The push set by the release is cleared by the very next update, even though that update takes no
// input.
TEST_F(ButtonTest, APushEndsAfterOneFrameWhenTheWindowStopsTakingInput) {
  button.update(true, mouse.press(on));
  button.update(true, mouse.release(on));
  ASSERT_TRUE(button.getButtonState().pushed);
  button.update(false, mouse.at(on));
  EXPECT_FALSE(button.getButtonState().pushed);
}

// ---- Toggle switch at (0, 0), 84 x 28 ----

bool Changed(const WidgetToggleSwitch& s) { return s.getToggleSwitchState().changed; }

TEST(ToggleSwitchTest, AClickFlipsItAndReportsTheChangeForOneFrame) {
  // The arguments are an initial state of off and enabled, with no width, so the toggle is 84 x 28
  // at (0, 0). (40, 14) and (70, 14) both lie inside it.
  WidgetToggleSwitch toggle(u"OFF", u"ON", {20, 16}, {20, 16}, false, true, std::nullopt, kLineHeight);
  ScriptedMouse mouse;
  const Point on{40, 14};
  EXPECT_EQ(FramesWith(toggle, {mouse.press(on), mouse.release(on), mouse.at(on), mouse.at(on)}, Changed), 1);
  ToggleSwitchState state = toggle.getToggleSwitchState();
  EXPECT_TRUE(state.isOn);
  // When on, the knob sits at the far end: offset equals travel. Off puts it back at 0.
  EXPECT_EQ(state.offset, state.travel);
  EXPECT_EQ(FramesWith(toggle, {mouse.press({70, 14}), mouse.release({70, 14}), mouse.at(on)}, Changed), 1);
  EXPECT_FALSE(toggle.getToggleSwitchState().isOn);
  EXPECT_EQ(toggle.getToggleSwitchState().offset, 0);
}

TEST(ToggleSwitchTest, AReleaseOverItAfterAPressElsewhereLeavesIt) {
  WidgetToggleSwitch toggle(u"OFF", u"ON", {20, 16}, {20, 16}, false, true, std::nullopt, kLineHeight);
  ScriptedMouse mouse;
  // The press at (200, 14) is outside the 84-pixel switch, so the release over it does not count
  // as a click.
  EXPECT_EQ(FramesWith(toggle, {mouse.press({200, 14}), mouse.at({40, 14}), mouse.release({40, 14})}, Changed), 0);
  EXPECT_FALSE(toggle.getToggleSwitchState().isOn);
}

TEST(ToggleSwitchTest, SetValueShowsAtTheNextUpdateEvenWhenDisabled) {
  // Here the sixth argument is false, so the toggle is disabled. setValue still takes effect, and
  // it does so at the next update: isOn and changed are set, and the knob is already at its end in
  // that same frame.
  WidgetToggleSwitch toggle(u"OFF", u"ON", {20, 16}, {20, 16}, false, false, std::nullopt, kLineHeight);
  toggle.setValue(1);
  toggle.update(true, GUIInput::None());
  ToggleSwitchState state = toggle.getToggleSwitchState();
  EXPECT_TRUE(state.isOn);
  EXPECT_TRUE(state.changed);
  EXPECT_EQ(state.offset, state.travel);
  toggle.setValue(0);
  // With input off on a disabled toggle, setValue(0) still applies.
  toggle.update(false, GUIInput::None());  // a disabled window
  EXPECT_FALSE(toggle.getToggleSwitchState().isOn);
}

TEST(ToggleSwitchTest, WithNoRoomToMoveItKeepsItsState) {
  // Texts taller than three lines leave the knob no travel.
  WidgetToggleSwitch toggle(u"OFF", u"ON", {10, 100}, {10, 100}, true, true, std::nullopt, kLineHeight);
  EXPECT_EQ(toggle.getToggleSwitchState().travel, 0);
  // With no travel, five idle frames report no change and the switch stays on as it was made.
  EXPECT_EQ(FramesWith(toggle, std::vector<GUIInput>(5, GUIInput::None()), Changed), 0);
  EXPECT_TRUE(toggle.getToggleSwitchState().isOn);
}

// ---- Slider at (0, 0): track x 5 .. 145, knob 11 wide ----

TEST(SliderTest, AClickOnTheTrackMovesTheKnobThereAndADragFollowsWithinTheTrack) {
  WidgetSlider slider(0, 1, 0.5, std::nullopt, true, kLineHeight);
  ScriptedMouse mouse;
  // The pointer hovers first, then presses at x 105 on the track. The knob is centred on the
  // pointer: 105 - 5 = 100.
  slider.update(true, mouse.at({105, 14}));
  slider.update(true, mouse.press({105, 14}));
  EXPECT_EQ(slider.getSliderState().pos, 100);
  EXPECT_TRUE(slider.getSliderState().changed);
  EXPECT_TRUE(slider.getSliderState().dragging);
  // While dragging, the knob follows the pointer's x: 60 - 5 = 55. The y of 20 plays no part.
  slider.update(true, mouse.at({60, 20}));
  EXPECT_EQ(slider.getSliderState().pos, 55);
  slider.update(true, mouse.at({400, 300}));  // far off: held at the end
  // 400 - 5 is clamped to the track length of 140, which is a value of 140 / 140 = 1.0.
  EXPECT_EQ(slider.getSliderState().pos, 140);
  EXPECT_DOUBLE_EQ(slider.getSliderState().value(), 1.0);
  slider.update(true, mouse.release({400, 300}));
  EXPECT_FALSE(slider.getSliderState().dragging);
  // After the release, moving the pointer no longer changes pos, and changed falls back to false.
  slider.update(true, mouse.at({20, 14}));
  EXPECT_EQ(slider.getSliderState().pos, 140);
  EXPECT_FALSE(slider.getSliderState().changed);
}

TEST(SliderTest, DraggingTheKnobDoesNotJumpItFirst) {
  WidgetSlider slider(0, 1, 0.5, std::nullopt, true, kLineHeight);  // knob x 70 .. 81
  ScriptedMouse mouse;
  // At value 0.5 the knob spans x 70..81, so the press at x 80 grabs it. pos stays 70 rather than
  // jumping to 80 - 5 = 75.
  slider.update(true, mouse.at({80, 14}));
  slider.update(true, mouse.press({80, 14}));
  EXPECT_EQ(slider.getSliderState().pos, 70);
  // The drag then applies the pointer's move, -130, to the knob: 70 - 130 = -60, which is clamped
  // to 0.
  slider.update(true, mouse.at({-50, 14}));
  EXPECT_EQ(slider.getSliderState().pos, 0);
}

TEST(SliderTest, ADragEndsWithTheButtonEvenWhenTheReleaseWasNotSeen) {
  // The window stopped taking input while the button went up: the knob must not follow the
  // pointer of a mouse whose button is no longer down.
  WidgetSlider slider(0, 1, 0.5, std::nullopt, true, kLineHeight);
  ScriptedMouse mouse;
  // The press at 105 starts a drag at pos 100. The release arrives in a frame that takes no input,
  // and the next frame shows the button up, which ends the drag without moving the knob.
  slider.update(true, mouse.press({105, 14}));
  slider.update(false, mouse.release({105, 14}));
  slider.update(true, mouse.at({20, 14}));
  EXPECT_FALSE(slider.getSliderState().dragging);
  EXPECT_EQ(slider.getSliderState().pos, 100);
}

TEST(SliderTest, SetValueKeepsTheKnobOnTheTrack) {
  WidgetSlider slider(0, 1, 0.5, std::nullopt, true, kLineHeight);
  // The range is 0..1, so 500 clamps to the end of the track (140) and -5 clamps to its start (0).
  slider.setValue(500);
  EXPECT_EQ(slider.getSliderState().pos, 140);
  slider.setValue(-5);
  EXPECT_EQ(slider.getSliderState().pos, 0);
}

TEST(SliderTest, ADisabledSliderStopsDraggingAndIgnoresClicks) {
  WidgetSlider slider(0, 1, 0.5, std::nullopt, true, kLineHeight);
  ScriptedMouse mouse;
  slider.update(true, mouse.press({105, 14}));
  // Disabling in mid-drag ends the drag at the next update, and the pointer's move to x 20 is
  // ignored.
  slider.enabled = false;
  slider.update(true, mouse.at({20, 14}));
  EXPECT_FALSE(slider.getSliderState().dragging);
  EXPECT_EQ(slider.getSliderState().pos, 100);
}

// ---- Check boxes and radio buttons at (0, 0): boxes at y 2, 30, 58 ----

TEST(CheckBoxTest, PressAndReleaseOnOneBoxTogglesIt) {
  // The third item is made unchecked and disabled. The 19-pixel boxes span x 2..20 and y 2..20,
  // 30..48 and 58..76, so (10, 38) hits item 1, (10, 10) hits item 0 and (10, 66) hits item 2.
  WidgetCheckBox box({{u"a"}, {u"b"}, {u"c", false, false}}, std::nullopt, true, kLineHeight);
  ScriptedMouse mouse;
  const auto changed = [](const WidgetCheckBox& b) { return b.getCheckBoxState().changed; };
  EXPECT_EQ(FramesWith(box, {mouse.press({10, 38}), mouse.release({10, 38}), mouse.at({10, 38})}, changed), 1);
  EXPECT_TRUE(box.getCheckBoxState().items[1].checked);
  // Pressed on one box and released on another: nothing.
  EXPECT_EQ(FramesWith(box, {mouse.press({10, 10}), mouse.at({10, 38}), mouse.release({10, 38})}, changed), 0);
  // A disabled item does not toggle.
  EXPECT_EQ(FramesWith(box, {mouse.press({10, 66}), mouse.release({10, 66})}, changed), 0);
  const CheckBoxState state = box.getCheckBoxState();
  EXPECT_FALSE(state.items[0].checked);
  EXPECT_TRUE(state.items[1].checked);
  EXPECT_FALSE(state.items[2].checked);
  // After the releases, no item is still held down.
  EXPECT_FALSE(state.downItem);
}

TEST(RadioButtonTest, AClickSelectsItsItemAndReportsOnlyARealChange) {
  // Item 0 starts selected. Item 2's circle is centred at (11, 67) with radius 9, so the press and
  // release land on its centre.
  WidgetRadioButton radio({{u"a"}, {u"b"}, {u"c"}}, 0, std::nullopt, true, kLineHeight);
  ScriptedMouse mouse;
  const auto changed = [](const WidgetRadioButton& r) { return r.getRadioButtonState().changed; };
  EXPECT_EQ(FramesWith(radio, {mouse.press({11, 67}), mouse.release({11, 67}), mouse.at({11, 67})}, changed), 1);
  EXPECT_EQ(radio.getRadioButtonState().selected, 2);
  // Clicking the item that is already selected sets nothing, so changed stays false.
  EXPECT_EQ(FramesWith(radio, {mouse.press({11, 67}), mouse.release({11, 67})}, changed), 0);
  // The box's corner lies outside its circle.
  EXPECT_EQ(FramesWith(radio, {mouse.press({3, 3}), mouse.release({3, 3})}, changed), 0);
  // (3, 3) is inside item 0's box but about 11.3 from the circle's centre at (11, 11), beyond the
  // radius of 9, so the selection stays at 2.
  EXPECT_EQ(radio.getRadioButtonState().selected, 2);
}

// ---- Text box at (0, 0), 200 x 28, every character 10 pixels wide ----

class TextBoxTest : public ::testing::Test {
 protected:
  static WidgetTextBox Box(const String& text, std::int32_t maxLength = 256) {
    // Every UTF-16 unit measures 10 pixels. The box is 200 wide and by default holds up to 256
    // units.
    return WidgetTextBox(text, Font(), [](const String& s) { return 10 * static_cast<std::int32_t>(s.size()); },
                         200, maxLength, true, kLineHeight);
  }
  static std::vector<KeyStroke> Typed(const String& text) {
    std::vector<KeyStroke> strokes;
    // Each UTF-16 unit becomes its own stroke with no key code, so a surrogate pair arrives as two
    // strokes.
    for (char16_t unit : text) strokes.push_back({KeyCode::Unknown, unit});
    return strokes;
  }
  // One frame of keys, the mouse resting outside.
  static GUIInput Keys(std::vector<KeyStroke> strokes) {
    GUIInput input;
    // The pointer rests at (500, 500), outside the box, so these frames carry keys only.
    input.pos = {500, 500};
    input.keys = std::move(strokes);
    return input;
  }
  // Clicks the box at x, activating it with the caret there.
  static void ClickAt(WidgetTextBox& box, std::int32_t x) {
    GUIInput click;
    click.pos = {x, 10};
    // A single frame has the button both down and just clicked at y 10.
    click.leftDown = click.leftClicked = true;
    box.update(true, click);
  }
};

TEST_F(TextBoxTest, TakesTypedTextOnlyWhileActiveAndEditsAtTheCaret) {
  WidgetTextBox box = Box(u"abc");
  box.update(true, Keys(Typed(u"x")));  // not active yet: nothing goes in
  EXPECT_EQ(box.getTextBoxState().text, u"abc");
  // In these numbers, x 16 is nearer to the edge after "a" at 14 than to the edges at 4 or 24, so
  // the caret goes to 1.
  ClickAt(box, 4 + 12);  // nearest to the place after "a"
  ASSERT_TRUE(box.getTextBoxState().active);
  EXPECT_EQ(box.getTextBoxState().caret, 1);

  const KeyStroke home{KeyCode::Home}, end{KeyCode::End}, left{KeyCode::Left}, right{KeyCode::Right},
      del{KeyCode::Delete};
  struct Step {
    const char* what;
    std::vector<KeyStroke> strokes;
    const char16_t* text;
    std::int32_t caret;
    bool changed;
  };
  // The caret counts UTF-16 units: "aXc" is 3 units, then "日本" adds 2 and the emoji pair adds 2,
  // giving 7. Left steps back over the pair to 5, and delete removes both of its units at once.
  const Step steps[] = {
      {"typed at the caret", Typed(u"XY"), u"aXYbc", 3, true},
      {"backspace", Typed(u"\b"), u"aXbc", 2, true},
      {"delete", {del}, u"aXc", 2, true},
      {"home", {home}, u"aXc", 0, false},
      {"left at the start", {left}, u"aXc", 0, false},
      {"backspace at the start", Typed(u"\b"), u"aXc", 0, false},
      {"end", {end}, u"aXc", 3, false},
      {"right at the end", {right}, u"aXc", 3, false},
      {"Japanese and a pair", Typed(u"日本\U0001F600"), u"aXc日本\U0001F600", 7, true},
      {"left over the pair", {left}, u"aXc日本\U0001F600", 5, false},
      {"delete takes the pair", {del}, u"aXc日本", 5, true},
      {"tab and escape are not text", Typed(u"\t\x1b"), u"aXc日本", 5, false},
      // Keys and text of one frame in the order they came: home, "<", end, ">".
      {"in order within a frame", {home, {KeyCode::Unknown, u'<'}, end, {KeyCode::Unknown, u'>'}}, u"<aXc日本>", 7, true},
  };
  // Each step is one frame. text, caret and changed are checked after it, so changed must reset in
  // frames that edit nothing.
  for (const Step& step : steps) {
    box.update(true, Keys(step.strokes));
    EXPECT_EQ(box.getTextBoxState().text, String(step.text)) << step.what;
    EXPECT_EQ(box.getTextBoxState().caret, step.caret) << step.what;
    EXPECT_EQ(box.getTextBoxState().changed, step.changed) << step.what;
  }
}

TEST_F(TextBoxTest, ReturnEntersAndLeavesAClickElsewhereLeaves) {
  WidgetTextBox box = Box(u"");
  ClickAt(box, 50);
  // Return enters and deactivates the box, so "lost" in the same frame is dropped.
  box.update(true, Keys(Typed(u"hi\rlost")));
  const TextBoxState state = box.getTextBoxState();
  EXPECT_EQ(state.text, u"hi");  // typed after Return in the same frame does not go in
  EXPECT_TRUE(state.entered);
  EXPECT_FALSE(state.active);
  box.update(true, Keys({}));
  EXPECT_FALSE(box.getTextBoxState().entered);  // for one frame

  ClickAt(box, 50);
  ASSERT_TRUE(box.getTextBoxState().active);
  // x 300 is past the box's 200-pixel width, so this click deactivates it.
  GUIInput elsewhere;
  elsewhere.pos = {300, 10};
  elsewhere.leftDown = elsewhere.leftClicked = true;
  box.update(true, elsewhere);
  EXPECT_FALSE(box.getTextBoxState().active);
}

TEST_F(TextBoxTest, KeepsToItsLengthNeverSplittingAPair) {
  // The limit of 4 units applies at construction too: "abcdef" becomes "abcd".
  WidgetTextBox box = Box(u"abcdef", 4);
  EXPECT_EQ(box.getTextBoxState().text, u"abcd");  // cut when made
  box.setText(u"ab");
  // The text ends at 20 pixels, so x 150 puts the caret after "ab" at 2.
  ClickAt(box, 150);  // past the text: the caret goes to its end
  EXPECT_EQ(box.getTextBoxState().caret, 2);
  // "c" makes "abc", leaving one free unit. The pair needs two, so both halves are dropped, and
  // "d" then fills the last unit.
  box.update(true, Keys(Typed(u"c\U0001F600d")));  // after "c" the pair does not fit, neither half of it
  EXPECT_EQ(box.getTextBoxState().text, u"abcd");
  // The box is full, so "e" is refused and the frame reports no change.
  box.update(true, Keys(Typed(u"e")));
  EXPECT_EQ(box.getTextBoxState().text, u"abcd");
  EXPECT_FALSE(box.getTextBoxState().changed);
}

}  // namespace
}  // namespace vxl
