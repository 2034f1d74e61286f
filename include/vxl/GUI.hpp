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
  Color hoverHighlightColor;    ///< the highlight of a face under the mouse
  Color hoverGlowColor;         ///< the band around a hovered face, box or circle
  Color pressedFillColor;       ///< a face while pressed
  Color pressedHighlightColor;  ///< the highlight of a face while pressed
  Color boxColor;               ///< check boxes and radio circles
  Color boxHoverColor;          ///< a check box or radio circle under the mouse
  std::optional<Color> background;       ///< the window's fill; none: no fill and no frame
  std::optional<Color> disabledOverlay;  ///< drawn over a disabled window
  Color textColor;                  ///< labels and widget texts
  std::optional<Color> textShadow;  ///< drawn one pixel down and right under the text; none: no shadow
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
  Font font;                        ///< every text of the window
  std::int32_t frameThickness = 5;  ///< the frame's width in pixels on every side
  std::int32_t lineHeight = 28;  ///< measured from the font when the window is made
  ///@{
  /// The space between the frame and the widgets, on each side.
  std::int32_t paddingTop = 10, paddingRight = 10, paddingBottom = 10, paddingLeft = 10;
  ///@}
  ///@{
  /// The space between widgets in a row (x) and between rows (y).
  std::int32_t spacingX = 10, spacingY = 10;
  ///@}
  std::int32_t order = 0;  ///< windows of higher order are drawn over lower ones
  bool shown = true;    ///< false: neither drawn nor operated
  bool enabled = true;  ///< false: drawn, but deaf to the mouse
};

/// The kinds of widget, used with a name to find one in a window.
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
  TextBox = 11,
};

/// A button as the last GUI step saw it.
struct ButtonState {
  Rect rect;  ///< where it is on screen
  bool held = false;       ///< a press began on the button and the left button is still down
  bool enabled = false;    ///< it takes clicks
  bool mouseOver = false;  ///< the mouse is over it
  bool pressed = false;    ///< held and the mouse is over the button
  bool pushed = false;     ///< released over the button after a press that began on it: one frame
};

/// An on/off switch as the last GUI step saw it.
struct ToggleSwitchState {
  Rect rect;                  ///< where it is on screen
  std::int32_t knobSize = 0;  ///< the knob's width and height
  std::int32_t travel = 0;    ///< how far the knob moves between off and on
  std::int32_t offset = 0;  ///< 0 or travel: the knob's distance from the left end
  bool pressing = false;  ///< a press began on it and the left button is still down
  bool enabled = false;   ///< it takes clicks
  bool isOn = false;      ///< switched on
  bool changed = false;     ///< for one frame
};

/// A slider as the last GUI step saw it.
struct SliderState {
  ///@{
  /// The values the left and right ends of the track stand for.
  double min = 0.0, max = 0.0;
  ///@}
  Rect rect;  ///< where it is on screen
  ///@{
  /// In pixels: the knob's width, the slider's height, the track's length (the knob's range).
  std::int32_t knobWidth = 0, height = 0, length = 0;
  ///@}
  std::int32_t pos = 0;  ///< the knob's offset from the track's left end, 0 .. length
  ///@{
  /// The knob is held by the mouse; it has moved since the press; the slider takes the mouse.
  bool dragging = false, moved = false, enabled = false;
  ///@}
  bool changed = false;  ///< for one frame

  /// The value the knob stands for (min .. max); min when min = max.
  double value() const;
};

/// One box of a check box list.
struct CheckBoxItem {
  String text;           ///< the label right of the box
  bool checked = false;  ///< ticked
  bool enabled = true;   ///< false: greyed and deaf to the mouse
};

