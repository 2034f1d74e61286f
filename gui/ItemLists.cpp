/*
 * Implements the two item-list widgets, check boxes and radio buttons, which stack one box per
 * item vertically and share ItemBoxes for each row's geometry. Each constructor copies the items
 * into the widget's state, sizes the widget from the item count, and runs one update with empty
 * input so the state is filled before the first frame. update refreshes the rect, the enabled flag
 * and changed every time, but tracks presses only when input is accepted. A press belongs to a
 * single item, and downItem records which one. draw reads the state, and reads the input only for
 * hover.
 */
#include "gui/ItemLists.hpp"

#include <algorithm>

namespace vxl {
namespace {

const Color kWhite(255, 255, 255, 255);

Color WithAlpha(Color c, std::uint8_t a) {
  c.a = a;
  return c;
}

// A negative index, cast to unsigned, becomes huge and fails the count test: -1 becomes
// 4294967295, which is not below a count of 3. nullopt fails too.
bool InRange(std::optional<std::int32_t> index, std::size_t count) {
  return index && static_cast<std::uint32_t>(*index) < count;
}

// The item's text beside its box, a little below the box's middle.
void DrawItemText(const GUIMetrics& metrics, const String& text, const Rect& box, const ItemBoxes& boxes) {
  const Point size = TextSize(metrics.font, text);
  // Dividing by 1.5 instead of 2 is what pushes the text down. With a box height of 20 and a text
  // height of 14, dy is 4 instead of 3.
  const auto dy = static_cast<std::int32_t>((box.h - size.y) / 1.5);
  // Item text is always opaque white, whatever the style says.
  metrics.font(text).draw(box.x + boxes.boxSize + boxes.itemSpacing, box.y + dy, kWhite, 1.0);
}

// Both lists show their box metrics in their state and take their size from the item count.
template <class State>
Point ShareBoxMetrics(const ItemBoxes& boxes, State& state, std::optional<std::int32_t> width,
                      std::int32_t lineHeight) {
  state.boxSize = boxes.boxSize;
  state.itemSpacing = boxes.itemSpacing;
  state.boxMargin = boxes.boxMargin;
  // With a line height of 20, a missing width gives 100.
  return boxes.size(state.items.size(), width, lineHeight);
}

// The press rule of one item of a list: `downItem` records which item the press began on.
bool TrackItemPress(std::optional<std::int32_t>& downItem, std::int32_t index, const GUIInput& input, bool over) {
  // held starts true only for the item the press began on, so TrackPress sees at most one item
  // held at a time.
  bool held = downItem == index;
  const bool completed = TrackPress(held, input, over);
  // A kept hold makes this item the press's item. A dropped hold clears the record only if it was
  // this item's, so another item's press is left alone.
  if (held) {
    downItem = index;
  } else if (downItem == index) {
    downItem.reset();
  }
  return completed;
}

}  // namespace

// With a line height of 20, boxSize is 17, itemSpacing 4 and boxMargin 3. itemSpacing and
// boxMargin read boxSize, so boxSize must be declared first among the members.
ItemBoxes::ItemBoxes(std::int32_t lineHeight)
    : boxSize(static_cast<std::int32_t>(lineHeight * 0.85)),
      itemSpacing(boxSize / 4),
      boxMargin(lineHeight - boxSize) {}

Point ItemBoxes::cell(const Point& p, std::size_t i) const {
  // Each row starts boxSize + itemSpacing below the one before: with 17 and 4, row 2 starts 42
  // pixels down.
  return {p.x, p.y + static_cast<std::int32_t>(i) * (boxSize + itemSpacing)};
}

Rect ItemBoxes::box(const Point& p, std::size_t i) const {
  const Point c = cell(p, i);
  // The box is inset by boxMargin / 2 on each side, using integer division, so a margin of 3 gives
  // an inset of 1.
  return Rect(c.x, c.y, boxSize, boxSize).stretched({-(boxMargin / 2), -(boxMargin / 2)});
}

Circle ItemBoxes::circle(const Point& p, std::size_t i) const {
  const Rect b = box(p, i);
  // The circle is inscribed in the box, with a radius of half the box's height.
  return Circle(b.x + b.w / 2, b.y + b.h / 2, b.h / 2);
}

Point ItemBoxes::size(std::size_t count, std::optional<std::int32_t> width, std::int32_t lineHeight) const {
  const auto n = static_cast<std::int32_t>(count);
  // Three items with boxSize 17 and itemSpacing 4 give a height of 3 * 21 - 4 = 59. A single item
  // gives 17, which is raised to the line height of 20.
  return {width ? *width : 5 * lineHeight, std::max(n * (boxSize + itemSpacing) - itemSpacing, lineHeight)};
}

// ---- Check boxes ----

WidgetCheckBox::WidgetCheckBox(const std::vector<CheckBoxItem>& items, std::optional<std::int32_t> width,
                               bool enabled_, std::int32_t lineHeight)
    : m_boxes(lineHeight) {
  enabled = enabled_;
  m_state.items = items;
  const Point size = ShareBoxMetrics(m_boxes, m_state, width, lineHeight);
  m_w = size.x;
  m_h = size.y;
  // This first update with no input fills the rect and enabled in the state before any frame runs.
  update(true, GUIInput::None());
}

void WidgetCheckBox::update(bool acceptInput, const GUIInput& input) {
  // These are refreshed on every update, so the state follows layout moves and enable changes even
  // when input is refused.
  m_state.rect = Rect(m_x, m_y, m_w, m_h);
  m_state.enabled = enabled;
  m_state.changed = false;
  // Without input, a press already in progress stays recorded.
  if (!acceptInput) return;
  for (std::size_t i = 0; i < m_state.items.size(); ++i) {
    CheckBoxItem& item = m_state.items[i];
    const auto index = static_cast<std::int32_t>(i);
    if (enabled && item.enabled) {
      if (TrackItemPress(m_state.downItem, index, input, input.over(m_boxes.box(getPos(), i)))) {
        item.checked = !item.checked;
        m_state.changed = true;
      }
    } else if (m_state.downItem == index) {
      m_state.downItem.reset();
    }
  }
}

void WidgetCheckBox::draw(const GUIStyle& style, const GUIMetrics& metrics, const Point&,
                          const GUIInput& input) const {
  // The check mark's points below are given on a grid scaled by k, so the mark grows with the box.
  const double k = m_boxes.boxSize / 23.0;
  for (std::size_t i = 0; i < m_state.items.size(); ++i) {
    const CheckBoxItem& item = m_state.items[i];
    const Rect b = m_boxes.box(getPos(), i);
    const bool off = !enabled || !item.enabled;
    const bool hover = !off && input.over(b);
    b.draw(hover ? style.boxHoverColor : style.boxColor);
    b.drawFrame(0, 1, style.borderColor);
    if (hover) b.drawFrame(0, 2, style.hoverGlowColor);
    RectF(b.x, b.y - 1, b.w, 3.4).draw(Color(0, 0, 0, 80));
    RectF(b.x - 1, b.y, 2.4, b.h).draw(Color(0, 0, 0, 80));
    if (item.checked) {
      const Point c = m_boxes.cell(getPos(), i);
      const auto at = [&](double x, double y) { return Vec2(c.x + x * k, c.y + y * k); };
      Quad(at(4.5, 14), at(7.5, 11), at(10, 14.5), at(11, 19.5)).draw(style.fillColor);
      Quad(at(11, 19.5), at(10, 14.5), at(16.5, 5), at(20, 6)).draw(style.fillColor);
    }
    // The disabled tint covers the box and the mark but goes under the text, which is drawn last.
    if (off) b.draw(WithAlpha(style.disabledColor, 160));
    DrawItemText(metrics, item.text, b, m_boxes);
  }
}

void WidgetCheckBox::setItemEnabled(std::uint32_t index, bool on) {
  // An index past the last item is ignored.
  if (index < m_state.items.size()) m_state.items[index].enabled = on;
}

void WidgetCheckBox::setChecked(std::uint32_t index, bool checked) {
  if (index < m_state.items.size()) m_state.items[index].checked = checked;
}

// ---- Radio buttons ----

WidgetRadioButton::WidgetRadioButton(const std::vector<RadioButtonItem>& items, std::optional<std::int32_t> selected,
                                     std::optional<std::int32_t> width, bool enabled_, std::int32_t lineHeight)
    : m_boxes(lineHeight) {
  enabled = enabled_;
  m_state.items = items;
  // A selection that is negative or past the last item is dropped; nullopt is taken as it is.
  if (!selected || (*selected >= 0 && InRange(selected, items.size()))) m_state.selected = selected;
  const Point size = ShareBoxMetrics(m_boxes, m_state, width, lineHeight);
  m_w = size.x;
  m_h = size.y;
  update(true, GUIInput::None());
}

void WidgetRadioButton::update(bool acceptInput, const GUIInput& input) {
  m_state.rect = Rect(m_x, m_y, m_w, m_h);
  m_state.enabled = enabled;
  m_state.changed = false;
  if (!acceptInput) return;
  for (std::size_t i = 0; i < m_state.items.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    if (enabled && m_state.items[i].enabled) {
      if (TrackItemPress(m_state.downItem, index, input, input.over(m_boxes.circle(getPos(), i)))) {
        const std::optional<std::int32_t> previous = m_state.selected;
        m_state.selected = index;
        // Clicking the item that is already selected completes the press but leaves changed false.
        m_state.changed = previous != m_state.selected;
      }
    } else if (m_state.downItem == index) {
      m_state.downItem.reset();
    }
  }
}

void WidgetRadioButton::draw(const GUIStyle& style, const GUIMetrics& metrics, const Point&,
                             const GUIInput& input) const {
  for (std::size_t i = 0; i < m_state.items.size(); ++i) {
    const Circle o = m_boxes.circle(getPos(), i);
    const bool off = !enabled || !m_state.items[i].enabled;
    const bool hover = !off && input.over(o);
    o.draw(hover ? style.boxHoverColor : style.boxColor);
    o.drawFrame(0, 1, style.borderColor);
    if (hover) o.drawFrame(0, 3, style.hoverGlowColor);
    // The selection dot is 60 percent of the circle's radius.
    if (m_state.selected == static_cast<std::int32_t>(i)) Circle(o.x - 0.25, o.y - 0.25, o.r * 0.6).draw(style.fillColor);
    if (off) o.draw(WithAlpha(style.disabledColor, 160));
    DrawItemText(metrics, m_state.items[i].text, m_boxes.box(getPos(), i), m_boxes);
  }
}

void WidgetRadioButton::setItemEnabled(std::uint32_t index, bool on) {
  if (index < m_state.items.size()) m_state.items[index].enabled = on;
}

void WidgetRadioButton::setSelected(std::optional<std::int32_t> index) {
  // nullopt, a negative index, or an index past the last item all leave nothing selected.
  if (!index || InRange(index, m_state.items.size()))
    m_state.selected = index;
  else
    m_state.selected.reset();
}

}  // namespace vxl
