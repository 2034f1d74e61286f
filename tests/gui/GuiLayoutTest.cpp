// Window layout, widget sizes, the style from a base colour and the order of windows: plain
// logic, no display.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/Button.hpp"
#include "gui/ItemLists.hpp"
#include "gui/Slider.hpp"
#include "gui/ToggleSwitch.hpp"
#include "gui/Widgets.hpp"
#include "gui/GuiWindow.hpp"

namespace vxl {
namespace {

// The line height that every widget in these tests is built with.
constexpr std::int32_t kLineHeight = 28;

// A window at (7, 9) with the default metrics and the given widgets.
GUIData WindowOf(std::vector<std::shared_ptr<WidgetBase>> widgets) {
  // Each widget is stored under the name "w" in the given order, and that order is the one the
  // layout follows.
  GUIData window;
  window.x = 7;
  window.y = 9;
  for (auto& widget : widgets) window.widgets.emplace_back(u"w", std::move(widget));
  return window;
}

// The blank spacer has a fixed size, which keeps the layout arithmetic exact.
std::shared_ptr<WidgetBase> Box(std::int32_t w, std::int32_t h) { return std::make_shared<WidgetSpace>(Point(w, h)); }
std::shared_ptr<WidgetBase> NewLine() { return std::make_shared<WidgetNewLine>(); }
std::shared_ptr<WidgetBase> Line() { return std::make_shared<WidgetHorizontalLine>(2, std::nullopt); }

// Only the first offsets.size() widgets are checked, so a case may leave trailing widgets
// unchecked.
struct LayoutCase {
  const char* name;
  std::vector<std::shared_ptr<WidgetBase>> widgets;
  Point size;                        // the window's
  std::vector<Point> offsets;  // from the window's corner; a new line reports (0, 0) wherever it is
};

// Makes gtest print the case name on failure instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutCaseTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCaseTest, SizesTheWindowAndPlacesEachWidget) {
  const LayoutCase& c = GetParam();
  GUIData window = WindowOf(c.widgets);
  // LayOut must mark the window valid. The sizes come from OneWidget's 100 x 30 box giving 130 x
  // 60, that is 15 on each side, and from 10-pixel spacing between widgets and between lines.
  LayOut(window);
  EXPECT_TRUE(window.layoutValid);
  EXPECT_EQ(Point(window.w, window.h), c.size);
  for (std::size_t i = 0; i < c.offsets.size(); ++i) {
    const Point pos = window.widgets[i].second->getPos();
    EXPECT_EQ(Point(pos.x - window.x, pos.y - window.y), c.offsets[i]) << "widget " << i;
  }
}

// In LinesStackWithSpacing the second line starts at 15 + 30 + 10 = 55. In
// HorizontalLineDoesNotNarrowTheLineAbove the line at 55 leaves 82 - 55 - 15 = 12 pixels for
// itself. When the horizontal line comes first, the box follows it directly at 15 + 12 = 27, with
// no spacing in between.
INSTANTIATE_TEST_SUITE_P(
    , LayoutCaseTest,
    ::testing::Values(
        LayoutCase{"Empty", {}, {20, 30}, {}},
        LayoutCase{"OneWidget", {Box(100, 30)}, {130, 60}, {{15, 15}}},
        LayoutCase{"ThreeOnALine", {Box(50, 30), Box(50, 30), Box(50, 30)}, {200, 60}, {{15, 15}, {75, 15}, {135, 15}}},
        LayoutCase{"NewLineKeepsOneSpacingBelow", {Box(100, 30), NewLine()}, {130, 70}, {{15, 15}}},
        LayoutCase{"LinesStackWithSpacing", {Box(100, 30), NewLine(), Box(40, 20)}, {130, 90}, {{15, 15}, {-7, -9}, {15, 55}}},
        // The line above a horizontal line is as wide as its widgets, as any other line.
        LayoutCase{"HorizontalLineDoesNotNarrowTheLineAbove", {Box(100, 30), Line()}, {130, 82}, {{15, 15}, {15, 55}}},
        LayoutCase{"HorizontalLineFirstHasNoSpacingAbove", {Line(), Box(60, 30)}, {90, 72}, {{15, 15}, {15, 27}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second call is skipped because layoutValid is still set, so the widget stays at 7 + 15 = 22.
// Once the flag is cleared, the layout places it at 100 + 15 = 115.
TEST(LayoutTest, RunsOnlyWhenSomethingChanged) {
  GUIData window = WindowOf({Box(100, 30)});
  LayOut(window);
  window.x = 100;  // moved without telling the layout
  LayOut(window);
  EXPECT_EQ(window.widgets[0].second->getPos(), Point(22, 24));
  window.layoutValid = false;
  LayOut(window);
  EXPECT_EQ(window.widgets[0].second->getPos(), Point(115, 24));
}

TEST(LayoutTest, PaddingAndSpacingEnterTheSize) {
  GUIData window = WindowOf({Box(50, 30), Box(50, 30)});
  window.metrics.paddingLeft = 1;
  window.metrics.paddingRight = 2;
  window.metrics.paddingTop = 3;
  window.metrics.paddingBottom = 4;
  window.metrics.spacingX = 6;
  LayOut(window);
  // With the padding set, the width is both boxes plus spacingX plus the left and right padding
  // plus a fixed 10, of which 5 is on each side. The height is the box plus the top and bottom
  // padding plus 10.
  EXPECT_EQ(Point(window.w, window.h), Point(50 + 6 + 50 + 1 + 2 + 10, 30 + 3 + 4 + 10));
  // The second box starts after 7 (the window), 5 (fixed), 1 (left padding) and 56 (first box plus
  // spacing); its y is 9 + 5 + 3.
  EXPECT_EQ(window.widgets[1].second->getPos(), Point(7 + 5 + 1 + 56, 9 + 5 + 3));
}

// ---- Widget sizes and first states, line height 28 ----

TEST(WidgetSizeTest, ButtonIsFourLinesWideUnlessItsTextOrWidthNeedsMore) {
  // The default width is 4 * 28 = 112. A given width of 60 wins even when it is narrower. Text 150
  // wide needs 150 + 20 = 170, and text 30 tall needs 30 + 4 = 34.
  EXPECT_EQ(WidgetButton(u"", {30, 20}, std::nullopt, true, kLineHeight).getSize(), Point(112, 28));
  EXPECT_EQ(WidgetButton(u"", {30, 20}, 60, true, kLineHeight).getSize(), Point(60, 28));
  EXPECT_EQ(WidgetButton(u"", {150, 20}, std::nullopt, true, kLineHeight).getSize(), Point(170, 28));
  EXPECT_EQ(WidgetButton(u"", {30, 30}, std::nullopt, true, kLineHeight).getSize(), Point(112, 34));
}

TEST(WidgetSizeTest, TextAndTextureTakeAtLeastALine) {
  // A given width of 101 wins, but 20 is less than the text's 50, so 50 is kept. The height is
  // never below 28: 40 stays 40.
  EXPECT_EQ(WidgetText(u"", {50, 16}, std::nullopt, 0, kLineHeight).getSize(), Point(50, 28));
  EXPECT_EQ(WidgetText(u"", {50, 16}, 101, 2, kLineHeight).getSize(), Point(101, 28));
  EXPECT_EQ(WidgetText(u"", {50, 40}, 20, 0, kLineHeight).getSize(), Point(50, 40));
  TextureRegion region;
  region.size = {33.9, 12.5};
  // The texture's 33.9 is truncated to 33, and its 12.5 height is raised to a line.
  EXPECT_EQ(WidgetTexture(region, std::nullopt, 0, kLineHeight).getSize(), Point(33, 28));
  EXPECT_EQ(WidgetTexture(region, 80, 1, kLineHeight).getSize(), Point(80, 28));
}

TEST(WidgetSizeTest, ToggleSwitchIsThreeLinesWideWithASquareKnob) {
  const WidgetToggleSwitch off(u"", u"", {40, 20}, {90, 28}, false, true, std::nullopt, kLineHeight);
  // Three lines make 84. The knob is a 28-pixel square, so travel is 84 - 28 = 56.
  EXPECT_EQ(off.getSize(), Point(84, 28));
  const ToggleSwitchState state = off.getToggleSwitchState();
  EXPECT_EQ(state.knobSize, 28);
  EXPECT_EQ(state.travel, 56);
  EXPECT_EQ(state.offset, 0);
  EXPECT_FALSE(state.isOn);
  const ToggleSwitchState on =
      WidgetToggleSwitch(u"", u"", {0, 0}, {0, 0}, true, true, 120, kLineHeight).getToggleSwitchState();
  // With width 120, travel is 120 - 28 = 92. Made on, the knob starts there and nothing is
  // reported as changed.
  EXPECT_EQ(on.offset, 120 - 28);
  EXPECT_TRUE(on.isOn);  // made on, it reads on at once
  EXPECT_FALSE(on.changed);
}

TEST(WidgetSizeTest, SliderIsAKnobAndFiveLinesOfTrack) {
  const WidgetSlider slider(0, 1, 0.5, std::nullopt, true, kLineHeight);
  // 151 is the 11-pixel knob plus a track of 5 * 28 = 140, and 0.5 of 140 is pos 70.
  EXPECT_EQ(slider.getSize(), Point(151, 28));
  const SliderState state = slider.getSliderState();
  EXPECT_EQ(state.knobWidth, 11);
  EXPECT_EQ(state.length, 140);
  EXPECT_EQ(state.pos, 70);
  EXPECT_DOUBLE_EQ(state.value(), 0.5);
}

struct SliderPosCase {
  const char* name;
  double min, max, value;
  std::int32_t pos;
};

void PrintTo(const SliderPosCase& c, std::ostream* os) { *os << c.name; }

class SliderPosTest : public ::testing::TestWithParam<SliderPosCase> {};

TEST_P(SliderPosTest, ValueBecomesAKnobOffsetWithinTheTrack) {
  const SliderPosCase& c = GetParam();
  EXPECT_EQ(WidgetSlider(c.min, c.max, c.value, std::nullopt, true, kLineHeight).getSliderState().pos, c.pos);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    , SliderPosTest,
    ::testing::Values(SliderPosCase{"Middle", 0, 1, 0.5, 70}, SliderPosCase{"AboveTheRange", 0, 1, 2, 140},
                      SliderPosCase{"BelowTheRange", 0, 1, -3, 0}, SliderPosCase{"EmptyRange", 5, 5, 5, 0},
                      SliderPosCase{"Truncated", 0, 3, 1, 46}, SliderPosCase{"ReversedRange", 10, 0, 2.5, 105},
                      SliderPosCase{"NaNValue", 0, 1, kNaN, 0}, SliderPosCase{"InfiniteValue", 0, 1, kInf, 0},
                      SliderPosCase{"InfiniteRange", 0, kInf, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetSizeTest, CheckBoxItemsSitInLinesOfBoxes) {
  WidgetCheckBox box({{u"a"}, {u"b", true}, {u"c"}}, std::nullopt, true, kLineHeight);
  // The height is three 23-pixel boxes plus two 5-pixel gaps: 69 + 10 = 79.
  EXPECT_EQ(box.getSize(), Point(140, 79));
  const CheckBoxState state = box.getCheckBoxState();
  EXPECT_EQ(state.boxSize, 23);
  EXPECT_EQ(state.itemSpacing, 5);
  EXPECT_EQ(state.boxMargin, 5);
  const ItemBoxes boxes(kLineHeight);
  const Point at(100, 200);
  // Boxes sit 2 pixels inside their item, are 19 wide, and step 28 per item. Item 1's circle has
  // centre (102 + 9, 230 + 9) and radius 9.
  EXPECT_EQ(boxes.box(at, 0), Rect(102, 202, 19, 19));
  EXPECT_EQ(boxes.box(at, 1), Rect(102, 230, 19, 19));
  EXPECT_EQ(boxes.box(at, 2), Rect(102, 258, 19, 19));
  EXPECT_EQ(boxes.circle(at, 1), Circle(111, 239, 9));
  // With no items, the given width of 50 and one line of height remain.
  EXPECT_EQ(WidgetCheckBox({}, 50, true, kLineHeight).getSize(), Point(50, 28));
}

TEST(WidgetSizeTest, RadioSelectionOutsideTheItemsSelectsNothing) {
  const std::vector<RadioButtonItem> items{{u"a"}, {u"b"}, {u"c"}};
  // An index past the end or below zero leaves selected empty, both when the radio is made and in
  // setSelected.
  EXPECT_FALSE(WidgetRadioButton(items, 5, std::nullopt, true, kLineHeight).getRadioButtonState().selected);
  EXPECT_FALSE(WidgetRadioButton(items, -1, std::nullopt, true, kLineHeight).getRadioButtonState().selected);
  WidgetRadioButton radio(items, 2, std::nullopt, true, kLineHeight);
  EXPECT_EQ(radio.getRadioButtonState().selected, 2);
  radio.setSelected(-1);
  EXPECT_FALSE(radio.getRadioButtonState().selected);
  radio.setSelected(1);
  EXPECT_EQ(radio.getRadioButtonState().selected, 1);
  radio.setSelected(3);
  EXPECT_FALSE(radio.getRadioButtonState().selected);
}

TEST(WidgetSizeTest, SettersIgnoreItemsThatDoNotExist) {
  WidgetCheckBox box({{u"a"}}, std::nullopt, true, kLineHeight);
  // Indexes 1 and 7 do not exist in a one-item list, so these calls change nothing. Index 0 still
  // works, and its enabled flag keeps the value it was given.
  box.setChecked(1, true);
  box.setItemEnabled(7, false);
  box.setChecked(0, true);
  const CheckBoxState state = box.getCheckBoxState();
  ASSERT_EQ(state.items.size(), 1u);
  EXPECT_TRUE(state.items[0].checked);
  EXPECT_TRUE(state.items[0].enabled);
}

// ---- Style ----

TEST(GUIStyleTest, ColoursComeFromTheBaseByOffsets) {
  const Color base(0, 140, 220);
  const GUIStyle s = GUIStyle::FromColor(base);
  const HSV h(base);
  EXPECT_EQ(s.fillColor, base);
  // The outline lowers the base's value by 0.5. The "on" track shifts hue by 8 and adds 0.25
  // saturation and 0.2 value, each capped at 1.
  EXPECT_EQ(s.windowOutline, HSV(h.h, h.s, h.v - 0.5).toColor());
  EXPECT_EQ(s.trackOnColor, HSV(h.h + 8, std::min(1.0, h.s + 0.25), std::min(1.0, h.v + 0.2)).toColor());
  EXPECT_EQ(s.boxColor, HSV(h.h, 0.1, 1.0).toColor());
  EXPECT_EQ(s.hoverGlowColor.a, 80);
  ASSERT_TRUE(s.background && s.disabledOverlay);
  EXPECT_EQ(s.background->a, 240);
  EXPECT_EQ(s.disabledOverlay->a, 140);
  EXPECT_EQ(s.boxHoverColor, Color(255, 255, 255, 255));
  EXPECT_EQ(s.textColor, Color(255, 255, 255, 255));
  EXPECT_FALSE(s.textShadow);
  EXPECT_FALSE(s.backgroundTexture);
  EXPECT_TRUE(s.tileBackground);
  // Saturation and value stop at their ends.
  const GUIStyle white = GUIStyle::FromColor(Color(255, 255, 255));
  EXPECT_EQ(white.highlightColor, Color(255, 255, 255, 255));
  EXPECT_EQ(GUIStyle::FromColor(Color(0, 0, 0)).windowOutline, Color(0, 0, 0, 255));
}

// ---- Order of windows and the pointer ----

std::shared_ptr<GUIData> MakeWindow(std::int32_t order, std::uint64_t serial, Rect r, bool shown = true) {
  auto w = std::make_shared<GUIData>();
  w->metrics.order = order;
  w->serial = serial;
  w->x = r.x, w->y = r.y, w->w = r.w, w->h = r.h;
  w->metrics.shown = shown;
  // The window is marked valid so that the rectangle set here is what the order and pointer checks
  // see.
  w->layoutValid = true;
  return w;
}

TEST(WindowOrderTest, SortedByOrderThenByCreation) {
  auto a = MakeWindow(1, 1, {}), b = MakeWindow(0, 2, {}), c = MakeWindow(0, 3, {}), d = MakeWindow(0, 4, {}),
       e = MakeWindow(-1, 5, {});
  std::vector<std::shared_ptr<GUIData>> windows{d, a, c, e, b};
  SortForDrawing(windows);
  // Windows sort by order, lowest first, and ties sort by serial. d, c and b come back as b, c, d
  // whatever their order in the input.
  EXPECT_EQ(windows, (std::vector<std::shared_ptr<GUIData>>{e, b, c, d, a}));
}

TEST(WindowOrderTest, ThePointerBelongsToTheTopmostShownWindowUnderIt) {
  auto low = MakeWindow(0, 1, {0, 0, 100, 100}), high = MakeWindow(1, 2, {50, 50, 100, 100});
  auto hidden = MakeWindow(2, 3, {0, 0, 300, 300}, false);
  auto null = MakeWindow(3, 0, {0, 0, 300, 300});
  null->isNull = true;
  // The list is in drawing order, so the last match is topmost. The hidden window and the isNull
  // window both cover every test point but are passed over.
  const std::vector<std::shared_ptr<GUIData>> sorted{low, high, hidden, null};
  // (60, 60) lies in both low and high, and high wins because it is later in the list.
  EXPECT_EQ(WindowUnderPointer(sorted, {60, 60}), high.get());
  EXPECT_EQ(WindowUnderPointer(sorted, {10, 10}), low.get());
  EXPECT_EQ(WindowUnderPointer(sorted, {149, 149}), high.get());
  // high spans x and y 50..149, so 149 is inside and 150 is not.
  EXPECT_EQ(WindowUnderPointer(sorted, {150, 150}), nullptr);  // the right and bottom edges are outside
  EXPECT_EQ(WindowUnderPointer(sorted, {250, 10}), nullptr);
}

}  // namespace
}  // namespace vxl
