/*
 * A one-line editor over UTF-16 code units, where the caret is an index into the text that is kept
 * off the place between the halves of a surrogate pair. A click makes the box active or inactive
 * and places the caret through caretAt. Then the frame's keystrokes go to type (characters) or
 * press (editing keys) in order, until Return leaves the box. After editing, scrollFor picks the
 * first shown character so that the caret stays in view, and draw shows only the characters from
 * there that fit. maxLength counts code units, so a pair takes two.
 */
#include "gui/TextBox.hpp"

#include <algorithm>
#include <cstdlib>

namespace vxl {
namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

WidgetTextBox::WidgetTextBox(const String& text, Font font, TextMeasure measure, std::optional<std::int32_t> width,
                             std::int32_t maxLength, bool enabled_, std::int32_t lineHeight)
    : m_font(std::move(font)), m_measure(std::move(measure)) {
  enabled = enabled_;
  // Eight line heights by default, and never narrower than both insets plus 8, i.e. 16.
  m_w = std::max(width ? *width : 8 * lineHeight, 2 * kInset + 8);
  m_h = lineHeight;
  // A negative maxLength becomes 0, which keeps every text empty.
  m_state.maxLength = std::max(maxLength, 0);
  setText(text);
  m_state.rect = Rect(m_x, m_y, m_w, m_h);
  m_state.enabled = enabled;
}

void WidgetTextBox::setText(const String& text) {
  String kept = text.substr(0, static_cast<std::size_t>(m_state.maxLength));
  // Cutting can split a pair: with maxLength 3, "ab" plus a pair is cut to "ab" and a high half,
  // and the high half is then dropped, leaving "ab".
  if (!kept.empty() && IsHighSurrogate(kept.back())) kept.pop_back();  // never half a character
  m_state.text = std::move(kept);
  m_state.caret = static_cast<std::int32_t>(m_state.text.size());
  m_firstShown = scrollFor(m_state.caret);
}

void WidgetTextBox::update(bool acceptInput, const GUIInput& input) {
  const Rect rect(m_x, m_y, m_w, m_h);
  m_state.rect = rect;
  m_state.enabled = enabled;
  // These flags report only this frame, so they are cleared before any input is read.
  m_state.changed = m_state.entered = false;
  if (!enabled || !acceptInput) {
    m_state.active = false;
    return;
  }
  if (input.leftClicked) {
    // A click anywhere else makes the box inactive.
    m_state.active = input.over(rect);
    if (m_state.active) m_state.caret = caretAt(input.pos.x);
  }
  if (!m_state.active) return;

  const String before = m_state.text;
  for (const KeyStroke& stroke : input.keys) {
    // Strokes marked KeyCode::Unknown carry a typed character; the loop stops at the first stroke
    // that returns false, so the strokes after a Return are not applied.
    if (stroke.key == KeyCode::Unknown ? !type(stroke.unit) : !press(stroke.key)) break;
  }
  m_state.changed = m_state.text != before;
  m_firstShown = scrollFor(m_state.caret);
}

// A typed character, control characters included: Backspace erases, Return enters and leaves
// the box (what follows it is no longer the box's); tab and escape are not text.
bool WidgetTextBox::type(char16_t unit) {
  if (unit == u'\b') {
    eraseBefore();
  } else if (unit == u'\r' || unit == u'\n') {
    m_state.entered = true;
    m_state.active = false;
    return false;
  } else if (unit >= 0x20 && unit != 0x7F) {
    insert(unit);
  }
  return true;
}

// The editing keys; Backspace and Return come as typed characters.
bool WidgetTextBox::press(KeyCode key) {
  const auto length = static_cast<std::int32_t>(m_state.text.size());
  switch (key) {
    case KeyCode::Home: m_state.caret = 0; break;
    case KeyCode::End: m_state.caret = length; break;
    case KeyCode::Left:
      // Moves over both halves of a pair at once.
      if (m_state.caret > 0) m_state.caret -= m_state.caret >= 2 && IsLowSurrogate(m_state.text[m_state.caret - 1]) ? 2 : 1;
      break;
    case KeyCode::Right:
      if (m_state.caret < length)
        m_state.caret += m_state.caret + 1 < length && IsHighSurrogate(m_state.text[m_state.caret]) ? 2 : 1;
      break;
    case KeyCode::Delete: eraseAfter(); break;
    default: break;
  }
  return true;
}

void WidgetTextBox::insert(char16_t unit) {
  // A pair's low half follows its high half in the typed text: it goes in only with it.
  const bool low = IsLowSurrogate(unit);
  // A low half with no high half before the caret is dropped.
  if (low && (m_state.caret == 0 || !IsHighSurrogate(m_state.text[m_state.caret - 1]))) return;
  const std::int32_t room = m_state.maxLength - static_cast<std::int32_t>(m_state.text.size());
  // A high half needs room for two units so that its low half fits as well; a low half needs no
  // room check, since its high half already reserved the room, e.g. with maxLength 5 and 4 units,
  // a high half is refused.
  if (IsHighSurrogate(unit) ? room < 2 : !low && room < 1) return;
  m_state.text.insert(m_state.text.begin() + m_state.caret, unit);
  ++m_state.caret;
}

void WidgetTextBox::eraseBefore() {
  if (m_state.caret == 0) return;
  // Erases a whole pair when the caret stands after its low half.
  const std::int32_t n = m_state.caret >= 2 && IsLowSurrogate(m_state.text[m_state.caret - 1]) ? 2 : 1;
  m_state.text.erase(static_cast<std::size_t>(m_state.caret - n), static_cast<std::size_t>(n));
  m_state.caret -= n;
}

void WidgetTextBox::eraseAfter() {
  const auto length = static_cast<std::int32_t>(m_state.text.size());
  if (m_state.caret >= length) return;
  const std::int32_t n = m_state.caret + 1 < length && IsHighSurrogate(m_state.text[m_state.caret]) ? 2 : 1;
  m_state.text.erase(static_cast<std::size_t>(m_state.caret), static_cast<std::size_t>(n));
}

// Compares x with the right end of each prefix of the shown text, starting from the caret at the
// first shown character; on a tie the earlier place is kept.
std::int32_t WidgetTextBox::caretAt(std::int32_t x) const {
  const std::int32_t left = m_x + kInset;
  const String shown = m_state.text.substr(static_cast<std::size_t>(m_firstShown));
  std::int32_t best = m_firstShown, bestDistance = std::abs(x - left);
  for (std::size_t i = 1; i <= shown.size(); ++i) {
    if (i < shown.size() && IsLowSurrogate(shown[i])) continue;  // between a pair's halves
    const std::int32_t distance = std::abs(x - (left + m_measure(shown.substr(0, i))));
    if (distance < bestDistance) {
      best = m_firstShown + static_cast<std::int32_t>(i);
      bestDistance = distance;
    }
  }
  return best;
}

// The text is shown from its start when the caret fits, otherwise from where the caret is the
// last thing in view.
std::int32_t WidgetTextBox::scrollFor(std::int32_t caret) const {
  const std::int32_t room = m_w - 2 * kInset;
  // Starting at the lesser of the old first character and the caret lets a caret moved left scroll
  // back. With 10-pixel characters, a room of 100 and the caret at 15, first advances from 0 to 5.
  std::int32_t first = std::min(m_firstShown, caret);
  while (first < caret && m_measure(m_state.text.substr(first, caret - first)) > room) ++first;
  // Never start the view on a pair's low half.
  if (first > 0 && first < static_cast<std::int32_t>(m_state.text.size()) && IsLowSurrogate(m_state.text[first])) ++first;
  return first;
}

void WidgetTextBox::draw(const GUIStyle& style, const GUIMetrics&, const Point&, const GUIInput&) const {
  const Rect rect(m_x, m_y, m_w, m_h);
  rect.draw(enabled ? style.boxColor : style.disabledColor);
  rect.drawFrame(m_state.active ? 2 : 1, 0, m_state.active ? style.hoverGlowColor : style.borderColor);
  // Only what fits is drawn: characters from the first shown up to the box's right edge.
  const std::int32_t room = m_w - 2 * kInset;
  const auto first = static_cast<std::size_t>(m_firstShown);
  std::size_t end = first;
  while (end < m_state.text.size() && m_measure(m_state.text.substr(first, end + 1 - first)) <= room) ++end;
  const String shown = m_state.text.substr(first, end - first);
  // Centred vertically by the height of "|" in the box's font.
  const double top = m_y + (m_h - TextSize(m_font, u"|").y) / 2.0;
  m_font(shown).draw(m_x + kInset, top, style.textColor);
  if (m_state.active) {
    // The caret's x is the width of the text from the first shown character to the caret; the
    // caret is drawn 2 pixels wide and 4 pixels in from the top and bottom.
    const std::int32_t x = m_x + kInset + m_measure(m_state.text.substr(first, m_state.caret - m_firstShown));
    Rect(x, m_y + 4, 2, m_h - 8).draw(style.textColor);
  }
}

}  // namespace vxl
