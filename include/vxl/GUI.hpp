#pragma once
// GUI windows of widgets laid out in rows, drawn every frame and operated with the mouse.
//
//   vxl::GUI gui(vxl::GUIStyle::FromColor(vxl::Color(0, 140, 220)));
//   gui.setPos({20, 20});
//   gui.addButton(u"ok", u"OK");
//   ...
//   while (vxl::System::Update())
//     if (gui.getButtonState(u"ok").pushed) ...
//
// A window's size follows from its widgets, padding and spacing. Widgets are found by kind and
// name; the states read back describe the mouse as the last frame's GUI step saw it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "vxl/Color.hpp"
#include "vxl/Font.hpp"
#include "vxl/Geometry.hpp"
#include "vxl/Resource.hpp"
#include "vxl/String.hpp"
#include "vxl/Texture.hpp"

namespace vxl {

/// A window's colours and background.
struct GUIStyle {
  Color windowOutline;          ///< the one-pixel outer edge of the frame
  Color windowFrame;            ///< the band of the frame
  Color windowInnerLine;        ///< the one-pixel line just outside the content area
  Color windowBevel;            ///< the highlight at the top of the frame
  Color lineColor;              ///< horizontal lines
  Color borderColor;            ///< widget borders
  Color disabledColor;          ///< disabled widgets
  Color trackOffColor;          ///< the off part of switches, the unfilled part of sliders
  Color trackOnColor;           ///< the on part of switches, the filled part of sliders
  Color fillColor;              ///< a button or knob face at rest; check marks and radio dots
  Color highlightColor;         ///< the highlight of a face at rest
  Color hoverFillColor;         ///< a face under the mouse
  Color hoverHighlightColor;
  Color hoverGlowColor;         ///< the band around a hovered face, box or circle
  Color pressedFillColor;       ///< a face while pressed
  Color pressedHighlightColor;
  Color boxColor;               ///< check boxes and radio circles
  Color boxHoverColor;          ///< a check box or radio circle under the mouse
  std::optional<Color> background;       ///< the window's fill; none: no fill and no frame
  std::optional<Color> disabledOverlay;  ///< drawn over a disabled window
  Color textColor;
  std::optional<Color> textShadow;
  std::optional<Texture> backgroundTexture;  ///< takes precedence over `background`
  bool tileBackground = true;  ///< true: repeated at its pixel size; false: stretched

  /// Every colour derived from one base colour by hue, saturation and value offsets.
  static GUIStyle FromColor(Color base);
};

/// A window's layout parameters and flags.
struct GUIMetrics {
  /// The corners of the highlight quad of button and knob faces, from the face's top-left
  /// (first and last) and top-right (second and third) corners.
  std::array<Vec2, 4> highlightOffsets{Vec2(1.0, 1.5), Vec2(-1.0, 1.5), Vec2(-4.0, 3.5), Vec2(5.0, 8.0)};
  Font font;
  std::int32_t frameThickness = 5;
  std::int32_t lineHeight = 28;  ///< measured from the font when the window is made
  std::int32_t paddingTop = 10, paddingRight = 10, paddingBottom = 10, paddingLeft = 10;
  std::int32_t spacingX = 10, spacingY = 10;
  std::int32_t order = 0;  ///< windows of higher order are drawn over lower ones
  bool shown = true;
  bool enabled = true;
};

enum class WidgetType : std::int32_t {
  Text = 1,
  NewLine = 2,
  Texture = 3,
  Space = 4,
  HorizontalLine = 5,
  Button = 6,
  ToggleSwitch = 7,
  Slider = 8,
  CheckBox = 9,
  RadioButton = 10,
};

struct ButtonState {
  Rect rect;
  bool held = false;       ///< a press began on the button and the left button is still down
  bool enabled = false;
  bool mouseOver = false;
  bool pressed = false;    ///< held and the mouse is over the button
  bool pushed = false;     ///< released over the button after a press that began on it: one frame
};

struct ToggleSwitchState {
  Rect rect;
  std::int32_t knobSize = 0;
  std::int32_t travel = 0;
  std::int32_t offset = 0;  ///< 0 or travel: the knob's distance from the left end
  bool pressing = false;
  bool enabled = false;
  bool isOn = false;
  bool changed = false;     ///< for one frame
};

struct SliderState {
  double min = 0.0, max = 0.0;
  Rect rect;
  std::int32_t knobWidth = 0, height = 0, length = 0;
  std::int32_t pos = 0;  ///< the knob's offset from the track's left end, 0 .. length
  bool dragging = false, moved = false, enabled = false;
  bool changed = false;  ///< for one frame

