// File, folder, colour and font dialogs and message boxes from GTK 3, on the UI thread. GTK
// opens its own connection to the display the game window is on and is started at the first
// dialog; each dialog is modal and kept above the game window (its transient parent), and runs
// in a loop of its own until the player answers.
#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <mutex>

#include "platform/Desktop.hpp"
#include "platform/Video.hpp"

namespace vxl::platform {
namespace {

std::mutex gOpenMutex;
GtkDialog* gOpenDialog = nullptr;  // the dialog that is up, for CloseDialogs()

// Once per process, on the UI thread. GTK must not take the locale over: the engine has set
// its own (numbers read and written in the "C" form).
bool GtkReady() {
  static const bool ready = [] {
    gtk_disable_setlocale();
    // The dialog is tied to the game window by its X id: GTK must be on X as well.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
      std::fprintf(stderr, "Voxil: GTK could not open the display; dialogs and message boxes are not shown.\n");
      return false;
    }
    return true;
  }();
  return ready;
}

// The game window's X id, or 0 when there is none (or it is not on X).
unsigned long GameWindowId() {
  auto* window = static_cast<SDL_Window*>(GetVideo().nativeWindow());
  if (!window) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

// Shows `dialog` modal over the game window, waits for its answer, hands it to `read` while the
// dialog still exists, and destroys it.
template <class Read>
void RunModal(GtkWidget* dialog, Read read) {
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_widget_realize(dialog);
  GdkWindow* parent = nullptr;
  if (const unsigned long id = GameWindowId()) {
    parent = gdk_x11_window_foreign_new_for_display(gtk_widget_get_display(dialog), id);
    if (parent) gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
  }
  {
    std::lock_guard lock(gOpenMutex);
    gOpenDialog = GTK_DIALOG(dialog);
  }
  gtk_widget_show(dialog);
  gtk_window_present_with_time(GTK_WINDOW(dialog), GDK_CURRENT_TIME);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  {
    std::lock_guard lock(gOpenMutex);
    gOpenDialog = nullptr;
  }
  read(response);
  gtk_widget_destroy(dialog);
  if (parent) g_object_unref(parent);
  // The window is taken off the screen now, not at the next dialog.
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// "*.[pP][nN][gG]": GTK's patterns match letter case exactly, and an extension is a name,
// never a pattern of its own.
std::string PatternFor(const std::string& extension) {
  std::string pattern = "*.";
  for (const char c : extension) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
      pattern += '[';
      pattern += static_cast<char>(c | 0x20);
      pattern += static_cast<char>(c & ~0x20);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

std::string Without(std::string extension) {
  while (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  return extension;
}

}  // namespace

std::optional<std::string> RunFileDialog(const FileDialogOptions& options) {
  if (!GtkReady()) return std::nullopt;
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* title = "Open File";
  const char* accept = "_Open";
  if (options.kind == FileDialogKind::Save) {
    action = GTK_FILE_CHOOSER_ACTION_SAVE;
    title = "Save File";
    accept = "_Save";
  } else if (options.kind == FileDialogKind::Folder) {
    action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    title = "Select Folder";
    accept = "_Select";
  }
  GtkWidget* dialog = gtk_file_chooser_dialog_new(title, nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL, accept,
                                                  GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (options.kind == FileDialogKind::Save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!options.defaultName.empty()) gtk_file_chooser_set_current_name(chooser, options.defaultName.c_str());
  }
  for (const FileTypeFilter& filter : options.filters) {
    GtkFileFilter* gtkFilter = gtk_file_filter_new();
    std::string label = filter.name + " (";
    for (std::size_t i = 0; i < filter.extensions.size(); ++i) {
      const std::string extension = Without(filter.extensions[i]);
      gtk_file_filter_add_pattern(gtkFilter, PatternFor(extension).c_str());
      label += (i ? ", *." : "*.") + extension;
    }
    if (filter.extensions.empty()) gtk_file_filter_add_pattern(gtkFilter, "*");
    gtk_file_filter_set_name(gtkFilter, (label + ")").c_str());
    gtk_file_chooser_add_filter(chooser, gtkFilter);  // the chooser takes it
  }
  std::optional<std::string> chosen;
  RunModal(dialog, [&](gint response) {
    if (response != GTK_RESPONSE_ACCEPT) return;
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      chosen = path;
      g_free(path);
    }
  });
  return chosen;
}

std::optional<Rgba> RunColorDialog(const Rgba& initial) {
  if (!GtkReady()) return std::nullopt;
  GtkWidget* dialog = gtk_color_chooser_dialog_new("Select Colour", nullptr);
  GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
  gtk_color_chooser_set_use_alpha(chooser, TRUE);
  const GdkRGBA start{initial[0] / 255.0, initial[1] / 255.0, initial[2] / 255.0, initial[3] / 255.0};
  gtk_color_chooser_set_rgba(chooser, &start);
  std::optional<Rgba> chosen;
  RunModal(dialog, [&](gint response) {
    if (response != GTK_RESPONSE_OK) return;
    GdkRGBA rgba{};
    gtk_color_chooser_get_rgba(chooser, &rgba);
    const auto channel = [](double v) {
      return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : static_cast<int>(v * 255 + 0.5));
    };
    chosen = Rgba{channel(rgba.red), channel(rgba.green), channel(rgba.blue), channel(rgba.alpha)};
  });
  return chosen;
}

std::optional<std::string> RunFontDialog() {
  if (!GtkReady()) return std::nullopt;
  GtkWidget* dialog = gtk_font_chooser_dialog_new("Select Font", nullptr);
  GtkFontChooser* chooser = GTK_FONT_CHOOSER(dialog);
  std::optional<std::string> chosen;
  RunModal(dialog, [&](gint response) {
    if (response != GTK_RESPONSE_OK) return;
    // The family, not the face with its style and size: that is the name fontconfig finds.
    if (PangoFontFamily* family = gtk_font_chooser_get_font_family(chooser)) chosen = pango_font_family_get_name(family);
  });
  return chosen;
}

std::optional<BoxAnswer> RunDesktopMessageBox(const std::string& text, const std::string& caption, BoxButtons buttons,
                                              BoxIcon icon) {
  if (!GtkReady()) return std::nullopt;
  const GtkMessageType type = icon == BoxIcon::Error         ? GTK_MESSAGE_ERROR
                              : buttons == BoxButtons::YesNo ? GTK_MESSAGE_QUESTION
                                                             : GTK_MESSAGE_INFO;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  // Left to right as the player reads them; the last is the default (Return).
  switch (buttons) {
    case BoxButtons::Ok:
      gtk_dialog_add_button(GTK_DIALOG(dialog), "_OK", GTK_RESPONSE_OK);
      gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
      break;
    case BoxButtons::OkCancel:
      gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
      gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
      break;
    case BoxButtons::YesNo:
      gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_No", GTK_RESPONSE_NO, "_Yes", GTK_RESPONSE_YES, nullptr);
      gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
      break;
  }
  BoxAnswer answer = UnansweredBox(buttons);
  RunModal(dialog, [&](gint response) {
    switch (response) {
      case GTK_RESPONSE_OK: answer = BoxAnswer::Ok; break;
      case GTK_RESPONSE_CANCEL: answer = BoxAnswer::Cancel; break;
      case GTK_RESPONSE_YES: answer = BoxAnswer::Yes; break;
      case GTK_RESPONSE_NO: answer = BoxAnswer::No; break;
      default: break;  // closed: the choice that changes nothing
    }
  });
  return answer;
}

void CloseDialogs() {
  {
    std::lock_guard lock(gOpenMutex);
    if (!gOpenDialog) return;
  }
  // GTK is the UI thread's: the dialog is closed there, inside its own loop. An idle source is
  // queued whatever thread this is (an invocation could run it here, on the wrong thread).
  g_idle_add_full(G_PRIORITY_HIGH,
                  [](gpointer) -> gboolean {
                    std::lock_guard lock(gOpenMutex);
                    if (gOpenDialog) gtk_dialog_response(gOpenDialog, GTK_RESPONSE_DELETE_EVENT);
                    return G_SOURCE_REMOVE;
                  },
                  nullptr, nullptr);
}

}  // namespace vxl::platform
