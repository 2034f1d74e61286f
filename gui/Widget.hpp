#pragma once
// What every widget of a GUI window has: a kind, a size fixed when it is made, a position given
// by the window's layout, a per-frame update from the mouse and its drawing.
#include <cstdint>
#include <optional>

#include "input/Input.hpp"
#include "vxl/GUI.hpp"

namespace vxl {

// The mouse as one window's widgets see it in one frame's GUI step. `here` is false when the
// pointer is over another window drawn above this one, or when the window is not to be
// operated: nothing under the pointer is then hovered, clicked or released on. Drags that have
// begun follow the position wherever it goes.
struct GUIInput {
  Point pos;
  Point delta;
  bool leftDown = false;      // the left button is down in this frame
  bool leftClicked = false;   // ... and was up in the previous one
  bool leftReleased = false;  // up in this frame, down in the previous one
  bool here = true;
  // The keyboard, for the widget that takes it: keys that went down and characters typed
  // before this frame, in order.
  std::vector<KeyStroke> keys;

  // The mouse of this frame, read from the input component.
  static GUIInput Current();
  // No button, the pointer nowhere: widgets take their states without reacting.
  static GUIInput None();

  template <class Shape>
  bool over(const Shape& s) const { return here && s.contains(pos); }
  template <class Shape>
  bool clickedOn(const Shape& s) const { return leftClicked && over(s); }
  template <class Shape>
  bool pressedOn(const Shape& s) const { return leftDown && over(s); }
  template <class Shape>
  bool releasedOn(const Shape& s) const { return leftReleased && over(s); }
};

// "A press began on this widget", the one rule every pressable widget shares: a click with the
// pointer on the widget (`over`) begins the press, it lasts while the left button stays down
// wherever the pointer goes, and it completes when the button goes up with the pointer on the
// widget again. `held` is the widget's own record of the press (its state shows it). Returns true
// in the frame the press completes.
bool TrackPress(bool& held, const GUIInput& input, bool over);

class WidgetBase {
 public:
  virtual ~WidgetBase() = default;
  virtual WidgetType type() const = 0;
  virtual bool isLineBreak() const { return false; }
  virtual Point getSize() const = 0;
  virtual Point getPos() const = 0;
  virtual void setPos(const Point& pos) = 0;
  virtual void update(bool /*acceptInput*/, const GUIInput& /*input*/) {}
  virtual void draw(const GUIStyle& /*style*/, const GUIMetrics& /*metrics*/, const Point& /*windowSize*/,
                    const GUIInput& /*input*/) const {}
  virtual void setItemEnabled(std::uint32_t /*index*/, bool /*enabled*/) {}
  virtual void setText(const String& /*text*/) {}
  virtual void setValue(std::int32_t /*value*/) {}
  virtual void setChecked(std::uint32_t /*index*/, bool /*checked*/) {}
  virtual void setSelected(std::optional<std::int32_t> /*index*/) {}
  virtual String getText() const { return {}; }
  virtual ButtonState getButtonState() const { return {}; }
  virtual ToggleSwitchState getToggleSwitchState() const { return {}; }
  virtual SliderState getSliderState() const { return {}; }
  virtual CheckBoxState getCheckBoxState() const { return {}; }
  virtual RadioButtonState getRadioButtonState() const { return {}; }
  virtual TextBoxState getTextBoxState() const { return {}; }

  bool enabled = true;
};

// A widget with a position of its own and a size fixed when it is made.
class PlacedWidget : public WidgetBase {
 public:
  Point getSize() const override { return {m_w, m_h}; }
  Point getPos() const override { return {m_x, m_y}; }
  void setPos(const Point& pos) override {
    m_x = pos.x;
    m_y = pos.y;
  }

 protected:
  std::int32_t m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

// ---- The face of buttons and knobs ----

enum class FaceLook { Rest, Hover, Pressed, Disabled };

// The look of a face over `knob`: disabled widget, then a disabled window (rest), then pressed,
// then hovered.
FaceLook ChooseFaceLook(bool widgetEnabled, const GUIMetrics& metrics, const RectF& knob, const GUIInput& input);
// Draws the face (body and highlight) of `knob` in `look`, moved by `shift`.
void DrawFace(const RectF& knob, FaceLook look, const GUIStyle& style, const GUIMetrics& metrics,
              const Vec2& shift = {});

// Ends the drawing of a track widget (slider, switch): the track greyed out when the widget is
// disabled, then the knob's frame and face over it.
void DrawKnobOverTrack(const Rect& track, const RectF& knob, bool widgetEnabled, const GUIStyle& style,
                       const GUIMetrics& metrics, const GUIInput& input);

// The size of `text` in `font` at line spacing 1.0.
Point TextSize(const Font& font, const String& text);

}  // namespace vxl
