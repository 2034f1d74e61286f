/*
 * Runs file, folder, colour and font dialogs on the UI thread for game code. A public Dialog
 * function takes one mutex, stores its question in the component, posts the request and waits,
 * then reads the answer that the UI-thread handler left. Every handler replaces the whole answer,
 * so a dialog that returns nothing leaves every field nullopt.
 */
#include <mutex>

#include "core/Notifier.hpp"
#include "core/VoxilEngine.hpp"
#include "desktop/DesktopComponents.hpp"
#include "platform/Desktop.hpp"
#include "vxl/Dialog.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

// The platform dialog takes UTF-8, so each filter name, each extension and the default name are
// converted here.
platform::FileDialogOptions DialogOptions(platform::FileDialogKind kind, const DialogQuestion& question) {
  platform::FileDialogOptions options;
  options.kind = kind;
  for (const FileFilter& filter : question.filters) {
    platform::FileTypeFilter& out = options.filters.emplace_back();
    out.name = StringToUtf8(filter.name);
    for (const String& extension : filter.extensions) out.extensions.push_back(StringToUtf8(extension));
  }
  options.defaultName = StringToUtf8(question.defaultName);
  return options;
}

// Keeps "no answer" (nullopt) distinct from an empty path.
std::optional<String> ToString(const std::optional<std::string>& utf8) {
  if (!utf8) return std::nullopt;
  return Utf8ToString(*utf8);
}

}  // namespace

// File dialogs fill only `text`, and `color` is left empty.
void CDialog::openFile() { m_answer = {ToString(platform::RunFileDialog(DialogOptions(platform::FileDialogKind::Open, m_question))), {}}; }

void CDialog::saveFile() { m_answer = {ToString(platform::RunFileDialog(DialogOptions(platform::FileDialogKind::Save, m_question))), {}}; }

void CDialog::chooseFolder() {
  m_answer = {ToString(platform::RunFileDialog(DialogOptions(platform::FileDialogKind::Folder, m_question))), {}};
}

void CDialog::chooseColor() {
  const Color c = m_question.initialColor;
  // The answer is cleared first, so a dialog that returns nothing leaves no colour behind.
  m_answer = {};
  if (const auto rgba = platform::RunColorDialog({c.r, c.g, c.b, c.a})) m_answer.color = Color((*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]);
}

void CDialog::chooseFont() { m_answer = {ToString(platform::RunFontDialog()), {}}; }

void CDialog::ask(DialogQuestion question) {
  m_question = std::move(question);
  // Clearing here means no earlier dialog's answer can be read back for this question.
  m_answer = {};
}

DialogAnswer CDialog::answer() { return m_answer; }

std::unique_ptr<IVoxilDialog> CreateDialog() { return std::make_unique<CDialog>(); }

namespace {

// The request box holds one request at a time: game threads take turns.
std::mutex gAsking;

// The lock is held from `ask` through `answer`, so another thread cannot overwrite the question or
// the answer while this request is in flight.
DialogAnswer Ask(Request request, DialogQuestion question) {
  std::lock_guard lock(gAsking);
  IVoxilDialog* dialog = VoxilEngine::GetDialog();
  // Both the dialog component and the notifier must exist; otherwise an empty answer is returned,
  // and every field of it is nullopt.
  if (!dialog || !VoxilEngine::GetNotifier()) {
    LogOnce(LogLevel::Warning, "Dialog: the engine is not running; no dialog is shown.");
    return {};
  }
  dialog->ask(std::move(question));
  RequestAndWait(request);
  return dialog->answer();
}

}  // namespace

namespace Dialog {

std::optional<String> OpenFile(const std::vector<FileFilter>& filters) {
  return Ask(Request::OpenFileDialog, {filters, {}, {}}).text;
}

std::optional<String> SaveFile(const std::vector<FileFilter>& filters, const String& defaultName) {
  return Ask(Request::SaveFileDialog, {filters, defaultName, {}}).text;
}

std::optional<String> SelectFolder() { return Ask(Request::FolderDialog, {}).text; }

// Only the `color` field is read from the answer, and its initial colour is passed as the
// question's `initialColor`.
std::optional<Color> SelectColor(const Color& initial) { return Ask(Request::ColorDialog, {{}, {}, initial}).color; }

std::optional<String> SelectFont() { return Ask(Request::FontDialog, {}).text; }

}  // namespace Dialog
}  // namespace vxl