  /// The value the knob stands for (min .. max); min when min = max.
  double value() const;
};

struct CheckBoxItem {
  String text;
  bool checked = false;
  bool enabled = true;
};

struct CheckBoxState {
  Rect rect;
  std::vector<CheckBoxItem> items;
  std::optional<std::int32_t> downItem;
  std::int32_t itemSpacing = 0, boxSize = 0, boxMargin = 0;
  bool enabled = false;
  bool changed = false;  ///< for one frame
};

struct RadioButtonItem {
  String text;
  bool enabled = true;
};

struct RadioButtonState {
  Rect rect;
  std::vector<RadioButtonItem> items;
  std::optional<std::int32_t> selected;
  std::optional<std::int32_t> downItem;
  std::int32_t itemSpacing = 0, boxSize = 0, boxMargin = 0;
  bool enabled = false;
  bool changed = false;  ///< for one frame
};

struct GUITag {
  static void Release(std::uint32_t id);
};

/// One GUI window. Copies share the window; the last copy closes it. The default object is the
/// null window, which accepts nothing and draws nothing.
class GUI : public Resource<GUITag> {
 public:
  GUI() = default;
  explicit GUI(const GUIStyle& style);
  GUI(const GUIStyle& style, const Font& font);

  /// ---- The window ----
  void setEnabled(bool enabled);  ///< a disabled window is drawn but ignores the mouse
  void setShown(bool shown);      ///< a hidden window is neither drawn nor operated
  void setPos(const Point& pos);
  void setOrder(std::int32_t order);
  void setStyle(const GUIStyle& style);
  void setPadding(std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t left);
  void setSpacing(std::int32_t x, std::int32_t y);
  Rect getRect() const;  ///< lays the window out first when anything changed
  GUIStyle getStyle() const;
  GUIMetrics getMetrics() const;
  /// Where the last layout put the widget; (0, 0, 0, 0) when there is none.
  Rect getWidgetRect(WidgetType kind, const String& name) const;

  /// ---- Adding widgets (names need not be unique; the first of a kind and name is found) ----
  /// alignment: 0 left, 1 centred, anything else right, within the given width.
  void addText(const String& name, const String& text, std::optional<std::int32_t> width = {},
               std::int32_t alignment = 0);
  void addNewLine(const String& name = {});
  void addTexture(const String& name, const TextureRegion& region, std::optional<std::int32_t> width = {},
                  std::int32_t alignment = 0);
  void addSpace(const String& name, const Point& size);
  void addHorizontalLine(const String& name, std::int32_t thickness = 1, std::optional<std::int32_t> width = {});
  void addButton(const String& name, const String& text, std::optional<std::int32_t> width = {},
                 bool enabled = true);
  void addToggleSwitch(const String& name, const String& offText, const String& onText, bool on = false,
                       bool enabled = true, std::optional<std::int32_t> width = {});
  void addSlider(const String& name, double min, double max, double value,
                 std::optional<std::int32_t> width = {}, bool enabled = true);
  void addCheckBox(const String& name, const std::vector<CheckBoxItem>& items,
                   std::optional<std::int32_t> width = {}, bool enabled = true);
  void addRadioButton(const String& name, const std::vector<RadioButtonItem>& items,
                      std::optional<std::int32_t> selected = {}, std::optional<std::int32_t> width = {},
                      bool enabled = true);

  /// ---- Changing widgets (nothing happens when the widget is not found) ----
  void setWidgetEnabled(WidgetType kind, const String& name, bool enabled);
  void setItemEnabled(WidgetType kind, const String& name, std::uint32_t index, bool enabled);
  void setText(WidgetType kind, const String& name, const String& text);  ///< keeps the widget's size
  String getText(WidgetType kind, const String& name) const;
  /// A switch: on when nonzero. A slider: the knob's offset in pixels, kept within the track.
  void setValue(WidgetType kind, const String& name, std::int32_t value);
  void setChecked(WidgetType kind, const String& name, std::uint32_t index, bool checked);
  void setSelected(WidgetType kind, const String& name, std::optional<std::int32_t> index);
  /// Moves a slider's knob to stand for `value` (clamped to min .. max). False when there is no
  /// such slider or the value is not a finite number.
  bool setSliderValue(const String& name, double value);

  /// ---- Reading widget states (all fields zero when not found) ----
  ButtonState getButtonState(const String& name) const;
  ToggleSwitchState getToggleSwitchState(const String& name) const;
  SliderState getSliderState(const String& name) const;
  CheckBoxState getCheckBoxState(const String& name) const;
  RadioButtonState getRadioButtonState(const String& name) const;
};

namespace GUICursor {
/// Draws `region` as the mouse cursor, its pixel `hotspot` at the mouse position, and hides the
/// system cursor; with no region the system cursor comes back.
void Set(const std::optional<TextureRegion>& region, const Point& hotspot = {});
}  ///< namespace GUICursor

}  ///< namespace vxl
