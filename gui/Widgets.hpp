/*
 * Widgets that only show something. Text, texture and space are PlacedWidgets, whose size is fixed
 * when they are made. The new line and the horizontal line both report isLineBreak. The new line
 * has no size or position. The horizontal line keeps its own position and reports a height equal
 * to its thickness with a width of 0; it works out its drawn width from the window only when it
 * draws.
 */
#pragma once
// The widgets that show something without taking input: texts, textures, spaces, new lines and
// horizontal lines.
#include "gui/Widget.hpp"

namespace vxl {

class WidgetText final : public PlacedWidget {
 public:
  // `textSize` is the text's measured size; the widget keeps the size it is made with.
  WidgetText(const String& text, const Point& textSize, std::optional<std::int32_t> width, std::int32_t alignment,
             std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::Text; }
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;
  // Only the text changes; the size stays the one measured at construction.
  void setText(const String& text) override { m_text = text; }
  String getText() const override { return m_text; }

 private:
  String m_text;
  // 0 left, 1 centre, other values right, within the widget's width.
  std::int32_t m_alignment = 0;
};

class WidgetNewLine final : public WidgetBase {
 public:
  WidgetType type() const override { return WidgetType::NewLine; }
  bool isLineBreak() const override { return true; }
  // It has no extent, and any position it is given is dropped.
  Point getSize() const override { return {}; }
  Point getPos() const override { return {}; }
  void setPos(const Point&) override {}
};

class WidgetTexture final : public PlacedWidget {
 public:
  WidgetTexture(const TextureRegion& region, std::optional<std::int32_t> width, std::int32_t alignment,
                std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::Texture; }
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;

 private:
  TextureRegion m_region;
  std::int32_t m_alignment = 0;
};

class WidgetSpace final : public PlacedWidget {
 public:
  // Blank area of exactly the given size, with nothing drawn.
  explicit WidgetSpace(const Point& size) {
    m_w = size.x;
    m_h = size.y;
  }
  WidgetType type() const override { return WidgetType::Space; }
};

class WidgetHorizontalLine final : public WidgetBase {
 public:
  WidgetHorizontalLine(std::int32_t thickness, std::optional<std::int32_t> width)
      : m_width(width), m_thickness(thickness) {}
  WidgetType type() const override { return WidgetType::HorizontalLine; }
  bool isLineBreak() const override { return true; }
  // Width 0 here; the drawn width comes from m_width or the window at draw time.
  Point getSize() const override { return {0, m_thickness}; }
  Point getPos() const override { return {m_x, m_y}; }
  void setPos(const Point& pos) override {
    m_x = pos.x;
    m_y = pos.y;
  }
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;

 private:
  std::int32_t m_x = 0, m_y = 0;
  // Empty means the line spans the window's inside.
  std::optional<std::int32_t> m_width;
  std::int32_t m_thickness = 0;
};

}  // namespace vxl
