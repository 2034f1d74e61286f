// The public GUI window object: each call goes to the GUI component with the window's id.
#include <cmath>

#include "core/VoxilEngine.hpp"
#include "gui/GUI.hpp"
#include "gui/Slider.hpp"

namespace vxl {
namespace {

// Null when no engine runs (objects outliving it): every call then does nothing.
IVoxilGUI* Component() { return VoxilEngine::GetGUI(); }

}  // namespace

// When no engine runs, this does nothing, so a window that outlives the engine frees nothing.
void GUITag::Release(std::uint32_t id) {
  if (IVoxilGUI* gui = Component()) gui->release(id);
}

// With no component the window gets id 0. Every later call on it then stops at the same null check
// before the id is ever used.
GUI::GUI(const GUIStyle& style) : Resource(Component() ? Component()->create(style, std::nullopt) : 0) {}

GUI::GUI(const GUIStyle& style, const Font& font) : Resource(Component() ? Component()->create(style, font) : 0) {}

// Every setter below follows one pattern: fetch the component once, call it with this window's id,
// and do nothing when no component exists.
void GUI::setEnabled(bool enabled) {
  if (IVoxilGUI* c = Component()) c->setEnabled(id(), enabled);
}
void GUI::setShown(bool shown) {
  if (IVoxilGUI* c = Component()) c->setShown(id(), shown);
}
void GUI::setPos(const Point& pos) {
  if (IVoxilGUI* c = Component()) c->setPos(id(), pos);
}
void GUI::setOrder(std::int32_t order) {
  if (IVoxilGUI* c = Component()) c->setOrder(id(), order);
}
void GUI::setStyle(const GUIStyle& style) {
  if (IVoxilGUI* c = Component()) c->setStyle(id(), style);
}
void GUI::setPadding(std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t left) {
  if (IVoxilGUI* c = Component()) c->setPadding(id(), top, right, bottom, left);
}
void GUI::setSpacing(std::int32_t x, std::int32_t y) {
  if (IVoxilGUI* c = Component()) c->setSpacing(id(), x, y);
}
// With no component, each getter returns a default-constructed value instead of calling out.
Rect GUI::getRect() const { return Component() ? Component()->getRect(id()) : Rect(); }
GUIStyle GUI::getStyle() const { return Component() ? Component()->getStyle(id()) : GUIStyle(); }
GUIMetrics GUI::getMetrics() const { return Component() ? Component()->getMetrics(id()) : GUIMetrics(); }
// Widget lookups pass the GUI object itself; the component then finds the widget by kind and name.
Rect GUI::getWidgetRect(WidgetType kind, const String& name) const {
  return Component() ? Component()->getWidgetRect(*this, kind, name) : Rect();
}

// Each add call forwards its arguments to the component unchanged.
void GUI::addText(const String& name, const String& text, std::optional<std::int32_t> width, std::int32_t alignment) {
  if (IVoxilGUI* c = Component()) c->addText(id(), name, text, width, alignment);
}
void GUI::addNewLine(const String& name) {
  if (IVoxilGUI* c = Component()) c->addNewLine(id(), name);
}
void GUI::addTexture(const String& name, const TextureRegion& region, std::optional<std::int32_t> width,
                     std::int32_t alignment) {
  if (IVoxilGUI* c = Component()) c->addTexture(id(), name, region, width, alignment);
}
void GUI::addSpace(const String& name, const Point& size) {
  if (IVoxilGUI* c = Component()) c->addSpace(id(), name, size);
}
void GUI::addHorizontalLine(const String& name, std::int32_t thickness, std::optional<std::int32_t> width) {
  if (IVoxilGUI* c = Component()) c->addHorizontalLine(id(), name, thickness, width);
}
void GUI::addButton(const String& name, const String& text, std::optional<std::int32_t> width, bool enabled) {
  if (IVoxilGUI* c = Component()) c->addButton(id(), name, text, width, enabled);
}
void GUI::addToggleSwitch(const String& name, const String& offText, const String& onText, bool on, bool enabled,
                          std::optional<std::int32_t> width) {
  if (IVoxilGUI* c = Component()) c->addToggleSwitch(id(), name, offText, onText, on, enabled, width);
}
void GUI::addTextBox(const String& name, const String& text, std::optional<std::int32_t> width,
                     std::int32_t maxLength, bool enabled) {
  if (IVoxilGUI* c = Component()) c->addTextBox(id(), name, text, width, maxLength, enabled);
}
void GUI::addSlider(const String& name, double min, double max, double value, std::optional<std::int32_t> width,
                    bool enabled) {
  if (IVoxilGUI* c = Component()) c->addSlider(id(), name, min, max, value, width, enabled);
}
void GUI::addCheckBox(const String& name, const std::vector<CheckBoxItem>& items, std::optional<std::int32_t> width,
                      bool enabled) {
  if (IVoxilGUI* c = Component()) c->addCheckBox(id(), name, items, width, enabled);
}
void GUI::addRadioButton(const String& name, const std::vector<RadioButtonItem>& items,
                         std::optional<std::int32_t> selected, std::optional<std::int32_t> width, bool enabled) {
  if (IVoxilGUI* c = Component()) c->addRadioButton(id(), name, items, selected, width, enabled);
}

// Widget setters likewise pass *this; the interface notes cover out-of-range item indices.
void GUI::setWidgetEnabled(WidgetType kind, const String& name, bool enabled) {
  if (IVoxilGUI* c = Component()) c->setWidgetEnabled(*this, kind, name, enabled);
}
void GUI::setItemEnabled(WidgetType kind, const String& name, std::uint32_t index, bool enabled) {
  if (IVoxilGUI* c = Component()) c->setItemEnabled(*this, kind, name, index, enabled);
}
void GUI::setText(WidgetType kind, const String& name, const String& text) {
  if (IVoxilGUI* c = Component()) c->setText(*this, kind, name, text);
}
String GUI::getText(WidgetType kind, const String& name) const {
  return Component() ? Component()->getText(*this, kind, name) : String();
}
void GUI::setValue(WidgetType kind, const String& name, std::int32_t value) {
  if (IVoxilGUI* c = Component()) c->setValue(*this, kind, name, value);
}
void GUI::setChecked(WidgetType kind, const String& name, std::uint32_t index, bool checked) {
  if (IVoxilGUI* c = Component()) c->setChecked(*this, kind, name, index, checked);
}
void GUI::setSelected(WidgetType kind, const String& name, std::optional<std::int32_t> index) {
  if (IVoxilGUI* c = Component()) c->setSelected(*this, kind, name, index);
}

// Converts a value in the slider's own range into the integer position that setValue takes, using
// the range and length the slider reports. Returns false when no component runs, when the value is
// NaN or infinite, or when no such slider exists.
bool GUI::setSliderValue(const String& name, double value) {
  IVoxilGUI* c = Component();
  // NaN and infinity are rejected here, before they can reach PosOf.
  if (!c || !std::isfinite(value)) return false;
  // The state is read first so that PosOf gets this slider's own min, max and length.
  const SliderState slider = c->getSliderState(*this, name);
  if (slider.height == 0) return false;  // no such slider: every real one has a height
  // The kind is fixed to WidgetType::Slider, because the state came from getSliderState for this
  // name.
  c->setValue(*this, WidgetType::Slider, name, WidgetSlider::PosOf(slider.min, slider.max, value, slider.length));
  return true;
}

// With no component, the state getters return value-initialized structs. A missing engine and a
// missing widget therefore look alike, for example a slider height of 0.
ButtonState GUI::getButtonState(const String& name) const {
  return Component() ? Component()->getButtonState(*this, name) : ButtonState{};
}
ToggleSwitchState GUI::getToggleSwitchState(const String& name) const {
  return Component() ? Component()->getToggleSwitchState(*this, name) : ToggleSwitchState{};
}
SliderState GUI::getSliderState(const String& name) const {
  return Component() ? Component()->getSliderState(*this, name) : SliderState{};
}
TextBoxState GUI::getTextBoxState(const String& name) const {
  return Component() ? Component()->getTextBoxState(*this, name) : TextBoxState{};
}
CheckBoxState GUI::getCheckBoxState(const String& name) const {
  return Component() ? Component()->getCheckBoxState(*this, name) : CheckBoxState{};
}
RadioButtonState GUI::getRadioButtonState(const String& name) const {
  return Component() ? Component()->getRadioButtonState(*this, name) : RadioButtonState{};
}

namespace GUICursor {
// One cursor is shared by every window; the component draws it after all the windows.
void Set(const std::optional<TextureRegion>& region, const Point& hotspot) {
  if (IVoxilGUI* c = Component()) c->setCursor(region, hotspot);
}
}  // namespace GUICursor

}  // namespace vxl
