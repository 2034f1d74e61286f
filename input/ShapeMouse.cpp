// The public shapes' mouse tests: over the shape, and the left button with it.
#include "vxl/Geometry.hpp"
#include "vxl/Input.hpp"

namespace vxl {

// ---- Mouse: the button test first, the position only when it holds ----

bool Rect::mouseOver() const { return contains(Mouse::Pos()); }
bool Rect::leftClicked() const { return KeyLButton.clicked() && mouseOver(); }
bool Rect::leftPressed() const { return KeyLButton.pressed() && mouseOver(); }
bool Rect::leftReleased() const { return KeyLButton.released() && mouseOver(); }

bool RectF::mouseOver() const { return contains(Mouse::Pos()); }
bool RectF::leftClicked() const { return KeyLButton.clicked() && mouseOver(); }
bool RectF::leftPressed() const { return KeyLButton.pressed() && mouseOver(); }
bool RectF::leftReleased() const { return KeyLButton.released() && mouseOver(); }

bool Circle::mouseOver() const { return contains(Mouse::Pos()); }
bool Circle::leftClicked() const { return KeyLButton.clicked() && mouseOver(); }
bool Circle::leftPressed() const { return KeyLButton.pressed() && mouseOver(); }
bool Circle::leftReleased() const { return KeyLButton.released() && mouseOver(); }

}  // namespace vxl
