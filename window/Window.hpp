#pragma once
// The main window (slot 5): creation from the configuration, the window facts of every frame,
// and the changes the game asks for, carried out on the window's own thread.
#include <atomic>
#include <memory>

#include "vxl/String.hpp"
#include "vxl/Window.hpp"

namespace vxl {

using NativeWindow = void*;

class IVoxilWindow {
 public:
  virtual ~IVoxilWindow() = default;
  virtual bool init() = 0;
  virtual void show() = 0;
  virtual WindowState* getState() = 0;
  virtual void setTitle(const String& title) = 0;
  virtual bool update() = 0;
  virtual void destroyWindow() = 0;
  virtual NativeWindow getHandle() const = 0;
  virtual void requestResize() = 0;
  // Keeps the cursor inside the client area (full screen) or lets it go.
  virtual void confineCursor(bool confine) = 0;
};

class CWindow final : public IVoxilWindow {
 public:
  bool init() override;
  void show() override;
  WindowState* getState() override { return &m_state; }
  void setTitle(const String& title) override;
  bool update() override;
  void destroyWindow() override;
  NativeWindow getHandle() const override { return m_handle; }
  void requestResize() override { m_resizeRequested.store(true); }
  void confineCursor(bool) override {}

 private:
  WindowState m_state;
  NativeWindow m_handle = nullptr;
  std::atomic<bool> m_resizeRequested{false};
  String m_title;
};

std::unique_ptr<IVoxilWindow> CreateWindow();

}  // namespace vxl