/// A check box list as the last GUI step saw it.
struct CheckBoxState {
  Rect rect;                             ///< where the list is on screen
  std::vector<CheckBoxItem> items;       ///< each box, with its label and tick
  std::optional<std::int32_t> downItem;  ///< the item a press that is still held began on
  ///@{
  /// In pixels: the gap between items and between a box and its label, a box's size, and the
  /// line height's excess over a box.
  std::int32_t itemSpacing = 0, boxSize = 0, boxMargin = 0;
  ///@}
  bool enabled = false;  ///< the list takes the mouse
  bool changed = false;  ///< for one frame
};

/// One choice of a radio button group.
struct RadioButtonItem {
  String text;          ///< the label right of the circle
  bool enabled = true;  ///< false: greyed and deaf to the mouse
};

/// A radio button group as the last GUI step saw it.
struct RadioButtonState {
  Rect rect;                             ///< where the group is on screen
  std::vector<RadioButtonItem> items;    ///< each choice
  std::optional<std::int32_t> selected;  ///< the chosen item; none before a choice
  std::optional<std::int32_t> downItem;  ///< the item a press that is still held began on
  ///@{
  /// In pixels: the gap between items and between a circle and its label, a circle's size, and
  /// the line height's excess over a circle.
  std::int32_t itemSpacing = 0, boxSize = 0, boxMargin = 0;
  ///@}
  bool enabled = false;  ///< the group takes the mouse
  bool changed = false;  ///< for one frame
};

/// A one-line text box as the last GUI step saw it. A click on it makes it active (the caret
/// goes to the clicked place); a click elsewhere, or Return, leaves it. While active it takes the
/// typed text (Input::GetChars(), so Japanese typed through an input method too), Backspace and
/// Delete, and Left, Right, Home and End move the caret.
struct TextBoxState {
  Rect rect;                    ///< where it is on screen
  String text;                  ///< what it holds
  std::int32_t caret = 0;       ///< the caret's place: characters (UTF-16 units) before it
  std::int32_t maxLength = 0;   ///< the most characters it takes
  bool enabled = false;         ///< it takes the mouse and keys
  bool active = false;          ///< it takes the keys now
  bool changed = false;         ///< the text changed in this frame
  bool entered = false;         ///< Return was pressed in it in this frame
};

/// Closes a GUI window when its last handle goes.
struct GUITag {
  static void Release(std::uint32_t id);  ///< closes window `id`
};

/// One GUI window. Copies share the window; the last copy closes it. The default object is the
/// null window, which accepts nothing and draws nothing.
class GUI : public Resource<GUITag> {
 public:
  GUI() = default;  ///< the null window
  /// A new, empty window in that style, its texts in the engine's default font.
  explicit GUI(const GUIStyle& style);
  /// A new, empty window in that style and font.
  GUI(const GUIStyle& style, const Font& font);

  /// @name The window
  ///@{
  void setEnabled(bool enabled);  ///< a disabled window is drawn but ignores the mouse
  void setShown(bool shown);      ///< a hidden window is neither drawn nor operated
  void setPos(const Point& pos);      ///< the window's top-left corner on screen
  void setOrder(std::int32_t order);  ///< windows of higher order are drawn over lower ones
  void setStyle(const GUIStyle& style);  ///< new colours and background
  /// The space between the frame and the widgets, on each side.
  void setPadding(std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t left);
  void setSpacing(std::int32_t x, std::int32_t y);  ///< between widgets in a row (x), between rows (y)
  Rect getRect() const;  ///< lays the window out first when anything changed
  GUIStyle getStyle() const;      ///< the colours and background now
  GUIMetrics getMetrics() const;  ///< the layout parameters and flags now
  /// Where the last layout put the widget; (0, 0, 0, 0) when there is none.
  Rect getWidgetRect(WidgetType kind, const String& name) const;
  ///@}

  /// @name Adding widgets
  /// Each goes at the end of the current row. Names need not be unique; the first of a kind and
  /// name is found. Without a width a widget takes its natural size.
  ///@{

