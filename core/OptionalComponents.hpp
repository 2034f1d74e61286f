#pragma once
// Components whose work this engine does not do on this platform: random numbers, GDI+ codecs,
// MP3, Media Foundation, FFT, MIDI, recording, web camera, AR markers, depth sensor, meshes, the
// 3D renderer and scene, the asset registry and add-ons. Each accepts its calls and reports
// success, so the engine runs the same with or without them. The desktop services and the
// download component live in desktop/ and network/.
#include <cstdint>
#include <memory>

#include "desktop/DesktopComponents.hpp"
#include "network/InternetComponent.hpp"

namespace vxl {

// A component with only a lifetime and an init step.
#define VXL_SIMPLE_COMPONENT(Interface, Impl, Factory, InitResult)          \
  class Interface {                                                       \
   public:                                                                \
    virtual ~Interface() = default;                                       \
    virtual bool init() = 0;                                              \
  };                                                                      \
  class Impl final : public Interface {                                   \
   public:                                                                \
    bool init() override { return InitResult; }                           \
  };                                                                      \
  std::unique_ptr<Interface> Factory();

VXL_SIMPLE_COMPONENT(IVoxilRandom, CRandom, CreateRandom, true)
VXL_SIMPLE_COMPONENT(IVoxilGDIPlus, CGDIPlus, CreateGDIPlus, true)
VXL_SIMPLE_COMPONENT(IVoxilMP3, CMP3, CreateMP3, true)
// No Media Foundation here: AAC and WMA files cannot be read, which start-up reports as a warning.
VXL_SIMPLE_COMPONENT(IVoxilMF, CMF, CreateMF, false)
VXL_SIMPLE_COMPONENT(IVoxilFFT, CFFT, CreateFFT, true)
VXL_SIMPLE_COMPONENT(IVoxilMidi, CMidi, CreateMidi, true)
VXL_SIMPLE_COMPONENT(IVoxilRecorder, CRecorder, CreateRecorder, true)
VXL_SIMPLE_COMPONENT(IVoxilARMarker, CARMarker, CreateARMarker, true)
VXL_SIMPLE_COMPONENT(IVoxilMesh, CMesh, CreateMesh, true)
VXL_SIMPLE_COMPONENT(IVoxilRenderer, CRenderer, CreateRenderer, true)
#undef VXL_SIMPLE_COMPONENT

class IVoxilWebcam {
 public:
  virtual ~IVoxilWebcam() = default;
  virtual bool open() = 0;  // UI thread, through the request box
};
class CWebcam final : public IVoxilWebcam {
 public:
  bool open() override { return false; }
};
std::unique_ptr<IVoxilWebcam> CreateWebcam();

// Components with a per-frame step.
class IVoxilKinect {
 public:
  virtual ~IVoxilKinect() = default;
  virtual void update() = 0;
};
class CKinect final : public IVoxilKinect {
 public:
  void update() override {}
};
std::unique_ptr<IVoxilKinect> CreateKinect();

class IVoxilScene {
 public:
  virtual ~IVoxilScene() = default;
  virtual bool init(std::int32_t width, std::int32_t height) = 0;
  virtual bool hasDeferredWork() const = 0;
  virtual bool hasForwardWork() const = 0;
};
class CScene final : public IVoxilScene {
 public:
  bool init(std::int32_t, std::int32_t) override { return true; }
  bool hasDeferredWork() const override { return false; }
  bool hasForwardWork() const override { return false; }
};
std::unique_ptr<IVoxilScene> CreateScene();

class IVoxilAsset {
 public:
  virtual ~IVoxilAsset() = default;
  virtual bool init() = 0;
  virtual void update() = 0;  // reloads changed files of registered assets; none are registered
};
class CAsset final : public IVoxilAsset {
 public:
  bool init() override { return true; }
  void update() override {}
};
std::unique_ptr<IVoxilAsset> CreateAsset();

class IVoxilAddon {
 public:
  virtual ~IVoxilAddon() = default;
  virtual bool update() = 0;  // steps every add-on; false ends the run
};
class CAddon final : public IVoxilAddon {
 public:
  bool update() override { return true; }
};
std::unique_ptr<IVoxilAddon> CreateAddon();

}  // namespace vxl
