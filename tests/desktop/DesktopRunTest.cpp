// The desktop services of a running engine against real X clients: the clipboard read and
// written by xclip, dialogs and message boxes answered with xdotool's keys and clicks, and a
// file dropped on the window by an XDND drag source.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/EngineHarness.hpp"
#include "support/Process.hpp"
#include "support/RunFolder.hpp"
#include "vxl/Clipboard.hpp"
#include "vxl/Dialog.hpp"
#include "vxl/DragDrop.hpp"
#include "vxl/Image.hpp"
#include "vxl/Input.hpp"
#include "vxl/MessageBox.hpp"
#include "vxl/System.hpp"

namespace vxl {
namespace {

using namespace std::chrono_literals;
using test::RunEngineWith;
using test::RunFolder;
using test::Shell;

// Boxes and dialogs are shown for real in these tests, as in a player's run.
class RealBoxes {
 public:
  RealBoxes() {
    const char* saved = std::getenv("VOXIL_MESSAGE_BOX");
    if (saved) m_saved = saved;
    m_had = saved != nullptr;
    unsetenv("VOXIL_MESSAGE_BOX");
    // The file chooser keeps its settings; a test's are kept in memory, not in the user's.
    setenv("GSETTINGS_BACKEND", "memory", 0);
  }
  ~RealBoxes() {
    if (m_had) setenv("VOXIL_MESSAGE_BOX", m_saved.c_str(), 1);
  }