  /// A label; alignment: 0 left, 1 centred, anything else right, within the given width.
  void addText(const String& name, const String& text, std::optional<std::int32_t> width = {},
               std::int32_t alignment = 0);
  void addNewLine(const String& name = {});  ///< the next widgets start a new row
  /// A picture at its size; alignment as for addText.
  void addTexture(const String& name, const TextureRegion& region, std::optional<std::int32_t> width = {},
                  std::int32_t alignment = 0);
  void addSpace(const String& name, const Point& size);  ///< an empty gap of that size
  /// A line across the window (or the given width), `thickness` pixels thick.
  void addHorizontalLine(const String& name, std::int32_t thickness = 1, std::optional<std::int32_t> width = {});
  /// A push button; read it with getButtonState().
  void addButton(const String& name, const String& text, std::optional<std::int32_t> width = {},
                 bool enabled = true);
  /// An on/off switch showing `offText` or `onText`; read it with getToggleSwitchState().
  void addToggleSwitch(const String& name, const String& offText, const String& onText, bool on = false,
                       bool enabled = true, std::optional<std::int32_t> width = {});
  /// A slider from `min` to `max` with its knob at `value`; read it with getSliderState().
  void addSlider(const String& name, double min, double max, double value,
                 std::optional<std::int32_t> width = {}, bool enabled = true);
  /// A list of check boxes, one per item; read it with getCheckBoxState().
  void addCheckBox(const String& name, const std::vector<CheckBoxItem>& items,
                   std::optional<std::int32_t> width = {}, bool enabled = true);
  /// A group of radio buttons, `selected` chosen (none: no choice yet); read it with
  /// getRadioButtonState().
  void addRadioButton(const String& name, const std::vector<RadioButtonItem>& items,
                      std::optional<std::int32_t> selected = {}, std::optional<std::int32_t> width = {},
                      bool enabled = true);
  /// A one-line text box holding `text` (cut to `maxLength` characters); read it with
  /// getTextBoxState(), change its text with setText(WidgetType::TextBox, ...).
  void addTextBox(const String& name, const String& text = {}, std::optional<std::int32_t> width = {},
                  std::int32_t maxLength = 256, bool enabled = true);

  ///@}

  /// @name Changing widgets
  /// Nothing happens when the widget is not found.
  ///@{

  /// A disabled widget is greyed and ignores the mouse.
  void setWidgetEnabled(WidgetType kind, const String& name, bool enabled);
  /// The same for one item of a check box list or radio button group.
  void setItemEnabled(WidgetType kind, const String& name, std::uint32_t index, bool enabled);
  void setText(WidgetType kind, const String& name, const String& text);  ///< keeps the widget's size
  String getText(WidgetType kind, const String& name) const;  ///< empty when not found
  /// A switch: on when nonzero. A slider: the knob's offset in pixels, kept within the track.
  void setValue(WidgetType kind, const String& name, std::int32_t value);
  /// Ticks or clears item `index` of a check box list.
  void setChecked(WidgetType kind, const String& name, std::uint32_t index, bool checked);
  /// Chooses item `index` of a radio button group; none clears the choice.
  void setSelected(WidgetType kind, const String& name, std::optional<std::int32_t> index);
  /// Moves a slider's knob to stand for `value` (clamped to min .. max). False when there is no
  /// such slider or the value is not a finite number.
  bool setSliderValue(const String& name, double value);

  ///@}

  ///@{
  /// The widget of that name as the last GUI step saw it; all fields zero when not found.
  ButtonState getButtonState(const String& name) const;
  ToggleSwitchState getToggleSwitchState(const String& name) const;
  SliderState getSliderState(const String& name) const;
  CheckBoxState getCheckBoxState(const String& name) const;
  RadioButtonState getRadioButtonState(const String& name) const;
  TextBoxState getTextBoxState(const String& name) const;
  ///@}
};

namespace GUICursor {
/// Draws `region` as the mouse cursor, its pixel `hotspot` at the mouse position, and hides the
/// system cursor; with no region the system cursor comes back.
void Set(const std::optional<TextureRegion>& region, const Point& hotspot = {});
}  // namespace GUICursor

}  // namespace vxl
