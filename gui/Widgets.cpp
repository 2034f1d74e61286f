/*
 * Draws the widgets that take no input. A text or texture is at least as wide as its content and
 * at least one line high, and any width beyond that is free space placed by the alignment (0 left,
 * 1 centre, any other value right). A horizontal line with no width spans the window's inside.
 */
#include "gui/Widgets.hpp"

#include <algorithm>

namespace vxl {
namespace {

const Color kWhite(255, 255, 255, 255);

}  // namespace

WidgetText::WidgetText(const String& text, const Point& textSize, std::optional<std::int32_t> width,
                       std::int32_t alignment, std::int32_t lineHeight)
    : m_text(text), m_alignment(alignment) {
  // A given width narrower than the text is ignored.
  m_w = width ? std::max(textSize.x, *width) : textSize.x;
  m_h = std::max(textSize.y, lineHeight);
}

void WidgetText::draw(const GUIStyle& style, const GUIMetrics& metrics, const Point&, const GUIInput&) const {
  const Point size = TextSize(metrics.font, m_text);
  // bx is half the free space, e.g. width 100 and text 60 give bx 20: x offset 0, 20 or 40 by
  // alignment.
  const std::int32_t bx = (m_w - size.x) / 2, by = (m_h - size.y) / 2;
  const std::int32_t px = m_x + (m_alignment == 0 ? 0 : m_alignment == 1 ? bx : 2 * bx);
  const std::int32_t py = m_y + by;
  // The shadow goes one pixel down and right, drawn first so that the text covers it.
  if (style.textShadow) metrics.font(m_text).draw(px + 1, py + 1, *style.textShadow, 1.0);
  metrics.font(m_text).draw(px, py, style.textColor, 1.0);
}

WidgetTexture::WidgetTexture(const TextureRegion& region, std::optional<std::int32_t> width,
                             std::int32_t alignment, std::int32_t lineHeight)
    : m_region(region), m_alignment(alignment) {
  const auto rw = static_cast<std::int32_t>(region.size.x), rh = static_cast<std::int32_t>(region.size.y);
  m_w = width ? std::max(rw, *width) : rw;
  m_h = std::max(rh, lineHeight);
}

void WidgetTexture::draw(const GUIStyle&, const GUIMetrics&, const Point&, const GUIInput&) const {
  const double rw = m_region.size.x, rh = m_region.size.y;
  // The same placement as a text, kept in doubles so that odd free space splits in half pixels.
  const double free = (m_w - rw) * 0.5;
  const double px = m_x + (m_alignment == 0 ? 0.0 : m_alignment == 1 ? free : 2 * free);
  m_region.draw(px, m_y + (m_h - rh) * 0.5, kWhite);
}

void WidgetHorizontalLine::draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
                                const GUIInput&) const {
  // The window's width less both frames and the left and right padding.
  const std::int32_t width = m_width ? *m_width
                                     : windowSize.x - 2 * metrics.frameThickness - metrics.paddingLeft -
                                           metrics.paddingRight;
  Rect(m_x, m_y, width, m_thickness).draw(style.lineColor);
}

}  // namespace vxl
