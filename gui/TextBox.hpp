#pragma once
// A one-line text box: a click makes it take the keyboard, typed text goes in at the caret.
#include <functional>

#include "gui/Widget.hpp"

namespace vxl {

// The width in pixels that a text takes in the box's font.
using TextMeasure = std::function<std::int32_t(const String&)>;

class WidgetTextBox final : public PlacedWidget {
 public:
  WidgetTextBox(const String& text, Font font, TextMeasure measure, std::optional<std::int32_t> width,
                std::int32_t maxLength, bool enabled, std::int32_t lineHeight);
  WidgetType type() const override { return WidgetType::TextBox; }
  void update(bool acceptInput, const GUIInput& input) override;
  void draw(const GUIStyle& style, const GUIMetrics& metrics, const Point& windowSize,
            const GUIInput& input) const override;
  void setText(const String& text) override;  // the caret goes to its end
  String getText() const override { return m_state.text; }
  TextBoxState getTextBoxState() const override { return m_state; }

 private:
  static constexpr std::int32_t kInset = 4;  // between the frame and the text

  bool type(char16_t unit);  // false: the box is left
  bool press(KeyCode key);
  void insert(char16_t unit);
  void eraseBefore();
  void eraseAfter();
  std::int32_t caretAt(std::int32_t x) const;  // the caret place nearest to a screen x
  std::int32_t scrollFor(std::int32_t caret) const;

  Font m_font;
  TextMeasure m_measure;
  TextBoxState m_state;
  std::int32_t m_firstShown = 0;  // the first character shown: the caret is always in view
};

}  // namespace vxl
