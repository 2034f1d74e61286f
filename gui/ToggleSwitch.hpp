#pragma once
// An on/off switch: a click on it flips it; the knob jumps to the other end.
#include "gui/Widget.hpp"

namespace vxl {

class WidgetToggleSwitch final : public PlacedWidget {
 public:
  WidgetToggleSwitch(const String& offText, const String& onText, const Point& offSize, const Point& onSize,
                     bool on, bool enabled, std::optional<std::int32_t> width, std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::ToggleSwitch; }
  void update(bool acceptInput, const GUIInput& input) override;
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;
  // On when nonzero; the state follows at the next update, which reports the change.
  void setValue(std::int32_t value) override;
  ToggleSwitchState getToggleSwitchState() const override { return m_state; }

 private:
  RectF knob() const;
  Rect inner() const;

  String m_offText, m_onText;
  bool m_wantOn = false;  // where the last click or setValue put the switch
  ToggleSwitchState m_state;
};

}  // namespace vxl
