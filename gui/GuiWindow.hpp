#pragma once
// One GUI window: its widgets, style, metrics and place; its layout and its drawing.
#include <memory>
#include <utility>
#include <vector>

#include "gui/Widget.hpp"

namespace vxl {

struct GUIData {
  std::vector<std::pair<String, std::shared_ptr<WidgetBase>>> widgets;  // in the order added
  bool layoutValid = false;
  bool isNull = false;
  GUIStyle style;
  GUIMetrics metrics;
  std::int32_t x = 0, y = 0;  // top-left corner in render-target pixels
  std::int32_t w = 0, h = 0;  // written by the layout
  std::uint64_t serial = 0;   // creation order, which orders windows of equal `order`

  // The first widget of that kind and name; null when there is none.
  WidgetBase* find(WidgetType kind, const String& name) const;
  Rect rect() const { return {x, y, w, h}; }
};

// The line height a font gives: the height of "A" times 1.275, truncated.
std::int32_t LineHeightOf(const Font& font);

// Places every widget and sizes the window, when anything has changed since the last time.
void LayOut(GUIData& window);

// Bottom to top: by order, equal orders in the order the windows were made (later on top).
void SortForDrawing(std::vector<std::shared_ptr<GUIData>>& windows);

// The window the pointer belongs to: the topmost shown window under it, so that a click
// reaches one window only. Null over no window.
const GUIData* WindowUnderPointer(const std::vector<std::shared_ptr<GUIData>>& sorted, const Point& pointer);

// The fill, frame and bevel of a shown window.
void DrawWindowFrame(const GUIData& window);

}  // namespace vxl
