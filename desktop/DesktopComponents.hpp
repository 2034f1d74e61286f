#pragma once
// The desktop services' components: clipboard, dropped files, dialogs and message boxes. The
// dialogs and boxes run on the UI thread through the request box: the main thread leaves what
// it asks for in the component, posts the request, and reads the outcome there when it is in.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "vxl/Color.hpp"
#include "vxl/Dialog.hpp"
#include "vxl/DragDrop.hpp"
#include "vxl/Image.hpp"
#include "vxl/MessageBox.hpp"
#include "vxl/String.hpp"

namespace vxl {

using NativeWindow = void*;

namespace platform {
class Clipboard;
}

class IVoxilClipboard {
 public:
  virtual ~IVoxilClipboard() = default;
  virtual bool init(NativeWindow window) = 0;
  virtual bool setText(const String& text) = 0;
  virtual String getText() = 0;
  virtual bool setImage(const Image& image) = 0;
  virtual Image getImage() = 0;
};

// The selection is served by a connection and thread of its own, made at the first use: a game
// that never copies anything has neither.
class CClipboard final : public IVoxilClipboard {
 public:
  CClipboard();
  ~CClipboard() override;
  bool init(NativeWindow) override { return true; }
  bool setText(const String& text) override;
  String getText() override;
  bool setImage(const Image& image) override;
  Image getImage() override;

 private:
  platform::Clipboard* clipboard();  // null when there is no display (said once in the log)
  std::mutex m_mutex;
  bool m_tried = false;
  std::unique_ptr<platform::Clipboard> m_clipboard;
};
std::unique_ptr<IVoxilClipboard> CreateClipboard();

class IVoxilDragdrop {
 public:
  virtual ~IVoxilDragdrop() = default;
  virtual bool init(NativeWindow window) = 0;
  virtual void drop(const String& path, const Point& pos) = 0;  // UI thread, the window procedure
  virtual void accept(bool accept) = 0;
  virtual bool hasNew() const = 0;
  virtual std::vector<DroppedFilePath> take() = 0;
};

class CDragdrop final : public IVoxilDragdrop {
 public:
  bool init(NativeWindow) override { return true; }
  void drop(const String& path, const Point& pos) override;
  void accept(bool accept) override;
  bool hasNew() const override;
  std::vector<DroppedFilePath> take() override;

 private:
  mutable std::mutex m_mutex;  // the UI thread adds, the main thread takes
  bool m_accepting = true;
  std::vector<DroppedFilePath> m_dropped;
};
std::unique_ptr<IVoxilDragdrop> CreateDragdrop();

// What the main thread asks of the next dialog, and what it answered.
struct DialogQuestion {
  std::vector<FileFilter> filters;
  String defaultName;
  Color initialColor;
};
struct DialogAnswer {
  std::optional<String> text;  // a path or a face name
  std::optional<Color> color;
};

class IVoxilDialog {
 public:
  virtual ~IVoxilDialog() = default;
  virtual bool init(NativeWindow window) = 0;
  // UI thread, through the request box.
  virtual void openFile() = 0;
  virtual void saveFile() = 0;
  virtual void chooseColor() = 0;
  virtual void chooseFolder() = 0;
  virtual void chooseFont() = 0;
  // Main thread, before the request and after its result.
  virtual void ask(DialogQuestion question) = 0;
  virtual DialogAnswer answer() = 0;
};

class CDialog final : public IVoxilDialog {
 public:
  bool init(NativeWindow) override { return true; }
  void openFile() override;
  void saveFile() override;
  void chooseColor() override;
  void chooseFolder() override;
  void chooseFont() override;
  void ask(DialogQuestion question) override;
  DialogAnswer answer() override;

 private:
  // The request box orders the two threads' use: the main thread writes the question before
  // posting, the UI thread writes the answer before completing.
  DialogQuestion m_question;
  DialogAnswer m_answer;
};
std::unique_ptr<IVoxilDialog> CreateDialog();

class IVoxilMessageBox {
 public:
  virtual ~IVoxilMessageBox() = default;
  virtual std::int32_t show() = 0;  // UI thread, through the request box: the MessageBoxResult
  virtual void ask(const String& text, const String& title, MessageBoxButtons buttons) = 0;  // main thread
};

class CMessageBox final : public IVoxilMessageBox {
 public:
  std::int32_t show() override;
  void ask(const String& text, const String& title, MessageBoxButtons buttons) override;

 private:
  String m_text;
  String m_title;
  MessageBoxButtons m_buttons = MessageBoxButtons::OK;
};
std::unique_ptr<IVoxilMessageBox> CreateMessageBox();

}  // namespace vxl
