#pragma once
// Components whose work this engine does not do on this platform: random numbers, GDI+ codecs,
// downloads, clipboard, dropped files, dialogs, message boxes for the game, web camera, AR
// markers, depth sensor, meshes, the 3D renderer and scene, and the asset registry. Each accepts
// its calls and reports success, so the engine runs the same with or without them. The audio
// extras (MP3, AAC and the rest, FFT, MIDI, recording) and the add-ons have headers of their own.
#include <cstdint>
#include <memory>

#include "core/Addon.hpp"

namespace vxl {

using NativeWindow = void*;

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

// Components that the window handle is given to.
class IVoxilClipboard {
 public:
  virtual ~IVoxilClipboard() = default;
  virtual bool init(NativeWindow window) = 0;
};
class CClipboard final : public IVoxilClipboard {
 public:
  bool init(NativeWindow) override { return true; }
};
std::unique_ptr<IVoxilClipboard> CreateClipboard();

class IVoxilDragdrop {
 public:
  virtual ~IVoxilDragdrop() = default;
  virtual bool init(NativeWindow window) = 0;
};
class CDragdrop final : public IVoxilDragdrop {
 public:
  bool init(NativeWindow) override { return true; }
};
std::unique_ptr<IVoxilDragdrop> CreateDragdrop();

// The dialogs run on the UI thread through the request box and keep their outcome here.
class IVoxilDialog {
 public:
  virtual ~IVoxilDialog() = default;
  virtual bool init(NativeWindow window) = 0;
  virtual void openFile() = 0;
  virtual void saveFile() = 0;
  virtual void chooseColor() = 0;
  virtual void chooseFolder() = 0;
  virtual void chooseFont() = 0;
};
class CDialog final : public IVoxilDialog {
 public:
  bool init(NativeWindow) override { return true; }
  void openFile() override {}
  void saveFile() override {}
  void chooseColor() override {}
  void chooseFolder() override {}
  void chooseFont() override {}
};
std::unique_ptr<IVoxilDialog> CreateDialog();

class IVoxilMessageBox {
 public:
  virtual ~IVoxilMessageBox() = default;
  virtual std::int32_t show() = 0;  // UI thread, through the request box
};
class CMessageBox final : public IVoxilMessageBox {
 public:
  std::int32_t show() override { return 0; }
};
std::unique_ptr<IVoxilMessageBox> CreateMessageBox();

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
class IVoxilInternet {
 public:
  virtual ~IVoxilInternet() = default;
  virtual void update() = 0;  // download statistics
};
class CInternet final : public IVoxilInternet {
 public:
  void update() override {}
};
std::unique_ptr<IVoxilInternet> CreateInternet();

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
