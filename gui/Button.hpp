#pragma once
// A push button: pushed for one frame when the left button goes up over it after a press that
// began on it.
#include "gui/Widget.hpp"

namespace vxl {

class WidgetButton final : public PlacedWidget {
 public:
  WidgetButton(const String& text, const Point& textSize, std::optional<std::int32_t> width, bool enabled,
               std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::Button; }
  void update(bool acceptInput, const GUIInput& input) override;
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;
  ButtonState getButtonState() const override { return m_state; }

 private:
  String m_text;
  ButtonState m_state;
};

}  // namespace vxl
