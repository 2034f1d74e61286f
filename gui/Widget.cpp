/*
 * Reads one frame's mouse and keystrokes into a GUIInput that every widget's update and draw take.
 * TrackPress applies the press rule to a widget's own `held` flag, and the slider and the switch
 * depend on it. ChooseFaceLook, DrawFace and DrawKnobOverTrack draw the knob over a track, with
 * the look picked from the enabled flags and the pointer.
 */
#include "gui/Widget.hpp"

#include "core/VoxilEngine.hpp"
#include "vxl/Input.hpp"

namespace vxl {

GUIInput GUIInput::Current() {
  GUIInput input;
  input.pos = Mouse::Pos();
  input.delta = Mouse::Delta();
  input.leftDown = KeyLButton.pressed();
  input.leftClicked = KeyLButton.clicked();
  input.leftReleased = KeyLButton.released();
  input.keys = VoxilEngine::GetInput()->getKeyStrokes();
  return input;
}

GUIInput GUIInput::None() {
  // Buttons stay false by default and `here` is false, so `over` and every test built on it fail.
  GUIInput input;
  input.here = false;
  return input;
}

bool TrackPress(bool& held, const GUIInput& input, bool over) {
  // A click only begins a press: even if the release comes in the same frame, the press does not
  // complete then.
  if (input.leftClicked && over) {
    held = true;
    return false;
  }
  // Completion is checked before `held` is updated, using the press held from earlier frames;
  // `held` clears in the first frame the button is up.
  const bool completed = held && input.leftReleased && over;
  held = held && input.leftDown;
  return completed;
}

FaceLook ChooseFaceLook(bool widgetEnabled, const GUIMetrics& metrics, const RectF& knob, const GUIInput& input) {
  if (!widgetEnabled) return FaceLook::Disabled;
  if (!metrics.enabled) return FaceLook::Rest;
  if (input.pressedOn(knob)) return FaceLook::Pressed;
  if (input.over(knob)) return FaceLook::Hover;
  return FaceLook::Rest;
}

void DrawFace(const RectF& knob, FaceLook look, const GUIStyle& style, const GUIMetrics& metrics, const Vec2& shift) {
  // kx1 is the knob's last pixel column; the face is inset one pixel on each side and shifted half
  // a pixel, and the highlight's four corners are the knob's left and right edges moved by the
  // metrics offsets.
  const double kx = knob.x + shift.x, ky = knob.y + shift.y, kx1 = kx + knob.w - 1;
  const RectF face(kx + 0.5, ky + 0.5, knob.w - 2, knob.h - 2);
  const auto& o = metrics.highlightOffsets;
  const Quad highlight({kx + o[0].x, ky + o[0].y}, {kx1 + o[1].x, ky + o[1].y}, {kx1 + o[2].x, ky + o[2].y},
                       {kx + o[3].x, ky + o[3].y});
  switch (look) {
    case FaceLook::Rest:
      face.draw(style.fillColor);
      highlight.draw(style.highlightColor);
      break;
    case FaceLook::Hover:
      face.draw(style.hoverFillColor);
      highlight.draw(style.hoverHighlightColor);
      face.drawFrame(0, 2, style.hoverGlowColor);
      break;
    case FaceLook::Pressed:
      face.draw(style.pressedFillColor);
      highlight.draw(style.pressedHighlightColor);
      break;
    case FaceLook::Disabled:
      face.draw(style.disabledColor);
      break;
  }
}

void DrawKnobOverTrack(const Rect& track, const RectF& knob, bool widgetEnabled, const GUIStyle& style,
                       const GUIMetrics& metrics, const GUIInput& input) {
  if (!widgetEnabled) {
    Color shade = style.disabledColor;
    // The greyed track is translucent so the colours under it still show.
    shade.a = 140;
    track.draw(shade);
  }
  // The frame is drawn before the face, which covers its inside.
  knob.drawFrame(2, 0, style.borderColor);
  DrawFace(knob, ChooseFaceLook(widgetEnabled, metrics, knob, input), style, metrics);
}

Point TextSize(const Font& font, const String& text) {
  const Rect r = font(text).region(1.0);
  return {r.w, r.h};
}

}  // namespace vxl
