/*
 * A push button widget that sizes itself from its text and the line height, tracks press state
 * each frame in update, and draws a framed face whose look follows that state.
 */
#include "gui/Button.hpp"

#include <algorithm>

namespace vxl {

WidgetButton::WidgetButton(const String& text, const Point& textSize, std::optional<std::int32_t> width,
                           bool enabled_, std::int32_t lineHeight)
    : m_text(text) {
  enabled = enabled_;
  // Example: text 50 x 12, no width and line height 24 give m_w = max(70, 96) = 96 and m_h =
  // max(16, 24) = 24.
  m_w = std::max(textSize.x + 20, width ? *width : 4 * lineHeight);
  m_h = std::max(textSize.y + 4, lineHeight);
  // Fills m_state once, so getButtonState returns set values before the first frame.
  update(true, GUIInput::None());
}

void WidgetButton::update(bool acceptInput, const GUIInput& input) {
  const Rect rect(m_x, m_y, m_w, m_h);
  m_state.rect = rect;
  m_state.enabled = enabled;
  // A disabled button drops any press in progress and reports no push.
  if (!enabled) {
    m_state.held = false;
    m_state.pushed = false;
    return;
  }
  if (!acceptInput) {
    // A push lasts one frame, even when the window stops taking input right after it.
    m_state.pushed = false;
    return;
  }
  m_state.mouseOver = input.over(rect);
  m_state.pushed = TrackPress(m_state.held, input, m_state.mouseOver);
  m_state.pressed = m_state.held && input.pressedOn(rect);
}

void WidgetButton::draw(const GUIStyle& style, const GUIMetrics& metrics, const Point&, const GUIInput& input) const {
  const Rect rect(m_x, m_y, m_w, m_h);
  rect.drawFrame(2, 0, style.borderColor);
  const FaceLook look = ChooseFaceLook(enabled, metrics, rect, input);
  if (look == FaceLook::Pressed) {
    // Pushed in: the face moves half a pixel down and right, a shade along its bottom.
    DrawFace(rect, look, style, metrics, {0.5, 0.5});
    const RectF face(rect.x + 0.5, rect.y + 0.5, rect.w - 2, rect.h - 2);
    const Color clear(0, 0, 0, 0), shade(0, 0, 0, 32);
    // The shade covers the bottom eighth of the face as a gradient, with two corners clear and two
    // in the shade colour.
    RectF(face.x + 0.5, face.y + face.h - 1 - face.h * 0.125 + 0.5, face.w, face.h * 0.125)
        .draw(clear, clear, shade, shade);
  } else {
    DrawFace(rect, look, style, metrics);
  }
  metrics.font(m_text).drawCenter(Vec2(m_x + m_w / 2, m_y + m_h / 2), Color(255, 255, 255, 255), 1.0);
}

}  // namespace vxl
