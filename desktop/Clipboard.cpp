/*
 * Wraps a platform clipboard that is created on first use, passing text as UTF-8 and images as PNG
 * bytes. Every use of the platform object happens under `m_mutex`. The free Clipboard functions
 * reach the component through the engine and answer false or empty when the engine is not running.
 */
#include <span>

#include "core/VoxilEngine.hpp"
#include "desktop/DesktopComponents.hpp"
#include "platform/Desktop.hpp"
#include "vxl/Clipboard.hpp"
#include "vxl/Log.hpp"

namespace vxl {

CClipboard::CClipboard() = default;
CClipboard::~CClipboard() = default;

// Callers hold `m_mutex`, which guards `m_tried` and `m_clipboard`. Creation is tried once only:
// after a failure the result stays null and the warning is not repeated.
platform::Clipboard* CClipboard::clipboard() {
  if (!m_tried) {
    m_tried = true;
    m_clipboard = platform::CreateX11Clipboard();
    if (!m_clipboard) Log(LogLevel::Warning, "クリップボードを使用できません。");
  }
  return m_clipboard.get();
}

bool CClipboard::setText(const String& text) {
  std::lock_guard lock(m_mutex);
  platform::Clipboard* board = clipboard();
  const std::string utf8 = StringToUtf8(text);
  // Without a clipboard the call returns false rather than failing.
  return board && board->put(platform::ClipFormat::Text, {utf8.begin(), utf8.end()});
}

String CClipboard::getText() {
  std::lock_guard lock(m_mutex);
  platform::Clipboard* board = clipboard();
  if (!board) return {};
  const auto bytes = board->take(platform::ClipFormat::Text);
  // No text in the selection yields an empty String.
  if (!bytes) return {};
  return Utf8ToString(std::string(bytes->begin(), bytes->end()));
}

bool CClipboard::setImage(const Image& image) {
  // PNG encoding happens before the lock is taken, so a slow encode does not block other clipboard
  // calls.
  if (image.isEmpty()) return false;
  std::vector<std::uint8_t> png = image.encodePNG();
  if (png.empty()) return false;
  std::lock_guard lock(m_mutex);
  platform::Clipboard* board = clipboard();
  return board && board->put(platform::ClipFormat::Png, std::move(png));
}

Image CClipboard::getImage() {
  std::optional<std::vector<std::uint8_t>> bytes;
  {
    std::lock_guard lock(m_mutex);
    platform::Clipboard* board = clipboard();
    if (board) bytes = board->take(platform::ClipFormat::Png);
  }
  // Decoding happens after the lock is released, and empty or absent bytes give an empty Image
  // without decoding.
  if (!bytes || bytes->empty()) return {};
  return Image::decode(std::span<const std::uint8_t>(*bytes));
}

std::unique_ptr<IVoxilClipboard> CreateClipboard() { return std::make_unique<CClipboard>(); }

namespace {

// Outside a running engine there is no component: the calls answer as with no clipboard.
IVoxilClipboard* Component() {
  IVoxilClipboard* clipboard = VoxilEngine::GetClipboard();
  // LogOnce keeps repeated calls outside the engine from flooding the log.
  if (!clipboard) LogOnce(LogLevel::Warning, "Clipboard: the engine is not running.");
  return clipboard;
}

}  // namespace

namespace Clipboard {

bool SetText(const String& text) {
  IVoxilClipboard* clipboard = Component();
  return clipboard && clipboard->setText(text);
}

String GetText() {
  IVoxilClipboard* clipboard = Component();
  return clipboard ? clipboard->getText() : String();
}

bool SetImage(const Image& image) {
  IVoxilClipboard* clipboard = Component();
  return clipboard && clipboard->setImage(image);
}

Image GetImage() {
  IVoxilClipboard* clipboard = Component();
  return clipboard ? clipboard->getImage() : Image();
}

}  // namespace Clipboard
}  // namespace vxl
