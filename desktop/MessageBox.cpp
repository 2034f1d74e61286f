/*
 * Shows a message box in one of two ways. Outside a running engine, Show asks the platform
 * directly. Otherwise it stores the question in the engine's message box and requests that it be
 * shown, then waits. CMessageBox::show later reads the stored text, title and buttons. The gAsking
 * lock keeps each question stored until its own request has been answered. Enum values are
 * translated both ways between the library's and the platform's types.
 */
#include <mutex>

#include "core/Notifier.hpp"
#include "core/VoxilEngine.hpp"
#include "desktop/DesktopComponents.hpp"
#include "platform/Video.hpp"
#include "vxl/MessageBox.hpp"

namespace vxl {
namespace {

platform::BoxButtons ToPlatform(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::OK: return platform::BoxButtons::Ok;
    case MessageBoxButtons::OKCancel: return platform::BoxButtons::OkCancel;
    case MessageBoxButtons::YesNo: return platform::BoxButtons::YesNo;
  }
  // Any value the switch does not name falls back to a single OK button.
  return platform::BoxButtons::Ok;
}

MessageBoxResult FromPlatform(platform::BoxAnswer answer) {
  switch (answer) {
    case platform::BoxAnswer::Ok: return MessageBoxResult::OK;
    case platform::BoxAnswer::Cancel: return MessageBoxResult::Cancel;
    case platform::BoxAnswer::Yes: return MessageBoxResult::Yes;
    case platform::BoxAnswer::No: return MessageBoxResult::No;
  }
  // Any answer the switch does not name is read as OK.
  return MessageBoxResult::OK;
}

platform::BoxAnswer Ask(const String& text, const String& title, MessageBoxButtons buttons) {
  return platform::AskMessageBox(StringToUtf8(text), StringToUtf8(title), ToPlatform(buttons),
                                 platform::BoxIcon::Information);
}

std::mutex gAsking;  // the request box holds one request at a time

}  // namespace

void CMessageBox::ask(const String& text, const String& title, MessageBoxButtons buttons) {
  m_text = text;
  m_title = title;
  m_buttons = buttons;
}

// Returns the answer as the integer value of MessageBoxResult, which is how Show reads the waiting
// request's result.
std::int32_t CMessageBox::show() { return static_cast<std::int32_t>(FromPlatform(Ask(m_text, m_title, m_buttons))); }

std::unique_ptr<IVoxilMessageBox> CreateMessageBox() { return std::make_unique<CMessageBox>(); }

namespace MessageBox {

MessageBoxResult Show(const String& text, const String& title, MessageBoxButtons buttons) {
  std::lock_guard lock(gAsking);
  IVoxilMessageBox* box = VoxilEngine::GetMessageBox();
  // Outside a running engine the box is shown (or written to standard error) where it is asked.
  if (!box || !VoxilEngine::GetNotifier()) return FromPlatform(Ask(text, title, buttons));
  // ask only stores the question, so it must come before the request that makes it shown.
  box->ask(text, title, buttons);
  const std::int32_t answer = RequestAndWait(Request::ShowMessageBox);
  // Any integer below 0 or above No's value, such as a negative result, becomes OK.
  if (answer < 0 || answer > static_cast<std::int32_t>(MessageBoxResult::No)) return MessageBoxResult::OK;
  return static_cast<MessageBoxResult>(answer);
}

}  // namespace MessageBox
}  // namespace vxl
