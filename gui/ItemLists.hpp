#pragma once
// Lists of items with a box each, one item per line: check boxes (each item on or off) and
// radio buttons (at most one item selected).
#include "gui/Widget.hpp"

namespace vxl {

// Where item i's box lies: a d x d cell per item, s apart, the box inset by g / 2.
struct ItemBoxes {
  std::int32_t boxSize = 0;      // d
  std::int32_t itemSpacing = 0;  // s
  std::int32_t boxMargin = 0;    // g

  explicit ItemBoxes(std::int32_t lineHeight);
  Point cell(const Point& widgetPos, std::size_t i) const;
  Rect box(const Point& widgetPos, std::size_t i) const;
  Circle circle(const Point& widgetPos, std::size_t i) const;
  // The widget's size for `count` items.
  Point size(std::size_t count, std::optional<std::int32_t> width, std::int32_t lineHeight) const;
};

class WidgetCheckBox final : public PlacedWidget {
 public:
  WidgetCheckBox(const std::vector<CheckBoxItem>& items, std::optional<std::int32_t> width, bool enabled,
                 std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::CheckBox; }
  void update(bool acceptInput, const GUIInput& input) override;
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;
  void setItemEnabled(std::uint32_t index, bool enabled) override;
  void setChecked(std::uint32_t index, bool checked) override;
  CheckBoxState getCheckBoxState() const override { return m_state; }

 private:
  ItemBoxes m_boxes;
  CheckBoxState m_state;
};

class WidgetRadioButton final : public PlacedWidget {
 public:
  WidgetRadioButton(const std::vector<RadioButtonItem>& items, std::optional<std::int32_t> selected,
                    std::optional<std::int32_t> width, bool enabled, std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::RadioButton; }
  void update(bool acceptInput, const GUIInput& input) override;
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;
  void setItemEnabled(std::uint32_t index, bool enabled) override;
  // An index outside the items clears the selection.
  void setSelected(std::optional<std::int32_t> index) override;
  RadioButtonState getRadioButtonState() const override { return m_state; }

 private:
  ItemBoxes m_boxes;
  RadioButtonState m_state;
};

}  // namespace vxl
