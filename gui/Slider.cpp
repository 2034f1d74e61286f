/*
 * Keeps the knob as a pixel offset `pos` within 0 .. length and derives the slider's value from
 * it. The constructor turns the starting value into `pos` with PosOf, sizes the widget to the knob
 * width plus the track length, and runs one update with no input so that the state is filled
 * before the first frame. Each update handles clicks and drags through TrackPress and sets
 * `changed` only when `pos` moved in that frame. draw fills the track left of `pos` in the on
 * colour and the rest in the off colour, then draws the knob over it.
 */
#include "gui/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace vxl {

// Linear map from offset to value, e.g. min 0, max 10, length 100, pos 25 gives 2.5; a zero length
// or an empty range returns min instead of dividing by zero.
double SliderState::value() const {
  if (length <= 0 || min == max) return min;
  return min + (max - min) * pos / length;
}

// The reverse of value(), truncated toward zero: min 0, max 10, value 2.5, length 100 gives 25; a
// reversed range works too, min 10, max 0, value 7.5 gives (7.5 - 10) * 100 / -10 = 25.
std::int32_t WidgetSlider::PosOf(double min, double max, double value, std::int32_t length) {
  if (!std::isfinite(min) || !std::isfinite(max) || max == min) return 0;
  if (!std::isfinite(value)) value = min;
  const double v = std::clamp(value, std::min(min, max), std::max(min, max));
  return static_cast<std::int32_t>((v - min) * length / (max - min));
}

WidgetSlider::WidgetSlider(double min, double max, double value, std::optional<std::int32_t> width, bool enabled_,
                           std::int32_t lineHeight) {
  enabled = enabled_;
  // Five line heights by default; a negative width gives a zero-length track.
  const std::int32_t length = std::max(0, width ? *width : 5 * lineHeight);
  m_state.min = min;
  m_state.max = max;
  m_state.knobWidth = lineHeight / 3 + 2;
  m_state.height = lineHeight;
  m_state.length = length;
  m_state.pos = PosOf(min, max, value, length);
  // The knob's left edge runs from 0 to length, so the widget is one knob wider than the track to
  // keep the knob inside it at both ends.
  m_w = m_state.knobWidth + length;
  m_h = lineHeight;
  update(true, GUIInput::None());
}

Rect WidgetSlider::track() const {
  // The track starts half a knob in, so the knob's centre sits over track position `pos`, and
  // takes the middle third of the height.
  return Rect(m_x + m_state.knobWidth / 2, m_y + m_state.height / 3, m_state.length, m_state.height / 3);
}

RectF WidgetSlider::knob() const { return RectF(m_x + m_state.pos, m_y, m_state.knobWidth, m_state.height); }

void WidgetSlider::setValue(std::int32_t pos) { m_state.pos = std::clamp(pos, 0, m_state.length); }

void WidgetSlider::update(bool acceptInput, const GUIInput& input) {
  m_state.rect = Rect(m_x, m_y, m_w, m_h);
  m_state.enabled = enabled;
  m_state.changed = false;
  if (!enabled) {
    m_state.dragging = false;
    return;
  }
  if (!acceptInput) return;
  const std::int32_t old = m_state.pos;
  const Rect t = track();
  const RectF k = knob();
  // The track is only a third of the line high, so clicks count over a 21-pixel band centred on
  // it, e.g. a 10-pixel track gets a band starting 5 pixels above it.
  const Rect hitArea(t.x, t.y - (21 - t.h) / 2, t.w, 21);  // easier to hit than the thin track
  const bool onKnob = input.clickedOn(k);
  const bool onTrack = !onKnob && input.clickedOn(hitArea);
  // A click on the track jumps the knob there; one on the knob keeps it until the pointer moves.
  if (onTrack) m_state.pos = std::clamp(input.pos.x - t.x, 0, m_state.length);
  const bool wasDragging = m_state.dragging;
  TrackPress(m_state.dragging, input, input.over(k) || input.over(hitArea));
  // `moved` is set once the pointer moves during a press, and it stays set until the press ends.
  if ((wasDragging || onTrack) && input.delta != Point()) m_state.moved = true;
  if (!m_state.dragging) {
    m_state.moved = false;
  } else if (!onKnob && m_state.moved) {
    m_state.pos = std::clamp(input.pos.x - t.x, 0, m_state.length);
  }
  m_state.changed = old != m_state.pos;
}

void WidgetSlider::draw(const GUIStyle& style, const GUIMetrics& metrics, const Point&, const GUIInput& input) const {
  const Rect t = track();
  const std::int32_t pos = m_state.pos;
  t.drawFrame(0, 1, style.borderColor);
  // Off colour from the knob to the right end, on colour from the left end up to the knob.
  Rect(t.x + pos, t.y, t.w - pos, t.h).draw(style.trackOffColor);
  Rect(t.x, t.y, pos, t.h).draw(style.trackOnColor);
  RectF(t.x, t.y - 1, t.w, 3.4).draw(Color(0, 0, 0, 120));
  DrawKnobOverTrack(t, knob(), enabled, style, metrics, input);
}

}  // namespace vxl
