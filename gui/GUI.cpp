/*
 * Runs the GUI windows. CGUI keeps each window's GUIData in a handle table with a placeholder null
 * window, adds widgets to the windows, and answers queries by window, widget kind and name. Each
 * frame, step must come before draw: step gathers the non-null windows, sorts them, lays them out,
 * picks the window under the pointer and updates every widget. draw then paints that same list
 * with the custom cursor on top and clears it. Setters that move a window or change its padding or
 * spacing clear layoutValid, so the next LayOut recomputes it.
 */
#include "gui/GUI.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/VoxilEngine.hpp"
#include "gui/Button.hpp"
#include "gui/ItemLists.hpp"
#include "gui/Slider.hpp"
#include "gui/TextBox.hpp"
#include "gui/ToggleSwitch.hpp"
#include "gui/Widgets.hpp"
#include "vxl/Log.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

// Style base for the null window, and the size of the default font used by windows created without
// their own font.
const Color kNullStyleBase(0, 140, 220, 255);
constexpr std::int32_t kDefaultFontSize = 10;

// input arrives by value, so setting `here` for this window leaves the caller's copy and the other
// windows untouched.
void StepWindow(GUIData& window, GUIInput input, const GUIData* pointerOwner) {
  input.here = &window == pointerOwner;
  // A hidden window is not drawn, so it takes no input either; its widgets still step, so that
  // one-frame flags end.
  const bool acceptInput = window.metrics.enabled && window.metrics.shown;
  // Widgets update in the order they were added.
  for (const auto& entry : window.widgets) entry.second->update(acceptInput, input);
}

// Only the window under the pointer sees `here` set. A shown but disabled window still draws its
// widgets, then the style's overlay on top when it has one.
void DrawWindow(const GUIData& window, GUIInput input, const GUIData* pointerOwner) {
  input.here = &window == pointerOwner;
  DrawWindowFrame(window);
  const GUIMetrics& metrics = window.metrics;
  if (!metrics.shown) return;
  const Point size(window.w, window.h);
  for (const auto& entry : window.widgets) entry.second->draw(window.style, metrics, size, input);
  if (!metrics.enabled && window.style.disabledOverlay) window.rect().draw(*window.style.disabledOverlay);
}

}  // namespace

CGUI::CGUI() = default;

CGUI::~CGUI() { m_windows.clear(); }

// serial comes from a counter that grows with every window made, the null one included, so no two
// windows of one CGUI share a serial.
std::shared_ptr<GUIData> CGUI::makeWindow(const GUIStyle& style, const Font& font, bool isNull) {
  auto window = std::make_shared<GUIData>();
  window->isNull = isNull;
  window->style = style;
  window->metrics.font = font;
  window->metrics.lineHeight = LineHeightOf(font);
  window->serial = m_windowsMade++;
  return window;
}

// The default font must exist before the null window, which takes it. The null window is never
// stepped or drawn, since step skips it, and windowForAdding refuses it widgets.
bool CGUI::init() {
  m_defaultFont = Font(kDefaultFontSize);
  auto null = makeWindow(GUIStyle::FromColor(kNullStyleBase), m_defaultFont, true);
  if (!null) {
    Log(LogLevel::Fail, "CGUI: Null GUI の作成に失敗しました。");
    return false;
  }
  m_windows.setNull(std::move(null));
  return true;
}

// Without a font the window uses the default font from init; returns 0 when no window is made.
std::uint32_t CGUI::create(const GUIStyle& style, const std::optional<Font>& font) {
  auto window = makeWindow(style, font ? *font : m_defaultFont, false);
  if (!window) {
    Log(LogLevel::Fail, "CGUI: GUI の作成に失敗しました。");
    return 0;
  }
  return m_windows.add(std::move(window));
}

// m_stepped is rebuilt from the table every frame, skipping the null window. Windows are laid out
// before WindowUnderPointer runs on the sorted list, and the input and pointer owner are kept for
// draw.
void CGUI::step(const GUIInput& input) {
  m_stepped.clear();
  for (const auto& entry : m_windows.entries)
    if (!entry.second->isNull) m_stepped.push_back(entry.second);
  SortForDrawing(m_stepped);
  for (const auto& window : m_stepped) LayOut(*window);
  m_input = input;
  m_pointerOwner = WindowUnderPointer(m_stepped, input.pos);
  for (const auto& window : m_stepped) StepWindow(*window, input, m_pointerOwner);
}

void CGUI::draw() {
  // Draws in the order step sorted the windows and uses step's input, so draw must follow step
  // within the same frame.
  for (const auto& window : m_stepped) DrawWindow(*window, m_input, m_pointerOwner);
  // The cursor is drawn last, over every window, with its hotspot on the pointer: pointer (100,
  // 50) and hotspot (4, 4) draw it at (96, 46).
  if (m_cursor)
    m_cursor->draw(m_input.pos.x - m_cursorHotspot.x, m_input.pos.y - m_cursorHotspot.y, Color(255, 255, 255, 255));
  // A window the game releases next is not kept alive by this frame.
  m_stepped.clear();
}

