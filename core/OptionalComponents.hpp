#pragma once
// Components whose work this engine does not do on this platform: random numbers, GDI+ codecs,
// web camera, AR markers, depth sensor, meshes, the 3D renderer and scene, and the asset
// registry. Each accepts its calls and reports success, so the engine runs the same with or
// without them. The audio extras (MP3, AAC and the rest, FFT, MIDI, recording), the desktop
// services and downloads (desktop/, network/) and the add-ons have headers of their own.
#include <cstdint>
#include <memory>

#include "core/Addon.hpp"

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


}  // namespace vxl
