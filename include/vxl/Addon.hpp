#pragma once
// Add-ons: objects the game hands to the engine, which steps them once a frame.
#include <memory>

#include "vxl/String.hpp"

namespace vxl {

/// An add-on. Each frame, in the order of registration, the engine calls draw() while it
/// finishes the game's frame (on top of the game's drawing, under the GUI and the printed
/// text), then update() before the game's next frame. An add-on that throws is removed, with a
/// log line, and the game runs on.
class IAddon {
 public:
  virtual ~IAddon() = default;  ///< runs when the add-on is removed, or at the engine's end
  /// Once, at registration; false refuses the registration.
  virtual bool init() { return true; }
  /// Once a frame; false removes the add-on.
  virtual bool update() { return true; }
  /// Once a frame, into the frame the game has drawn.
  virtual void draw() const {}
};

/// The engine's add-ons by name, while the engine runs (inside Main).
namespace Addon {

/// Hands `addon` to the engine under `name` and calls its init(). False, with a log line, when
/// the name is taken, the add-on is null, its init() fails or throws, or no engine runs; the
/// add-on is destroyed then.
bool Register(const String& name, std::unique_ptr<IAddon> addon);
/// Removes and destroys the add-on (after the current step when it is removing itself). False
/// when there is none of that name.
bool Remove(const String& name);
/// The add-on of that name, or null. Valid until it is removed.
IAddon* GetAddon(const String& name);
/// The add-on of that name as a `T`; null when there is none or it is not a `T`.
template <class T>
T* Get(const String& name) {
  return dynamic_cast<T*>(GetAddon(name));
}

}  // namespace Addon
}  // namespace vxl