// One whole frame: reads the current input, then steps and draws.
void CGUI::updateAndDraw() {
  step(GUIInput::Current());
  draw();
}

void CGUI::setCursor(const std::optional<TextureRegion>& region, const Point& hotspot) {
  // The system cursor is hidden while a region is set and shown again when it is cleared.
  Window::SetCursorVisible(!region);
  m_cursor = region;
  m_cursorHotspot = hotspot;
}

// These setters change only metrics or style; unlike setPos, setPadding and setSpacing, they leave
// layoutValid alone.
void CGUI::setEnabled(std::uint32_t id, bool enabled) { m_windows.get(id)->metrics.enabled = enabled; }
void CGUI::setShown(std::uint32_t id, bool shown) { m_windows.get(id)->metrics.shown = shown; }
void CGUI::setOrder(std::uint32_t id, std::int32_t order) { m_windows.get(id)->metrics.order = order; }
void CGUI::setStyle(std::uint32_t id, const GUIStyle& style) { m_windows.get(id)->style = style; }

void CGUI::setPos(std::uint32_t id, const Point& pos) {
  GUIData& window = *m_windows.get(id);
  window.x = pos.x;
  window.y = pos.y;
  window.layoutValid = false;
}

void CGUI::setPadding(std::uint32_t id, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t left) {
  GUIMetrics& m = m_windows.get(id)->metrics;
  m.paddingTop = top;
  m.paddingRight = right;
  m.paddingBottom = bottom;
  m.paddingLeft = left;
  m_windows.get(id)->layoutValid = false;
}

void CGUI::setSpacing(std::uint32_t id, std::int32_t x, std::int32_t y) {
  GUIData& window = *m_windows.get(id);
  window.metrics.spacingX = x;
  window.metrics.spacingY = y;
  window.layoutValid = false;
}

Rect CGUI::getWidgetRect(const GUI& gui, WidgetType kind, const String& name) {
  const WidgetBase* widget = find(gui, kind, name);
  // Returns an empty Rect when no widget of that kind and name exists.
  if (!widget) return {};
  const Point pos = widget->getPos(), size = widget->getSize();
  return {pos.x, pos.y, size.x, size.y};
}

Rect CGUI::getRect(std::uint32_t id) {
  GUIData& window = *m_windows.get(id);
  // Lays the window out first so the rect reflects pending position, padding or spacing changes;
  // the null window is read as it stands.
  if (!window.isNull) LayOut(window);
  return window.rect();
}

GUIStyle CGUI::getStyle(std::uint32_t id) { return m_windows.get(id)->style; }
GUIMetrics CGUI::getMetrics(std::uint32_t id) { return m_windows.get(id)->metrics; }

// ---- Adding widgets ----

GUIData* CGUI::windowForAdding(std::uint32_t id) {
  // Refuses the null window and any id for which get gives nothing.
  GUIData* window = m_windows.get(id).get();
  return window && !window->isNull ? window : nullptr;
}

// Widgets are kept in insertion order as name and widget pairs, and nothing here rejects a
// repeated name. Layout is marked stale for the next step.
void CGUI::add(std::uint32_t id, const String& name, std::shared_ptr<WidgetBase> widget) {
  GUIData* window = windowForAdding(id);
  if (!window) return;
  window->widgets.emplace_back(name, std::move(widget));
  window->layoutValid = false;
}

void CGUI::addText(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                   std::int32_t alignment) {
  // Text is measured with the window's font when the widget is made, and passed in with the line
  // height.
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetText>(text, TextSize(w->metrics.font, text), width, alignment,
                                               w->metrics.lineHeight));
}

// Kinds that need no window metrics go straight to add, which does the null-window check itself.
void CGUI::addNewLine(std::uint32_t id, const String& name) { add(id, name, std::make_shared<WidgetNewLine>()); }

void CGUI::addTexture(std::uint32_t id, const String& name, const TextureRegion& region,
                      std::optional<std::int32_t> width, std::int32_t alignment) {
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetTexture>(region, width, alignment, w->metrics.lineHeight));
}

void CGUI::addSpace(std::uint32_t id, const String& name, const Point& size) {
  add(id, name, std::make_shared<WidgetSpace>(size));
}

void CGUI::addHorizontalLine(std::uint32_t id, const String& name, std::int32_t thickness,
                             std::optional<std::int32_t> width) {
  add(id, name, std::make_shared<WidgetHorizontalLine>(thickness, width));
}

void CGUI::addButton(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                     bool enabled) {
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetButton>(text, TextSize(w->metrics.font, text), width, enabled,
                                                 w->metrics.lineHeight));
}

