#include "gui/ToggleSwitch.hpp"

#include <algorithm>

namespace vxl {

WidgetToggleSwitch::WidgetToggleSwitch(const String& offText, const String& onText, const Point& offSize,
                                       const Point& onSize, bool on, bool enabled_,
                                       std::optional<std::int32_t> width, std::int32_t lineHeight)
    : m_offText(offText), m_onText(onText), m_wantOn(on) {
  enabled = enabled_;
  m_w = width ? std::max(3 * lineHeight, *width) : 3 * lineHeight;
  m_h = std::max({offSize.y, onSize.y, lineHeight});
  m_state.knobSize = m_h;
  // Texts taller than the switch is wide leave the knob no room to move; it then stays put.
  m_state.travel = std::max(0, m_w - m_h);
  m_state.offset = on ? m_state.travel : 0;
  m_state.isOn = on;  // made on, it reads on, with no change to report
  update(true, GUIInput::None());
}

RectF WidgetToggleSwitch::knob() const {
  return RectF(m_x + m_state.offset, m_y, m_state.knobSize, m_state.knobSize);
}

Rect WidgetToggleSwitch::inner() const { return Rect(m_x, m_y, m_w, m_h).stretched({-3, -3}); }

void WidgetToggleSwitch::setValue(std::int32_t value) {
  m_wantOn = value != 0;
  m_state.offset = m_wantOn ? m_state.travel : 0;
}

void WidgetToggleSwitch::update(bool acceptInput, const GUIInput& input) {
  m_state.rect = Rect(m_x, m_y, m_w, m_h);
  m_state.enabled = enabled;
  m_state.changed = false;
  if (!enabled) {
    m_state.pressing = false;
  } else if (acceptInput) {
    // Only a click that began on the switch flips it.
    if (TrackPress(m_state.pressing, input, input.over(knob()) || input.over(inner()))) m_wantOn = !m_wantOn;
  }
  // The state follows the knob in every case, so that what is drawn and what is read agree.
  m_state.offset = m_wantOn ? m_state.travel : 0;
  const bool was = m_state.isOn;
  m_state.isOn = m_wantOn;
  m_state.changed = was != m_state.isOn;
}

void WidgetToggleSwitch::draw(const GUIStyle& style, const GUIMetrics& metrics, const Point&,
                              const GUIInput& input) const {
  const Rect track = inner();
  track.drawFrame(0, 1, style.borderColor);
  track.draw(m_state.isOn ? style.trackOnColor : style.trackOffColor);
  RectF(m_x + 3, m_y + 2, m_w - 6, 4.4).draw(Color(0, 0, 0, 120));
  // The text sits in the part of the track the knob leaves free.
  const std::int32_t half = m_state.knobSize / 2;
  const Vec2 centre(m_x + m_w / 2 + (m_state.isOn ? -half : half), m_y + m_h / 2 + 1);
  metrics.font(m_state.isOn ? m_onText : m_offText).drawCenter(centre, Color(255, 255, 255, 255), 1.0);
  DrawKnobOverTrack(track, knob(), enabled, style, metrics, input);
}

}  // namespace vxl
