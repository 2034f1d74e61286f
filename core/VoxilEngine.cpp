#include "core/VoxilEngine.hpp"

#include "audio/Decoders.hpp"
#include "audio/FFT.hpp"
#include "audio/Midi.hpp"
#include "audio/Recorder.hpp"
#include "audio/Sound.hpp"
#include "audio/Wave.hpp"
#include "core/Config.hpp"
#include "core/Logger.hpp"
#include "core/Notifier.hpp"
#include "core/OptionalComponents.hpp"
#include "core/Profiler.hpp"
#include "core/Splash.hpp"
#include "core/System.hpp"
#include "desktop/DesktopComponents.hpp"
#include "font/Font.hpp"
#include "graphics/Graphics.hpp"
#include "graphics/Screen.hpp"
#include "graphics/Shader.hpp"
#include "graphics/Sprite.hpp"
#include "graphics/Texture.hpp"
#include "gui/GUI.hpp"
#include "input/Input.hpp"
#include "network/InternetComponent.hpp"
#include "window/MainWindow.hpp"

namespace vxl {

VoxilEngine::VoxilEngine() {
  // Each pointer is stored as soon as its component exists.
#define VXL_CREATE(Name, Interface) m_##Name = Create##Name();
  VXL_COMPONENTS(VXL_CREATE)
#undef VXL_CREATE
  s_instance = this;
}

// Members are destroyed in reverse declaration order, which is reverse slot order.
VoxilEngine::~VoxilEngine() = default;

}  // namespace vxl
