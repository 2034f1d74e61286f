// A window's colours from one base colour.
#include "vxl/GUI.hpp"

namespace vxl {
namespace {

// Every style colour below except the white ones and boxColor is the base colour shifted in hue,
// saturation and value; only the on-track and pressed colours shift hue, by 8, and only the hover
// glow, background and disabled overlay are translucent.
Color Offset(const HSV& base, double dh, double ds, double dv, std::uint8_t alpha = 255) {
  return (base + HSV(dh, ds, dv)).toColor(alpha);
}

}  // namespace

GUIStyle GUIStyle::FromColor(Color baseColor) {
  const HSV h(baseColor);
  const Color white(255, 255, 255, 255);
  GUIStyle s;
  s.windowOutline = Offset(h, 0, 0, -0.5);
  s.windowFrame = Offset(h, 0, -0.05, -0.05);
  s.windowInnerLine = Offset(h, 0, 0, -0.5);
  s.windowBevel = Offset(h, 0, -0.2, 0.25);
  s.lineColor = Offset(h, 0, 0, -0.5);
  s.borderColor = Offset(h, 0, 0, -0.5);
  s.disabledColor = Offset(h, 0, -0.6, 0.1);
  s.trackOffColor = Offset(h, 0, -0.35, -0.25);
  s.trackOnColor = Offset(h, 8, 0.25, 0.2);
  s.fillColor = Offset(h, 0, 0, 0);
  s.highlightColor = Offset(h, 0, -0.2, 0.25);
  s.hoverFillColor = Offset(h, 0, -0.3, 0.15);
  s.hoverHighlightColor = Offset(h, 0, -0.5, 0.35);
  s.hoverGlowColor = Offset(h, 0, -0.1, 0.6, 80);
  s.pressedFillColor = Offset(h, 8, -0.3, 0.15);
  s.pressedHighlightColor = Offset(h, 8, -0.5, 0.35);
  // Only the base hue is kept, with fixed low saturation and full value, so boxes stay near white
  // whatever the base colour.
  s.boxColor = HSV(h.h, 0.1, 1.0).toColor();
  s.boxHoverColor = white;
  s.background = Offset(h, 0, -0.5, 0.2, 240);
  s.disabledOverlay = Offset(h, 0, -0.8, 0.2, 140);
  s.textColor = white;
  // No text shadow and no background texture, with tiling left on.
  s.textShadow.reset();
  s.backgroundTexture.reset();
  s.tileBackground = true;
  return s;
}

}  // namespace vxl
