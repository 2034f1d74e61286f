#pragma once
// A slider: a knob dragged along a track, or jumping to a click on the track.
#include "gui/Widget.hpp"

namespace vxl {

class WidgetSlider final : public PlacedWidget {
 public:
  WidgetSlider(double min, double max, double value, std::optional<std::int32_t> width, bool enabled,
               std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::Slider; }
  void update(bool acceptInput, const GUIInput& input) override;
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;
  // The knob's offset in pixels, kept within the track.
  void setValue(std::int32_t pos) override;
  SliderState getSliderState() const override { return m_state; }

  // The knob's offset for `value` within min .. max; 0 when the range is empty or not finite.
  static std::int32_t PosOf(double min, double max, double value, std::int32_t length);

 private:
  Rect track() const;
  RectF knob() const;

  SliderState m_state;
};

}  // namespace vxl
