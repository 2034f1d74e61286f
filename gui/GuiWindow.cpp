#include "gui/GuiWindow.hpp"

#include <algorithm>

namespace vxl {

WidgetBase* GUIData::find(WidgetType kind, const String& name) const {
  for (const auto& [widgetName, widget] : widgets)
    if (widget->type() == kind && widgetName == name) return widget.get();
  return nullptr;
}

std::int32_t LineHeightOf(const Font& font) {
  return static_cast<std::int32_t>(TextSize(font, u"A").y * 1.275);
}

// Widgets go left to right in lines, lines top to bottom; a line ends at a new line or a
// horizontal line. A running line width carries the spacing after each widget; a line break
// counts as a widget of width 0, and closing at it takes its own spacing off, so that every
// closed line keeps one trailing spacing, which the window's width then takes off once.
void LayOut(GUIData& window) {
  if (window.layoutValid) return;
  const GUIMetrics& m = window.metrics;
  const std::int32_t f = m.frameThickness, sx = m.spacingX, sy = m.spacingY;
  const std::int32_t originX = f + m.paddingLeft, originY = f + m.paddingTop;
  std::int32_t maxW = 0, totalH = 0, curX = 0, curY = 0, lineW = 0, lineH = 0, lastLineW = 0;
  const auto closeLine = [&](std::int32_t width, std::int32_t spacingAbove) {
    maxW = std::max(maxW, width);
    curY += spacingAbove + lineH;
    totalH += spacingAbove + lineH;
    curX = lineW = lineH = lastLineW = 0;
  };
  bool first = true;
  for (const auto& entry : window.widgets) {
    WidgetBase& widget = *entry.second;
    // The open line ends above a horizontal line as it stands, trailing spacing included.
    if (widget.type() == WidgetType::HorizontalLine) closeLine(lineW, first ? 0 : sy);
    const Point size = widget.getSize();
    widget.setPos({window.x + curX + originX, window.y + curY + originY});
    lineH = std::max(lineH, size.y);
    curX += size.x + sx;
    lineW += size.x + sx;
    lastLineW = lineW;
    if (widget.isLineBreak()) closeLine(lineW - sx, sy);
    first = false;
  }
  window.w = std::max(maxW, lastLineW) - sx + m.paddingLeft + m.paddingRight + 2 * f;
  window.h = totalH + lineH + m.paddingTop + m.paddingBottom + 2 * f;
  window.layoutValid = true;
}

void SortForDrawing(std::vector<std::shared_ptr<GUIData>>& windows) {
  std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
    if (a->metrics.order != b->metrics.order) return a->metrics.order < b->metrics.order;
    return a->serial < b->serial;
  });
}

const GUIData* WindowUnderPointer(const std::vector<std::shared_ptr<GUIData>>& sorted, const Point& pointer) {
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    const GUIData& window = **it;
    if (!window.isNull && window.metrics.shown && window.rect().contains(pointer)) return &window;
  }
  return nullptr;
}

void DrawWindowFrame(const GUIData& window) {
  if (!window.metrics.shown) return;
  const GUIStyle& style = window.style;
  const Rect r = window.rect();
  const std::int32_t f = window.metrics.frameThickness;
  if (style.backgroundTexture) {
    const Texture& texture = *style.backgroundTexture;
    TextureRegion fill{texture, {0.0f, 0.0f, 1.0f, 1.0f}, Vec2(r.w, r.h)};
    if (style.tileBackground && texture.width() > 0 && texture.height() > 0)
      fill = texture(r.w, r.h);  // repeated by the GUI step's wrapping sampler
    r(fill).draw(Color(255, 255, 255, 255));
  } else if (style.background) {
    r.draw(*style.background);
  } else {
    return;  // a window without a fill has no frame either
  }
  r.drawFrame(1, 0, style.windowOutline);
  r.stretched({-1, -1}).drawFrame(f - 2.0, 0, style.windowFrame);
  r.stretched({-f, -f}).drawFrame(0, 1, style.windowInnerLine);
  const double x = r.x, y = r.y, w = r.w;
  Quad({x + 1, y + 1}, {x + w - 1, y + 1}, {x + w - f + 1, y + f - 2.5}, {x + f - 1, y + f - 1}).draw(style.windowBevel);
}

}  // namespace vxl
