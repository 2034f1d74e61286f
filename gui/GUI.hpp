/*
 * Declares the GUI component's interface and CGUI, its implementation behind that interface.
 * Window-level calls take the id that create returned, while widget calls take the GUI object and
 * look a widget up by kind and name. The public GUI object forwards each of its calls here with
 * its own id. Each frame, step must run before draw, because draw records only what the last step
 * left behind; updateAndDraw runs both in that order. CGUI keeps the windows in a handle table
 * keyed by id, and keeps one cursor texture and hotspot shared by all of them.
 */
#pragma once
// The GUI component (slot 34): every GUI window, their per-frame step, and the cursor texture.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/Handle.hpp"
#include "gui/GuiWindow.hpp"

namespace vxl {

// Every member is pure virtual. CreateGUI hands out the component as this interface, and callers
// reach the implementation only through it.
class IVoxilGUI {
 public:
  virtual ~IVoxilGUI() = default;
  virtual bool init() = 0;
  // Returns the id of a new window. The public GUI object passes std::nullopt when it is built
  // without a font, and keeps whatever id comes back.
  virtual std::uint32_t create(const GUIStyle& style, const std::optional<Font>& font) = 0;
  // GUITag::Release reaches this when a window object lets go of its id. CGUI hands the id
  // straight to its handle table.
  virtual void release(std::uint32_t id) = 0;
  // Once per frame, before the frame is composed: lays out every window and updates its widgets
  // from the frame's input.
  virtual void step(const GUIInput& input) = 0;
  // Then, inside the graphics device's GUI step: records every window's drawing as the last step
  // left it, then the cursor texture.
  virtual void draw() = 0;
  // Both, with the input component's state of this frame.
  virtual void updateAndDraw() = 0;
  // The region is optional, so one call can set the cursor texture or clear it. The hotspot is
  // kept beside it.
  virtual void setCursor(const std::optional<TextureRegion>& region, const Point& hotspot) = 0;
  virtual void setEnabled(std::uint32_t id, bool enabled) = 0;
  virtual void setShown(std::uint32_t id, bool shown) = 0;
  virtual void setPos(std::uint32_t id, const Point& pos) = 0;
  // Windows are drawn sorted by their metrics order, lower first, so a higher order ends up on
  // top. Equal orders fall back to creation serial, with later windows above.
  virtual void setOrder(std::uint32_t id, std::int32_t order) = 0;
  virtual void setStyle(std::uint32_t id, const GUIStyle& style) = 0;
  // In the layout, left and right padding widen the window and top and bottom padding heighten it.
  // Top and left padding also push every widget in from the frame.
  virtual void setPadding(std::uint32_t id, std::int32_t top, std::int32_t right, std::int32_t bottom,
                          std::int32_t left) = 0;
  // x separates widgets on a line and y separates lines. The layout leaves one trailing x spacing
  // on each line and subtracts it from the window width once.
  virtual void setSpacing(std::uint32_t id, std::int32_t x, std::int32_t y) = 0;
  // Widget calls from here on take the GUI object rather than a raw id, and they name a widget by
  // both its kind and its name.
  virtual Rect getWidgetRect(const GUI& gui, WidgetType kind, const String& name) = 0;
  virtual Rect getRect(std::uint32_t id) = 0;
  virtual GUIStyle getStyle(std::uint32_t id) = 0;
  virtual GUIMetrics getMetrics(std::uint32_t id) = 0;
  virtual void addText(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                       std::int32_t alignment) = 0;
  // Ends the current line of the window's layout, so the next widget starts at the left of a new
  // line.
  virtual void addNewLine(std::uint32_t id, const String& name) = 0;
  virtual void addTexture(std::uint32_t id, const String& name, const TextureRegion& region,
                          std::optional<std::int32_t> width, std::int32_t alignment) = 0;
  virtual void addSpace(std::uint32_t id, const String& name, const Point& size) = 0;
  // In the layout, a horizontal line closes the open line above itself, so it always begins a line
  // of its own.
  virtual void addHorizontalLine(std::uint32_t id, const String& name, std::int32_t thickness,
                                 std::optional<std::int32_t> width) = 0;
  virtual void addButton(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                         bool enabled) = 0;
  virtual void addToggleSwitch(std::uint32_t id, const String& name, const String& offText, const String& onText,
                               bool on, bool enabled, std::optional<std::int32_t> width) = 0;
  // min and max are the slider's value range. GUI::setSliderValue turns a value in that range into
  // the integer that setValue takes.
  virtual void addSlider(std::uint32_t id, const String& name, double min, double max, double value,
                         std::optional<std::int32_t> width, bool enabled) = 0;
  // Without a width, an item list is five line heights wide. Its height is the stacked item boxes,
  // but never less than one line.
  virtual void addCheckBox(std::uint32_t id, const String& name, const std::vector<CheckBoxItem>& items,
                           std::optional<std::int32_t> width, bool enabled) = 0;
  // A selected index that is negative or past the last item is not taken; nullopt leaves nothing
  // selected.
  virtual void addRadioButton(std::uint32_t id, const String& name, const std::vector<RadioButtonItem>& items,
                              std::optional<std::int32_t> selected, std::optional<std::int32_t> width,
                              bool enabled) = 0;
  virtual void addTextBox(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                          std::int32_t maxLength, bool enabled) = 0;
  virtual void setWidgetEnabled(const GUI& gui, WidgetType kind, const String& name, bool enabled) = 0;
  // For check boxes and radio buttons, an index past the last item changes nothing.
  virtual void setItemEnabled(const GUI& gui, WidgetType kind, const String& name, std::uint32_t index,
                              bool enabled) = 0;
  virtual void setText(const GUI& gui, WidgetType kind, const String& name, const String& text) = 0;
  virtual String getText(const GUI& gui, WidgetType kind, const String& name) = 0;
  // For a slider this integer is the position that WidgetSlider::PosOf derives from min, max,
  // value and length, not a value in the slider's own range.
  virtual void setValue(const GUI& gui, WidgetType kind, const String& name, std::int32_t value) = 0;
  // An index past the last check box item changes nothing.
  virtual void setChecked(const GUI& gui, WidgetType kind, const String& name, std::uint32_t index,
                          bool checked) = 0;
  // For radio buttons, nullopt clears the selection, and so does any index that is negative or
  // past the last item.
  virtual void setSelected(const GUI& gui, WidgetType kind, const String& name,
                           std::optional<std::int32_t> index) = 0;
  virtual ButtonState getButtonState(const GUI& gui, const String& name) = 0;
  virtual ToggleSwitchState getToggleSwitchState(const GUI& gui, const String& name) = 0;
  // A state with height 0 means no slider of that name exists; GUI::setSliderValue relies on this.
  virtual SliderState getSliderState(const GUI& gui, const String& name) = 0;
  virtual CheckBoxState getCheckBoxState(const GUI& gui, const String& name) = 0;
  virtual RadioButtonState getRadioButtonState(const GUI& gui, const String& name) = 0;
  virtual TextBoxState getTextBoxState(const GUI& gui, const String& name) = 0;
};

class CGUI final : public IVoxilGUI {
 public:
  CGUI();
  ~CGUI() override;
  bool init() override;
  std::uint32_t create(const GUIStyle& style, const std::optional<Font>& font) override;
  void release(std::uint32_t id) override { m_windows.release(id); }
  void step(const GUIInput& input) override;
  void draw() override;
  void updateAndDraw() override;
  void setCursor(const std::optional<TextureRegion>& region, const Point& hotspot) override;
  void setEnabled(std::uint32_t id, bool enabled) override;
  void setShown(std::uint32_t id, bool shown) override;
  void setPos(std::uint32_t id, const Point& pos) override;
  void setOrder(std::uint32_t id, std::int32_t order) override;
  void setStyle(std::uint32_t id, const GUIStyle& style) override;
  void setPadding(std::uint32_t id, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  std::int32_t left) override;
  void setSpacing(std::uint32_t id, std::int32_t x, std::int32_t y) override;
  Rect getWidgetRect(const GUI& gui, WidgetType kind, const String& name) override;
  Rect getRect(std::uint32_t id) override;
  GUIStyle getStyle(std::uint32_t id) override;
  GUIMetrics getMetrics(std::uint32_t id) override;
  void addText(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
               std::int32_t alignment) override;
  void addNewLine(std::uint32_t id, const String& name) override;
  void addTexture(std::uint32_t id, const String& name, const TextureRegion& region, std::optional<std::int32_t> width,
                  std::int32_t alignment) override;
  void addSpace(std::uint32_t id, const String& name, const Point& size) override;
  void addHorizontalLine(std::uint32_t id, const String& name, std::int32_t thickness,
                         std::optional<std::int32_t> width) override;
  void addButton(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                 bool enabled) override;
  void addToggleSwitch(std::uint32_t id, const String& name, const String& offText, const String& onText, bool on,
                       bool enabled, std::optional<std::int32_t> width) override;
  void addSlider(std::uint32_t id, const String& name, double min, double max, double value,
                 std::optional<std::int32_t> width, bool enabled) override;
  void addCheckBox(std::uint32_t id, const String& name, const std::vector<CheckBoxItem>& items,
                   std::optional<std::int32_t> width, bool enabled) override;
  void addRadioButton(std::uint32_t id, const String& name, const std::vector<RadioButtonItem>& items,
                      std::optional<std::int32_t> selected, std::optional<std::int32_t> width, bool enabled) override;
  void addTextBox(std::uint32_t id, const String& name, const String& text, std::optional<std::int32_t> width,
                  std::int32_t maxLength, bool enabled) override;
  void setWidgetEnabled(const GUI& gui, WidgetType kind, const String& name, bool enabled) override;
  void setItemEnabled(const GUI& gui, WidgetType kind, const String& name, std::uint32_t index,
                      bool enabled) override;
  void setText(const GUI& gui, WidgetType kind, const String& name, const String& text) override;
  String getText(const GUI& gui, WidgetType kind, const String& name) override;
  void setValue(const GUI& gui, WidgetType kind, const String& name, std::int32_t value) override;
  void setChecked(const GUI& gui, WidgetType kind, const String& name, std::uint32_t index, bool checked) override;
  void setSelected(const GUI& gui, WidgetType kind, const String& name, std::optional<std::int32_t> index) override;
  ButtonState getButtonState(const GUI& gui, const String& name) override;
  ToggleSwitchState getToggleSwitchState(const GUI& gui, const String& name) override;
  SliderState getSliderState(const GUI& gui, const String& name) override;
  CheckBoxState getCheckBoxState(const GUI& gui, const String& name) override;
  RadioButtonState getRadioButtonState(const GUI& gui, const String& name) override;
  TextBoxState getTextBoxState(const GUI& gui, const String& name) override;

 private:
  // isNull marks the Null GUI. That window takes no widgets, and the hit test that finds the
  // window under the pointer skips it.
  std::shared_ptr<GUIData> makeWindow(const GUIStyle& style, const Font& font, bool isNull);
  // The window of `id` that takes widgets; null for the Null GUI, which takes none.
  GUIData* windowForAdding(std::uint32_t id);
  void add(std::uint32_t id, const String& name, std::shared_ptr<WidgetBase> widget);
  WidgetBase* find(const GUI& gui, WidgetType kind, const String& name);

  Font m_defaultFont;
  HandleTable<GUIData> m_windows{u"GUI"};
  std::optional<TextureRegion> m_cursor;
  Point m_cursorHotspot;
  std::uint64_t m_windowsMade = 0;
  // What the last step saw: the windows in drawing order, the input, and the window under the
  // pointer. The drawing that follows shows the widgets as that step left them.
  std::vector<std::shared_ptr<GUIData>> m_stepped;
  GUIInput m_input;
  // Non-owning; it points at one of the windows the last step saw, and is null when the pointer is
  // over no window.
  const GUIData* m_pointerOwner = nullptr;
};

std::unique_ptr<IVoxilGUI> CreateGUI();

}  // namespace vxl