 private:
  bool m_had = false;
  std::string m_saved;
};

// xclip stays behind to serve its copy; with its output left open, reading that output would
// wait for it to end.
constexpr const char* kQuiet = " >/dev/null 2>&1";

// Another program's copy reaches the game once that program owns the selection; xclip takes
// it after it has forked, so the game asks until the text is there (or a few seconds passed).
String TextOnceCopied(const String& expected) {
  String text;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while ((text = Clipboard::GetText()) != expected && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  return text;
}

TEST(ClipboardTest, TextAndPicturesGoBothWaysWithAnotherProgram) {
  RunFolder folder;
  EXPECT_EQ(RunEngineWith([&] {
              ASSERT_TRUE(System::Update());
              // xclip to the game: Japanese text, and a text large enough to come in pieces.
              const std::filesystem::path copied = folder.path() / "copied.txt";
              std::ofstream(copied) << "ブロック崩し level 3\nline two";
              Shell("xclip -selection clipboard -i < " + copied.string() + kQuiet);
              EXPECT_EQ(TextOnceCopied(u"ブロック崩し level 3\nline two"), u"ブロック崩し level 3\nline two");

              const std::string large(3 << 20, 'x');
              std::ofstream(folder.path() / "large.txt") << large << "end";
              Shell("xclip -selection clipboard -i < " + (folder.path() / "large.txt").string() + kQuiet);
              EXPECT_EQ(TextOnceCopied(Utf8ToString(large + "end")).size(), large.size() + 3);

              // The game to xclip.
              ASSERT_TRUE(Clipboard::SetText(u"コピー: 1,2,3"));
              EXPECT_EQ(Shell("xclip -selection clipboard -o"), "コピー: 1,2,3");
              EXPECT_EQ(Clipboard::GetText(), u"コピー: 1,2,3");  // its own copy, answered at home

              // A picture, both ways, as PNG.
              Image picture(7, 5, Color(10, 200, 30));
              picture.at(6, 4) = Color(255, 0, 128, 128);
              ASSERT_TRUE(Clipboard::SetImage(picture));
              EXPECT_NE(Shell("xclip -selection clipboard -t TARGETS -o").find("image/png"), std::string::npos);
              const std::filesystem::path pasted = folder.path() / "pasted.png";
              Shell("xclip -selection clipboard -t image/png -o > " + pasted.string());
              const Image back(Utf8ToString(pasted.string()));
              ASSERT_EQ(back.width(), 7);
              ASSERT_EQ(back.height(), 5);
              EXPECT_EQ(back.at(0, 0), Color(10, 200, 30));
              EXPECT_EQ(back.at(6, 4), Color(255, 0, 128, 128));
              EXPECT_TRUE(Clipboard::GetText().empty());  // a picture is no text

              Image other(3, 2, Color(1, 2, 3));
              other.save(u"other.png");
              Shell("xclip -selection clipboard -t image/png -i < " + (folder.path() / "other.png").string() + kQuiet);
              Image received;
              const auto deadline = std::chrono::steady_clock::now() + 5s;
              while ((received = Clipboard::GetImage()).width() != 3 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(20ms);
              ASSERT_EQ(received.width(), 3);
              EXPECT_EQ(received.at(2, 1), Color(1, 2, 3));
              EXPECT_TRUE(Clipboard::GetText().empty());  // xclip offers the picture only

              Clipboard::SetText(u"done");  // xclip loses the selection and ends
            }),
            0);
}

// Waits for a window of that exact name to be mapped and returns its id; the helpers below
// then give it the keyboard.
std::string DialogWindow(const std::string& name) {
  return Shell("xdotool search --sync --onlyvisible --name '^" + name + "$' 2>/dev/null | head -n1");
}

TEST(DialogTest, AnOpenDialogReturnsTheTypedPathAndEscapeReturnsNothing) {
  RealBoxes boxes;
  RunFolder folder;
  const std::filesystem::path level = folder.path() / "level 1.txt";
  std::ofstream(level) << "stage";
  EXPECT_EQ(RunEngineWith([&] {
              ASSERT_TRUE(System::Update());
              std::atomic<bool> answered{false};
              std::thread player([&] {
                const std::string window = DialogWindow("Open File");
                Shell("xdotool windowfocus --sync " + window + " key --clearmodifiers ctrl+l");
                // While the chooser is still completing what is typed it lets Return go by, and
                // a slow run can see a name's start taken before the field has the keyboard; as
                // a player would, the player presses Return again, then types the name anew.
                for (int typing = 0; typing < 8 && !answered; ++typing) {
                  Shell("xdotool key --clearmodifiers ctrl+a type --delay 5 '" + level.string() + "'");
                  for (int attempt = 0; attempt < 5 && !answered; ++attempt) {
                    Shell("xdotool key Return");
                    for (int i = 0; i < 40 && !answered; ++i) std::this_thread::sleep_for(10ms);
                  }
                }
                // Never left open: the test then fails on the missing answer instead of waiting.
                if (!answered) Shell("xdotool search --name '^Open File$' windowfocus --sync key Escape");
              });
              const std::optional<String> chosen = Dialog::OpenFile({FileFilter{u"Levels", {u"txt"}}});
              answered = true;
              player.join();
              ASSERT_TRUE(chosen.has_value());
              EXPECT_EQ(*chosen, Utf8ToString(level.string()));
              EXPECT_TRUE(System::Update());  // the game goes on

              std::atomic<bool> closed{false};
              std::thread escape([&] {
                const std::string window = DialogWindow("Save File");
                for (int attempt = 0; attempt < 25 && !closed; ++attempt) {
                  Shell("xdotool windowfocus --sync " + window + " key Escape");
                  for (int i = 0; i < 40 && !closed; ++i) std::this_thread::sleep_for(10ms);
                }
              });
              EXPECT_FALSE(Dialog::SaveFile({}, u"level.txt").has_value());
              closed = true;
              escape.join();
              EXPECT_TRUE(System::Update());
            }),
            0);
}

TEST(DialogTest, AStopRequestClosesAnOpenDialogAndEndsTheRun) {
  RealBoxes boxes;
  RunFolder folder;
  EXPECT_EQ(RunEngineWith([&] {
              ASSERT_TRUE(System::Update());
              std::thread stopper([&] {
                DialogWindow("Select Folder");
                kill(getpid(), SIGTERM);  // as the session's end or Ctrl+C would
              });
              EXPECT_FALSE(Dialog::SelectFolder().has_value());
              stopper.join();
              bool ended = false;
              for (int i = 0; i < test::kEventPatience && !ended; ++i) ended = !System::Update();
              EXPECT_TRUE(ended);
            }),
            0);
}

TEST(MessageBoxTest, ABoxIsAnsweredByAClickOnItsButton) {
  RealBoxes boxes;
  RunFolder folder;
  EXPECT_EQ(RunEngineWith([&] {
              ASSERT_TRUE(System::Update());
              std::atomic<bool> answered{false};
              std::thread player([&] {
                const std::string window = DialogWindow("Voxil question");
                // The box's buttons share its bottom row, No on the left and Yes on the right:
                // a click at three quarters of the width, just above the bottom edge, is Yes. A
                // click that comes before the box can take it is repeated until it is answered.
                std::istringstream geometry(Shell("xdotool getwindowgeometry --shell " + window));
                int width = 0, height = 0;
                for (std::string line; std::getline(geometry, line);) {
                  if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
                  if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
                }
                // The pointer comes onto the button from elsewhere, as a hand moves it: a
                // button under a pointer that never moved (the last run's click left it there)
                // has seen no pointer enter it, and lets the click go by.
                const std::string click = "xdotool mousemove --sync --window " + window + " " +
                                          std::to_string(width / 2) + " 5 mousemove --sync --window " + window +
                                          " " + std::to_string(width * 3 / 4) + " " + std::to_string(height - 20) +
                                          " click 1";
                for (int attempt = 0; attempt < 50 && !answered; ++attempt) {
                  Shell(click);
                  for (int i = 0; i < 20 && !answered; ++i) std::this_thread::sleep_for(10ms);
                }
                // Never left open: the answer is then No, and the test fails instead of waiting.
                if (!answered) Shell("xdotool windowfocus --sync " + window + " key Escape");
              });
              const MessageBoxResult result =
                  MessageBox::Show(u"Save the level before leaving?", u"Voxil question", MessageBoxButtons::YesNo);
              answered = true;
              player.join();
              EXPECT_EQ(result, MessageBoxResult::Yes);
              EXPECT_TRUE(System::Update());
            }),
            0);
}

TEST(MessageBoxTest, NobodyToAnswerGivesTheAnswerThatChangesNothing) {
  // VOXIL_MESSAGE_BOX=stderr, as in every unattended run of these tests.
  setenv("VOXIL_MESSAGE_BOX", "stderr", 1);
  EXPECT_EQ(MessageBox::Show(u"t", u"c", MessageBoxButtons::OK), MessageBoxResult::OK);
  EXPECT_EQ(MessageBox::Show(u"t", u"c", MessageBoxButtons::OKCancel), MessageBoxResult::Cancel);
  EXPECT_EQ(MessageBox::Show(u"t", u"c", MessageBoxButtons::YesNo), MessageBoxResult::No);
  // Outside a running engine nothing else is there either.
  EXPECT_FALSE(Dialog::OpenFile().has_value());
  EXPECT_TRUE(Clipboard::GetText().empty());
  EXPECT_FALSE(DragDrop::HasNewFilePaths());
}

TEST(DragDropTest, AFileDroppedOnTheWindowArrivesWithItsPosition) {
  RunFolder folder;
  const std::filesystem::path picture = folder.path() / "sky blue.png";
  Image(4, 4, Color(0, 128, 255)).save(Utf8ToString(picture.string()));
  EXPECT_EQ(RunEngineWith([&] {
              const std::string window = test::FocusedWindow();
              std::atomic<int> status{-1};
              std::thread source([&] {
                status = std::system((std::string(VXL_X_DRAG_SOURCE) + " " + window + " 120 85 '" +
                                      picture.string() + "'")
                                         .c_str());
              });
              EXPECT_TRUE(test::FramesUntil([] { return DragDrop::HasNewFilePaths(); }));
              source.join();
              EXPECT_EQ(status, 0);
              const std::vector<DroppedFilePath> dropped = DragDrop::GetDroppedFilePaths();
              ASSERT_EQ(dropped.size(), 1u);
              EXPECT_EQ(dropped[0].path, Utf8ToString(picture.string()));
              EXPECT_EQ(dropped[0].pos, Point(120, 85));
              EXPECT_GT(dropped[0].timeMillisec, 0);
              EXPECT_FALSE(DragDrop::HasNewFilePaths());  // taken

              // A drop while drops are refused is not kept: of two drops, before and after
              // accepting again (they arrive in order), only the second is there.
              const auto drop = [&](int x, int y) {
                return std::system((std::string(VXL_X_DRAG_SOURCE) + " " + window + " " + std::to_string(x) + " " +
                                    std::to_string(y) + " '" + picture.string() + "'")
                                       .c_str());
              };
              DragDrop::AcceptFilePaths(false);
              status = -1;
              std::thread refused([&] { status = drop(10, 10); });
              EXPECT_TRUE(test::FramesUntil([&] { return status != -1; }));
              refused.join();
              EXPECT_EQ(status, 0);
              // The window's events are taken in order: once a later move of the pointer is
              // seen, the refused drop has been handled.
              Shell("xdotool mousemove --window " + window + " 55 66");
              EXPECT_TRUE(test::FramesUntil([] { return Mouse::Pos() == Point(55, 66); }));
              DragDrop::AcceptFilePaths(true);
              status = -1;
              std::thread accepted([&] { status = drop(30, 40); });
              EXPECT_TRUE(test::FramesUntil([] { return DragDrop::HasNewFilePaths(); }));
              accepted.join();
              const std::vector<DroppedFilePath> second = DragDrop::GetDroppedFilePaths();
              ASSERT_EQ(second.size(), 1u);
              EXPECT_EQ(second[0].pos, Point(30, 40));
            }),
            0);
}

}  // namespace
}  // namespace vxl