void CGUI::addToggleSwitch(std::uint32_t id, const String& name, const String& offText, const String& onText,
                           bool on, bool enabled, std::optional<std::int32_t> width) {
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetToggleSwitch>(offText, onText, TextSize(w->metrics.font, offText),
                                                       TextSize(w->metrics.font, onText), on, enabled, width,
                                                       w->metrics.lineHeight));
}

void CGUI::addSlider(std::uint32_t id, const String& name, double min, double max, double value,
                     std::optional<std::int32_t> width, bool enabled) {
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetSlider>(min, max, value, width, enabled, w->metrics.lineHeight));
}

void CGUI::addTextBox(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                      std::int32_t maxLength, bool enabled) {
  // The measuring lambda holds its own copy of the font, so the text box can measure strings later
  // without reaching back into the window.
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetTextBox>(
                      text, w->metrics.font, [font = w->metrics.font](const String& s) { return TextSize(font, s).x; },
                      width, maxLength, enabled, w->metrics.lineHeight));
}

void CGUI::addCheckBox(std::uint32_t id, const String& name, const std::vector<CheckBoxItem>& items,
                       std::optional<std::int32_t> width, bool enabled) {
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetCheckBox>(items, width, enabled, w->metrics.lineHeight));
}

void CGUI::addRadioButton(std::uint32_t id, const String& name, const std::vector<RadioButtonItem>& items,
                          std::optional<std::int32_t> selected, std::optional<std::int32_t> width, bool enabled) {
  if (GUIData* w = windowForAdding(id))
    add(id, name, std::make_shared<WidgetRadioButton>(items, selected, width, enabled, w->metrics.lineHeight));
}

// ---- Widgets by kind and name ----

WidgetBase* CGUI::find(const GUI& gui, WidgetType kind, const String& name) {
  // Looks the widget up in the window behind the GUI's id; the callers below act only when a
  // widget is found.
  return m_windows.get(gui.id())->find(kind, name);
}

void CGUI::setWidgetEnabled(const GUI& gui, WidgetType kind, const String& name, bool enabled) {
  if (WidgetBase* w = find(gui, kind, name)) w->enabled = enabled;
}

void CGUI::setItemEnabled(const GUI& gui, WidgetType kind, const String& name, std::uint32_t index, bool enabled) {
  if (WidgetBase* w = find(gui, kind, name)) w->setItemEnabled(index, enabled);
}

void CGUI::setText(const GUI& gui, WidgetType kind, const String& name, const String& text) {
  if (WidgetBase* w = find(gui, kind, name)) w->setText(text);
}

String CGUI::getText(const GUI& gui, WidgetType kind, const String& name) {
  const WidgetBase* w = find(gui, kind, name);
  return w ? w->getText() : String();
}

void CGUI::setValue(const GUI& gui, WidgetType kind, const String& name, std::int32_t value) {
  if (WidgetBase* w = find(gui, kind, name)) w->setValue(value);
}

void CGUI::setChecked(const GUI& gui, WidgetType kind, const String& name, std::uint32_t index, bool checked) {
  if (WidgetBase* w = find(gui, kind, name)) w->setChecked(index, checked);
}

void CGUI::setSelected(const GUI& gui, WidgetType kind, const String& name, std::optional<std::int32_t> index) {
  if (WidgetBase* w = find(gui, kind, name)) w->setSelected(index);
}

// Each state getter returns a default-constructed state when no widget of that kind has the name.
ButtonState CGUI::getButtonState(const GUI& gui, const String& name) {
  const WidgetBase* w = find(gui, WidgetType::Button, name);
  return w ? w->getButtonState() : ButtonState{};
}

ToggleSwitchState CGUI::getToggleSwitchState(const GUI& gui, const String& name) {
  const WidgetBase* w = find(gui, WidgetType::ToggleSwitch, name);
  return w ? w->getToggleSwitchState() : ToggleSwitchState{};
}

SliderState CGUI::getSliderState(const GUI& gui, const String& name) {
  const WidgetBase* w = find(gui, WidgetType::Slider, name);
  return w ? w->getSliderState() : SliderState{};
}

TextBoxState CGUI::getTextBoxState(const GUI& gui, const String& name) {
  const WidgetBase* w = find(gui, WidgetType::TextBox, name);
  return w ? w->getTextBoxState() : TextBoxState{};
}

CheckBoxState CGUI::getCheckBoxState(const GUI& gui, const String& name) {
  const WidgetBase* w = find(gui, WidgetType::CheckBox, name);
  return w ? w->getCheckBoxState() : CheckBoxState{};
}

RadioButtonState CGUI::getRadioButtonState(const GUI& gui, const String& name) {
  const WidgetBase* w = find(gui, WidgetType::RadioButton, name);
  return w ? w->getRadioButtonState() : RadioButtonState{};
}

std::unique_ptr<IVoxilGUI> CreateGUI() { return std::make_unique<CGUI>(); }

}  // namespace vxl
