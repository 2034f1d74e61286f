#pragma once
// The main window (slot 5): creation from the configuration, the window facts of every frame,
// and the changes the game asks for, carried out on the window's own thread.
#include <atomic>
#include <cstdint>
#include <memory>

#include "vxl/Geometry.hpp"
#include "vxl/String.hpp"
#include "vxl/Window.hpp"

namespace vxl::platform {
struct WindowFacts;
}

namespace vxl {

class Image;
using NativeWindow = void*;

class IVoxilWindow {
 public:
  virtual ~IVoxilWindow() = default;
  virtual bool init() = 0;
  virtual void show() = 0;
  virtual WindowState* getState() = 0;
  virtual void setTitle(const String& title) = 0;
  virtual bool setIcon(const Image& image) = 0;
  virtual void setCursorPos(const Point& clientPos) = 0;
  virtual void setCursorVisible(bool visible) = 0;
  virtual void setPos(const Point& pos) = 0;
  virtual bool update() = 0;  // main thread, once per frame; false stops the frame loop
  virtual TaskbarPosition queryTaskbar() = 0;
  virtual void destroyWindow() = 0;
  virtual NativeWindow getHandle() const = 0;
  virtual void requestResize() = 0;  // any thread
  virtual void minimize() = 0;
  virtual void restore() = 0;
  virtual void maximize() = 0;
  virtual void setStyle(WindowType windowType) = 0;
  // Each side is raised to the window's minimum; the state then holds the size the window gets.
  virtual void resize(const Point& clientSize) = 0;
  virtual bool setFullscreen(bool fullscreen, const Point& resolution) = 0;
  // Keeps the cursor inside the client area (full screen) or lets it go.
  virtual void confineCursor(bool confine) = 0;
};

class CWindow final : public IVoxilWindow {
 public:
  ~CWindow() override;
  bool init() override;
  void show() override;
  WindowState* getState() override { return &m_state; }
  void setTitle(const String& title) override;
  bool setIcon(const Image& image) override;
  void setCursorPos(const Point& clientPos) override;
  void setCursorVisible(bool visible) override;
  void setPos(const Point& pos) override;
  bool update() override;
  TaskbarPosition queryTaskbar() override;
  void destroyWindow() override;
  NativeWindow getHandle() const override { return m_handle; }
  void requestResize() override { m_resizeRequested.store(true); }
  void minimize() override;
  void restore() override;
  void maximize() override;
  void setStyle(WindowType windowType) override;
  void resize(const Point& wanted) override;
  bool setFullscreen(bool fullscreen, const Point& resolution) override;
  void confineCursor(bool confine) override;

 private:
  void readSizes();
  void readFrameMetrics();
  void readFrameMetrics(const platform::WindowFacts& facts);
  void readFacts();
  Point outerSizeFor(const Point& clientSize) const;

  WindowState m_state;
  NativeWindow m_handle = nullptr;
  std::atomic<bool> m_resizeRequested{false};
  String m_title;
  String m_className;      // the executable's path: one class per program
  bool m_registered = false;
  bool m_hasIcon = false;
  Rect m_confinement;      // the rectangle the cursor is held in; empty when free
  Point m_minimumSize;     // the smallest client size the window system allows it
};

std::unique_ptr<IVoxilWindow> CreateWindow();

}  // namespace vxl
